#include "SqlRunner.h"

#include "core/KorvaError.h"

#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QUrl>

QSqlQuery runSql(const QSqlDatabase& db, const QStringList& lines, const SqlParams& params)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(lines.join(u'\n')))
        throw KorvaError(sqlErrorText(db, query.lastError()));
    for (const auto& [name, value] : params)
        query.bindValue(name, value);
    if (!query.exec())
        throw KorvaError(sqlErrorText(db, query.lastError()));
    return query;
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
    if (!db.transaction())
        throw KorvaError(sqlErrorText(db, db.lastError()));
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QString message = sqlErrorText(db, db.lastError());
        db.rollback();
        throw KorvaError(message);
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
