/*
 * Exports the house list as semicolon-separated lines ending in CRLF. The text is appended to a
 * per-day file in a chosen folder and encoded in the code page set in the settings.
 * ExportImport1Click asks first, and only the export answer reaches appendToDayFile.
 * appendToDayFile builds the text with exportdevicelist, names the file after the day, and has
 * appendtextfile rewrite the whole file as its old bytes plus the new list.
 */
#include "DeviceList.h"

#include "core/AtomicFile.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlQuery>
#include <QStringEncoder>

namespace {

const QString lineEnd = QStringLiteral("\r\n");

QByteArray encode(const QString& text, const QString& codePage)
{
    QStringEncoder encoder(codePage.toLatin1().constData());
    if (!encoder.isValid())
        throw KorvaError(QStringLiteral("Unknown code page %1").arg(codePage));
    QByteArray bytes = encoder(text);
    // The fast path: the whole text encoded without error is returned as it is.
    if (!encoder.hasError())
        return bytes;
    // Characters the code page lacks become "?", as the system's own conversion writes them.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one piece, so a character outside the basic plane becomes
        // one "?" rather than two.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // A fresh encoder for each piece keeps the error flag from an earlier piece from spilling
        // over. For example, "a漢b" in windows-1252 becomes "a?b".
        QStringEncoder one(codePage.toLatin1().constData());
        const QByteArray piece = one(QStringView(text).mid(i, length));
        bytes += one.hasError() ? QByteArray("?") : piece;
        i += length;
    }
    return bytes;
}

} // namespace

DeviceList::DeviceList(Tdm& dm) : m_dm(dm) {}

QString DeviceList::ExportImport1Click(const QString& folder, const QDate& day) const
{
    const int answer = m_dm.dialogs().MyMessageDlg(
        m_dm.Translator1.Uebersetzen(
            QStringLiteral("Wollen Sie Ihre Geräteliste in die Waage importieren, oder exportieren?")),
        MsgType::Warning, {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
        {QStringLiteral("Importieren"), QStringLiteral("Exportieren"), QStringLiteral("Exit")},
        QStringLiteral("deviceListExport"));
    // There is no import; "Importieren" and "Exit" both end here.
    if (answer != mrNo)
        return {};
    return appendToDayFile(folder, day);
}

QString DeviceList::exportdevicelist() const
{
    QStringList lines{QStringLiteral("Houseno;Seriennummer;Bezeichnung;")};
    QSqlQuery q = runSql(m_dm.con(), {QStringLiteral("Select number, dev_sn, description from houseslist")});
    while (q.next())
        lines << q.value(0).toString() + u';' + q.value(1).toString() + u';' + q.value(2).toString() + u';';
    // The empty last element makes the joined text end in CRLF. appendtextfile adds one more, so
    // successive lists are parted by a blank line.
    lines << QString();
    return lines.join(lineEnd);
}

QString DeviceList::appendToDayFile(const QString& folder, const QDate& day) const
{
    const QString text = exportdevicelist();
    const QString path = QDir(folder).filePath(fileName(day));
    appendtextfile(text, path, codePage());
    return path;
}

QString DeviceList::fileName(const QDate& day)
{
    // The short date format may contain slashes, which cannot appear in a file name. For example,
    // 3/14/24 becomes 3-14-24.
    QString date = QLocale().toString(day, QLocale::ShortFormat);
    date.replace(u'/', u'-');
    return QStringLiteral("Geräteliste ") + date + QStringLiteral(".txt");
}

void DeviceList::appendtextfile(const QString& text, const QString& fileName, const QString& codePage)
{
    const QByteArray added = encode(text + lineEnd, codePage);
    // The day's file is written anew with the list added, so a failed write keeps the lists that
    // were in it.
    QByteArray bytes;
    if (QFileInfo(fileName).isFile()) {
        QFile old(fileName);
        if (!old.open(QIODevice::ReadOnly))
            throw KorvaError(AtomicFile::failure(fileName, old.errorString()));
        bytes = old.readAll();
    }
    // The old bytes are kept unchanged and are not re-encoded; only the new list goes through
    // encode.
    AtomicFile::write(fileName, bytes + added);
}

QString DeviceList::codePage() const
{
    const QString page =
        m_dm.settings().file().readString(QStringLiteral("General"), QStringLiteral("codepage"));
    // When the key is empty or missing, windows-1252 is used.
    return page.isEmpty() ? QStringLiteral("windows-1252") : page;
}
