/*
 * Gives a version only for the running program's own file, and builds the about text from that
 * version and the program's modification date.
 */
#include "AppVersion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

QString GetFileVersion(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.exists())
        return QStringLiteral("-1");
    const QString self = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Paths are compared canonically, so a link or a relative path to the running program still
    // matches; any other existing file gives an empty text.
    if (!self.isEmpty() && info.canonicalFilePath() == QFileInfo(self).canonicalFilePath())
        return QStringLiteral(KORVA_VERSION);
    return {};
}

QString versionText(const QString& versionWord, const QString& vomWord)
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString format = versionWord + QStringLiteral(" %1 - ") + vomWord + QStringLiteral(" %2");
    const QDate built = QFileInfo(program).lastModified().date();
    return format.arg(GetFileVersion(program), QLocale().toString(built, QLocale::ShortFormat));
}
