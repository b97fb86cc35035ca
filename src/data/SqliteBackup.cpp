/*
 * Copies a live SQLite database into a file through SQLite's online backup API. backupDatabase
 * takes the raw handle of the Qt connection and has backupInto write a ".part" file beside the
 * destination. The draft is renamed over the destination only after the copy succeeded, and any
 * failure removes it.
 */
#include "SqliteBackup.h"

#include "SqliteHandle.h"
#include "core/KorvaError.h"
#include "core/SystemError.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Copies into `path`, which must not hold anything that matters.
void backupInto(sqlite3* from, const QString& destinationFile)
{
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
        // A step of -1 copies all remaining pages at once. BUSY or LOCKED means another connection
        // holds a lock, so the loop sleeps 50 ms and tries again; any other code ends it.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    const int finishRc = sqlite3_backup_finish(backup);
    // The step's code is reported when the copy did not reach SQLITE_DONE, and finish's code
    // otherwise.
    const QString message = QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finishRc));
    sqlite3_close(to);
    if (rc != SQLITE_DONE || finishRc != SQLITE_OK)
        throw KorvaError(message);
}

} // namespace

void backupDatabase(const QSqlDatabase& source, const QString& destinationFile)
{
    sqlite3* from = sqliteHandle(source);
    // The copy is made beside the destination and then put in its place, so whatever stood there
    // before (even a damaged file) is replaced whole and never half-written.
    const QString draft = destinationFile + QStringLiteral(".part");
    QFile::remove(draft);
    try {
        backupInto(from, draft);
    } catch (...) {
        QFile::remove(draft);
        throw;
    }
    if (std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(destinationFile).constData()) !=
        0) {
        // errno is read right after the failed rename, before QFile::remove can change it.
        const QString reason = systemReason(errno);
        QFile::remove(draft);
        throw KorvaError(QStringLiteral("%1: %2").arg(destinationFile, reason));
    }
}
