/*
 * Writes test series directly into an SQLite file through a connection of its own. The connection
 * is named with a fresh UUID, so several fixtures and the program's own connection can use the
 * same file side by side. The destructor closes and removes it. add writes the series row and its
 * measurement rows in one transaction and returns the new row id.
 */
#include "SeriesFixture.h"

#include "data/SqlRunner.h"

#include <QSqlQuery>
#include <QUuid>

SeriesFixture::SeriesFixture(const QString& databaseFile)
    : m_name(QStringLiteral("fixture-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(databaseFile);
    db.open();
}

SeriesFixture::~SeriesFixture()
{
    QSqlDatabase::database(m_name).close();
    QSqlDatabase::removeDatabase(m_name);
}

int SeriesFixture::add(const SeriesRow& series)
{
    QSqlDatabase db = this->db();
    db.transaction();
    runSql(db,
           {QStringLiteral("INSERT INTO testseries (testseries_id, houses_id, date, dev_sn, utc, timezone) "
                           "VALUES (:n, :h, :d, :sn, :utc, 1)")},
           {{QStringLiteral(":n"), series.number},
            {QStringLiteral(":h"), series.house},
            {QStringLiteral(":d"), sqlDateTime(series.date)},
            {QStringLiteral(":sn"), series.sn},
            {QStringLiteral(":utc"), series.date.toSecsSinceEpoch()}});
    // last_insert_rowid refers to this connection's last insert, so it yields the new series row.
    // The returned id is that rowid, not series.number, which goes into testseries_id.
    QSqlQuery idQuery = runSql(db, {QStringLiteral("select last_insert_rowid()")});
    idQuery.next();
    const int id = idQuery.value(0).toInt();
    // Measurements are numbered from 1. Each one is stamped 60 seconds after the previous one, so
    // the third weighing lies two minutes after the series' date.
    int number = 1;
    for (const Weighing& w : series.weighings) {
        runSql(db,
               {QStringLiteral("INSERT INTO measurements (testseries_id, value, timestamp, number, mt) "
                               "VALUES (:t, :v, :ts, :n, :mt)")},
               {{QStringLiteral(":t"), id},
                {QStringLiteral(":v"), w.value},
                {QStringLiteral(":ts"), sqlDateTime(series.date.addSecs(60 * (number - 1)))},
                {QStringLiteral(":n"), number},
                {QStringLiteral(":mt"), w.mt}});
        ++number;
    }
    // Measurement rows become visible to other connections only with this commit.
    db.commit();
    return id;
}
