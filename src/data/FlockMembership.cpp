/*
 * Assigns stored series to flocks by house and day, and recomputes the flock days they touch.
 * placeOf reads a series' house, day and current flock. flockOfDay finds the house's flock whose
 * period covers that day, and setFlock writes the link. joinFlockOfItsDay combines these with
 * storeDay. moveSeriesToHouse first clears the old link and refreshes the old day, then joins the
 * flock of the new house.
 */
#include "FlockMembership.h"

#include "DayStatistics.h"
#include "SqlRunner.h"
#include "core/KorvaError.h"

#include <QDate>
#include <QSqlQuery>

namespace {

struct SeriesPlace
{
    quint32 house = 0;
    QDate day;
    int flock = 0;
};

SeriesPlace placeOf(const QSqlDatabase& db, qint64 seriesId)
{
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT houses_id, substr(date, 1, 10), flocks_id FROM testseries"),
                          QStringLiteral("WHERE _id = :id")},
                         {{QStringLiteral(":id"), seriesId}});
    if (!q.next())
        throw KorvaError(QStringLiteral("There is no series %1.").arg(seriesId));
    // An unreadable date gives an invalid QDate, which both callers treat as belonging to no
    // flock.
    return {q.value(0).toUInt(), QDate::fromString(q.value(1).toString(), QStringLiteral("yyyy-MM-dd")),
            q.value(2).toInt()};
}

// The flock of `house` whose period holds `day`; 0 for none. Periods of one house never share a
// day; should stored data disagree, the flock checked in last wins, as in the flock window.
int flockOfDay(const QSqlDatabase& db, quint32 house, const QDate& day)
{
    // Only the first ten characters of check_in and check_out are compared, so times are ignored.
    // An empty check_out counts as open, like NULL.
    QSqlQuery q = runSql(
        db,
        {QStringLiteral("SELECT _id FROM flocks"),
         QStringLiteral("WHERE number = :h AND check_in IS NOT NULL AND substr(check_in, 1, 10) <= :d"),
         QStringLiteral("AND (check_out IS NULL OR check_out = '' OR substr(check_out, 1, 10) >= :d)"),
         QStringLiteral("ORDER BY check_in DESC, _id DESC LIMIT 1")},
        {{QStringLiteral(":h"), qint64(house)}, {QStringLiteral(":d"), sqlDate(day)}});
    return q.next() ? q.value(0).toInt() : 0;
}

void setFlock(const QSqlDatabase& db, qint64 seriesId, int flock)
{
    // Flock 0 is written as NULL.
    runSql(db, {QStringLiteral("UPDATE testseries SET flocks_id = :f WHERE _id = :id")},
           {{QStringLiteral(":f"), flock != 0 ? QVariant(flock) : QVariant()},
            {QStringLiteral(":id"), seriesId}});
}

} // namespace

int joinFlockOfItsDay(const QSqlDatabase& db, qint64 seriesId)
{
    const SeriesPlace place = placeOf(db, seriesId);
    if (!place.day.isValid())
        return 0;
    const int flock = flockOfDay(db, place.house, place.day);
    // Without a flock, nothing is written and no day is recomputed.
    if (flock == 0)
        return 0;
    setFlock(db, seriesId, flock);
    storeDay(db, flock, place.house, place.day);
    return flock;
}

int moveSeriesToHouse(const QSqlDatabase& db, qint64 seriesId, quint32 house)
{
    const SeriesPlace old = placeOf(db, seriesId);
    // flocks_id is cleared before the refresh, so the recomputed old day no longer counts this
    // series.
    runSql(db, {QStringLiteral("UPDATE testseries SET houses_id = :h, flocks_id = NULL WHERE _id = :id")},
           {{QStringLiteral(":h"), qint64(house)}, {QStringLiteral(":id"), seriesId}});
    if (old.flock != 0 && old.day.isValid())
        refreshStoredDay(db, old.flock, old.day);
    // The series joins a flock only if the new house has one on the same day.
    return joinFlockOfItsDay(db, seriesId);
}
