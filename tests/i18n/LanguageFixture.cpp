/*
 * Gives tests direct access to an SQLite language file, so they can seed tables with rows, read
 * rows back by key, list table names or run raw SQL without going through the code under test.
 * Every call opens its own short-lived Qt connection through withConnection, does its work and
 * removes the connection again. Any failed open or statement ends the process through qFatal
 * instead of returning an error.
 */
#include "LanguageFixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace {
// Quotes a name as an SQL identifier by doubling inner double quotes, so a"b becomes "a""b". The
// parameter is taken by value so replace can change the copy.
QString quoted(QString table)
{
    return QLatin1Char('"') + table.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

void withConnection(const QString& path, const std::function<void(QSqlDatabase&)>& work)
{
    // One fixed connection name serves every call, so calls must not nest: an inner call would
    // reuse and then remove the outer call's connection.
    const QString name = QStringLiteral("fixture");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("fixture: %s", qPrintable(db.lastError().text()));
        work(db);
    }
    QSqlDatabase::removeDatabase(name);
}

void run(QSqlQuery& query)
{
    if (!query.exec())
        qFatal("fixture: %s", qPrintable(query.lastError().text()));
}
} // namespace

void LanguageFixture::addTable(const QString& path, const QString& table, const QList<Row>& rows)
{
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        // IF NOT EXISTS lets addTable be called again on an existing table to append rows. The key
        // column is the primary key, so a duplicate key makes the insert fail and ends the
        // process.
        query.prepare(
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Bezeichnung\" VARCHAR PRIMARY KEY NOT NULL, "
                           "\"Original\" VARCHAR, \"Translation\" TEXT, \"Information\" VARCHAR)")
                .arg(quoted(table)));
        run(query);
        for (const Row& row : rows) {
            // Values are bound by position in column order: key, original, translation,
            // information.
            query.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(quoted(table)));
            query.addBindValue(row.key);
            query.addBindValue(row.original);
            query.addBindValue(row.translation);
            query.addBindValue(row.information);
            run(query);
        }
    });
}

QMap<QString, LanguageFixture::Row> LanguageFixture::rows(const QString& path, const QString& table)
{
    QMap<QString, Row> result;
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT Bezeichnung, Original, Translation, Information FROM %1")
                          .arg(quoted(table)));
        run(query);
        // Results are keyed by the key column, which the primary key keeps unique. NULL columns
        // come back as empty strings through toString.
        while (query.next()) {
            const Row row{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString()};
            result.insert(row.key, row);
        }
    });
    return result;
}

QStringList LanguageFixture::tables(const QString& path)
{
    QStringList result;
    withConnection(path, [&](QSqlDatabase& db) { result = db.tables(); });
    // Sorted so callers can compare against a fixed list regardless of the driver's order.
    result.sort();
    return result;
}

void LanguageFixture::exec(const QString& path, const QString& sql)
{
    withConnection(path, [&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(sql);
        run(query);
    });
}
