#include "SqlRunner.h"

#include "core/KorvaError.h"

#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QUrl>

bool isBusyError(const QSqlError& error)
{
    // SQLite's primary result codes SQLITE_BUSY and SQLITE_LOCKED.
    const QString code = error.nativeErrorCode();
    return code == QStringLiteral("5") || code == QStringLiteral("6");
}

QSqlQuery runSql(const QSqlDatabase& db, const QStringList& lines, const SqlParams& params)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The connection's busy timeout waits a few seconds for another program's lock; a statement
    // still refused then is tried once more before the lock counts as a failure.
    for (int attempt = 0;; ++attempt) {
        if (!query.prepare(lines.join(u'\n'))) {
            if (attempt == 0 && isBusyError(query.lastError()))
                continue;
            throw KorvaError(sqlErrorText(db, query.lastError()));
        }
        for (const auto& [name, value] : params)
            query.bindValue(name, value);
        if (query.exec())
            return query;
        if (attempt > 0 || !isBusyError(query.lastError()))
            throw KorvaError(sqlErrorText(db, query.lastError()));
    }
}

QString sqlErrorText(const QSqlDatabase& db, const QSqlError& error)
{
    const QString text = error.text().trimmed();
    if (!text.isEmpty())
        return text;
    // The connection names its file as a URI ("file:///...?mode=rw").
    const QUrl url(db.databaseName());
    const QString path = QDir::toNativeSeparators(url.isLocalFile() ? url.toLocalFile() : db.databaseName());
    const QString what = db.isOpen() ? QStringLiteral("database error") : QStringLiteral("database not open");
    return path.isEmpty() ? what : what + QStringLiteral(": ") + path;
}

QString quotedIdentifier(const QString& name)
{
    QString escaped = name;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

void inTransaction(const QSqlDatabase& constDb, const std::function<void()>& work)
{
    QSqlDatabase db = constDb;
    // On SQLite, IMMEDIATE takes the write lock at the start, waiting for another program's writer;
    // a deferred transaction that reads first and then writes would be refused at once instead.
    const bool sqlite = db.driverName() == QStringLiteral("QSQLITE");
    if (sqlite)
        runSql(db, {QStringLiteral("BEGIN IMMEDIATE")});
    else if (!db.transaction())
        throw KorvaError(sqlErrorText(db, db.lastError()));
    try {
        work();
        if (sqlite)
            runSql(db, {QStringLiteral("COMMIT")});
        else if (!db.commit())
            throw KorvaError(sqlErrorText(db, db.lastError()));
    } catch (...) {
        db.rollback();
        throw;
    }
}

QString sqlDate(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString sqlDateTime(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDateTime dateTimeFromSql(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd hh:mm:ss"), QStringLiteral("yyyy-MM-ddThh:mm:ss"),
          QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd hh:mm")}) {
        const QDateTime dt = QDateTime::fromString(text, format);
        if (dt.isValid())
            return dt;
    }
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date.startOfDay() : QDateTime();
}
