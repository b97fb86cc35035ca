/*
 * Reads flocks and their daily statistic rows from the database, and answers period questions
 * about a flock. Each query joins a fixed column list, an optional condition and an order clause,
 * and runs through runSql. Each result row becomes a FlockRow or DayRow by column position, so a
 * column list and its converter must keep the same order. Which flock a house stands for is
 * decided from the first row of that house's ordered list.
 */
#include "FlockDays.h"

#include "data/FlockOrder.h"
#include "data/SqlRunner.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// Only the first ten characters are parsed, so a value with a time after the day still gives its
// day. A null or unparsable value gives an invalid QDate, which is how an open flock's missing
// check-out arrives.
QDate dateOf(const QVariant& value)
{
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

const QString dayColumns =
    QStringLiteral("SELECT date, smin, smax, savg, scount, sdeviation, scv, suniformity, "
                   "sumUp from statistic");

// Reads columns by position, so their order must match dayColumns. Any non-zero sumUp counts as
// true.
DayRow dayOf(const QSqlQuery& q)
{
    DayRow row;
    row.date = dateOf(q.value(0));
    row.min = q.value(1).toInt();
    row.max = q.value(2).toInt();
    row.avg = q.value(3).toDouble();
    row.count = q.value(4).toInt();
    row.sd = q.value(5).toDouble();
    row.cv = q.value(6).toDouble();
    row.uniformity = q.value(7).toDouble();
    row.sumUp = q.value(8).toInt() != 0;
    return row;
}

// The aggregate initialiser fills id, name, number, hatchdate, origin, race, checkin and checkout
// from columns 0 to 7 in declaration order. placed stays empty, rather than becoming 0, when
// column 8 is null.
FlockRow flockOf(const QSqlQuery& q)
{
    FlockRow row{q.value(0).toInt(),    q.value(1).toString(), q.value(2).toLongLong(), dateOf(q.value(3)),
                 q.value(4).toString(), q.value(5).toString(), dateOf(q.value(6)),      dateOf(q.value(7))};
    if (!q.value(8).isNull())
        row.placed = q.value(8).toInt();
    return row;
}

const QString flockColumns =
    QStringLiteral("SELECT _id, description, number, hatchdate, origin, race, check_in, "
                   "check_out, placed from flocks");

QList<FlockRow> flocksWhere(const QSqlDatabase& db, const QString& condition, const SqlParams& params)
{
    QSqlQuery q = runSql(db, {flockColumns, condition, flocksOrder}, params);
    QList<FlockRow> rows;
    while (q.next())
        rows << flockOf(q);
    return rows;
}

} // namespace

bool FlockRow::contains(const QDate& day) const
{
    // Example: a flock checked in on day 10 and out on day 20 contains day 20 but not day 21. An
    // open flock contains every day from day 10 on.
    return checkin.isValid() && day >= checkin && (open() || day <= checkout);
}

bool FlockRow::overlaps(const QDate& from, const QDate& to) const
{
    if (!checkin.isValid())
        return false;
    // An invalid `to` counts as open-ended. Example: a flock from day 10 to day 20 overlaps the
    // range 15 to 25, because 15 <= 20 and 25 >= 10.
    const bool startsBeforeItEnds = open() || from <= checkout;
    const bool endsAfterItStarts = !to.isValid() || to >= checkin;
    return startsBeforeItEnds && endsAfterItStarts;
}

QList<FlockRow> flockRows(const QSqlDatabase& db)
{
    return flocksWhere(db, {}, {});
}

QList<FlockRow> flockRowsOfHouse(const QSqlDatabase& db, quint32 house)
{
    return flocksWhere(db, QStringLiteral("WHERE number = :h"), {{QStringLiteral(":h"), qint64(house)}});
}

std::optional<FlockRow> flockById(const QSqlDatabase& db, int id)
{
    QSqlQuery q = runSql(db, {flockColumns, QStringLiteral("WHERE _id = :t")}, {{QStringLiteral(":t"), id}});
    if (!q.next())
        return std::nullopt;
    return flockOf(q);
}

std::optional<FlockRow> openFlock(const QSqlDatabase& db, quint32 house)
{
    const QList<FlockRow> rows = flockRowsOfHouse(db, house);
    // Only the first row is looked at, so the result depends on the order flocksOrder gives the
    // house's flocks.
    if (rows.isEmpty() || !rows.first().open())
        return std::nullopt;
    return rows.first();
}

std::optional<FlockRow> currentFlock(const QSqlDatabase& db, quint32 house)
{
    const QList<FlockRow> rows = flockRowsOfHouse(db, house);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<DayRow> dayRows(const QSqlDatabase& db, int flockId)
{
    QSqlQuery q = runSql(
        db,
        {dayColumns, QStringLiteral("WHERE flocks_id = :f"), QStringLiteral("ORDER BY date ASC, _id ASC")},
        {{QStringLiteral(":f"), flockId}});
    QList<DayRow> rows;
    while (q.next())
        rows << dayOf(q);
    return rows;
}

int dayCount(const QSqlDatabase& db, int flockId)
{
    QSqlQuery q = runSql(db, {QStringLiteral("SELECT count(*) FROM statistic WHERE flocks_id = :f")},
                         {{QStringLiteral(":f"), flockId}});
    // A missing result row also gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}

int maxDailyMax(const QList<DayRow>& rows)
{
    // Starting from 0 means an empty list, or one whose maxima are all negative, gives 0.
    int maxi = 0;
    for (const DayRow& r : rows)
        maxi = std::max(maxi, r.max);
    return maxi;
}
