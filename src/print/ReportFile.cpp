#include "ReportFile.h"

#include "PageRecords.h"
#include "PageStore.h"
#include "core/AtomicFile.h"
#include "core/KorvaError.h"

#include <QDir>
#include <QFile>

namespace ReportFile {

QString save(const QString& fileName, const PageStore& store, int pageCount)
{
    QString name = fileName;
    if (!name.contains(QStringLiteral(".vrb")))
        name += QStringLiteral(".vrb");
    QByteArray bytes;
    bytes.append(store.landscape() ? 'Q' : 'H');
    for (int p = 1; p <= pageCount && p <= PageStore::MaxPages; ++p) {
        const QString& page = store.page(p);
        for (QChar c : page)
            bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(PageRecords::PageEnd));
    }
    // Written whole or not at all: a failed save never leaves half a report behind.
    AtomicFile::write(name, bytes);
    return name;
}

LoadResult DateiLaden(const QString& dateiname, PageStore& store)
{
    LoadResult result;
    QFile file(dateiname);
    if (!file.exists())
        return result;
    result.exists = true;
    if (!file.open(QIODevice::ReadOnly))
        throw KorvaError(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(dateiname), file.errorString()));
    const QByteArray bytes = file.readAll();
    store.clearPage(1);
    const char first = bytes.isEmpty() ? '\0' : bytes[0];
    store.ausrichtung = first == 'Q' ? QStringLiteral("Quer") : QStringLiteral("Hoch");
    if (first != 'Q' && first != 'H') {
        result.pages = 1;
        store.max = result.pages;
        return result;
    }
    result.valid = true;
    int page = 1;
    QString current;
    PageRecords::RecordCursor cursor;
    // Pages beyond the store's last could never be shown, printed or saved: counting them would
    // page through blank pages, so reading stops there.
    for (qsizetype i = 1; i < bytes.size() && page <= PageStore::MaxPages; ++i) {
        const auto byte = char16_t(quint8(bytes[i]));
        if (byte == PageRecords::PageEnd && !cursor.atTextSizeLowByte()) {
            store.setPage(page, current);
            current.clear();
            cursor.reset();
            ++page;
            store.clearPage(page);
        } else {
            current += QChar(byte);
            cursor.next(byte);
        }
    }
    store.setPage(page, current); // a last page without its end byte is read but not counted
    result.pages = page - 1;
    store.max = result.pages;
    return result;
}

QString reportFolder(const QString& programFolder, const QString& user)
{
    // The user name becomes one folder name, never a path of its own.
    QString safeUser = user;
    safeUser.replace(u'/', u'_').replace(u'\\', u'_');
    if (safeUser.isEmpty() || safeUser == QStringLiteral(".") || safeUser == QStringLiteral(".."))
        safeUser = QStringLiteral("_");
    const QString folder = QDir(programFolder).filePath(safeUser + QStringLiteral("/DruckVorschau"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace ReportFile
