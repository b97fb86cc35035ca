/*
 * Writes one chick series as a testseries row plus one measurements row per weight, all inside one
 * transaction opened by inTransaction. The new series id is read back with last_insert_rowid, then
 * used for every measurement row, passed to joinFlockOfItsDay and returned to the caller.
 */
#include "ChickSeriesStore.h"

#include "core/KorvaError.h"
#include "data/FlockMembership.h"
#include "data/SqlRunner.h"

#include <QSqlError>
#include <QTimeZone>
#include <cmath>

namespace {

// The computer's offset from UTC in whole hours at the moment of storing, daylight time included.
int currentZoneHours()
{
    // offsetFromUtc gives seconds, and integer division truncates toward zero: a zone at +5:30
    // (19800 s) is stored as 5.
    return QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTime()) / 3600;
}

} // namespace

qint64 ChickSeriesStore::store(int number, const ChickSeries& series) const
{
    qint64 id = 0;
    inTransaction(m_db, [&] {
        // The series' local time is stored as if it were UTC, the way the balance's series always were.
        const QDateTime lastAsUtc(series.last.date(), series.last.time(), QTimeZone::utc());
        // At UTC+1, a last weight at 10:00 local is stored in the UTC column as the epoch seconds
        // of 10:00 UTC. An invalid last time stores 0.
        runSql(
            m_db,
            {QStringLiteral("INSERT INTO testseries(houses_id, date, dev_sn, testseries_id, UTC, timezone)"),
             QStringLiteral("VALUES(:houses_id, :date, :dev_sn, :testseries_id, :UTC, :timezone)")},
            {{QStringLiteral(":houses_id"), series.house},
             {QStringLiteral(":date"), sqlDateTime(series.last)},
             {QStringLiteral(":dev_sn"), deviceText()},
             {QStringLiteral(":testseries_id"), number},
             {QStringLiteral(":UTC"), series.last.isValid() ? lastAsUtc.toSecsSinceEpoch() : 0},
             {QStringLiteral(":timezone"), currentZoneHours()}});
        // The limit keeps one row; last_insert_rowid gives the id of the row this connection just
        // inserted.
        QSqlQuery rowId =
            runSql(m_db, {QStringLiteral("select last_insert_rowid() from testseries limit 1")});
        if (!rowId.next())
            throw KorvaError(QStringLiteral("The new series got no row id."));
        id = rowId.value(0).toLongLong();

        // Prepared once and rebound for each weight, so each row costs only an exec.
        QSqlQuery insert(m_db);
        if (!insert.prepare(
                QStringLiteral("INSERT INTO measurements(testseries_id, value, timestamp, number)\n"
                               "VALUES(:testseries_id, :value, :timestamp, :number)")))
            throw KorvaError(insert.lastError().text());
        for (qsizetype k = 0; k < series.weights.size(); ++k) {
            insert.bindValue(QStringLiteral(":testseries_id"), id);
            // 42.347 g becomes 4234.7, is rounded to 4235 and is stored as 42.35.
            insert.bindValue(QStringLiteral(":value"), std::round(series.weights[k] * 100.0) / 100.0);
            // A missing stamp, when stamps is shorter than weights, reads as an invalid QDateTime.
            insert.bindValue(QStringLiteral(":timestamp"), sqlDateTime(series.stamps.value(k)));
            insert.bindValue(QStringLiteral(":number"), int(k + 1));
            if (!insert.exec())
                throw KorvaError(insert.lastError().text());
        }
        insert.finish();
        // This runs inside the same transaction, so a throw here also leaves no series row and no
        // weights.
        joinFlockOfItsDay(m_db, id);
    });
    return id;
}
