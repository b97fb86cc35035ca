#include "ProgramHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

ProgramHome::ProgramHome(QString folder) : m_folder(QDir::cleanPath(QDir(folder).absolutePath())) {}

ProgramHome ProgramHome::resolve(const QString& explicitFolder)
{
    if (!explicitFolder.isEmpty())
        return ProgramHome(explicitFolder);
    const QString fromEnv = qEnvironmentVariable("KORVA_HOME");
    if (!fromEnv.isEmpty())
        return ProgramHome(fromEnv);
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(QDir(exeDir).filePath(QStringLiteral("settings.ini"))))
            return ProgramHome(exeDir);
    }
    QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (userData.isEmpty())
        userData = QDir::homePath() + QStringLiteral("/.local/share");
    return ProgramHome(QDir(userData).filePath(QStringLiteral("korva")));
}

QString ProgramHome::filePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}
