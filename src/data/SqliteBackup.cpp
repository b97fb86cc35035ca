#include "SqliteBackup.h"

#include "app/KorvaError.h"

#include <QFile>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw KorvaError(QStringLiteral("The database connection is not an SQLite connection."));
    sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
    if (!handle)
        throw KorvaError(QStringLiteral("The database is not open."));
    return handle;
}

} // namespace

void backupDatabase(const QSqlDatabase& source, const QString& destinationFile)
{
    sqlite3* from = handleOf(source);
    sqlite3* to = nullptr;
    const QByteArray path = QFile::encodeName(destinationFile);
    int rc = sqlite3_open_v2(path.constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(to ? sqlite3_errmsg(to) : sqlite3_errstr(rc));
        sqlite3_close(to);
        throw KorvaError(message);
    }
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(to));
        sqlite3_close(to);
        throw KorvaError(message);
    }
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int finishRc = sqlite3_backup_finish(backup);
    const QString message = QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finishRc));
    sqlite3_close(to);
    if (rc != SQLITE_DONE || finishRc != SQLITE_OK)
        throw KorvaError(message);
}
