#include "FlockDays.h"

#include "data/SqlRunner.h"

#include <QSqlQuery>

namespace {

QDate dateOf(const QVariant& value)
{
    return QDate::fromString(value.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

const QString dayColumns =
    QStringLiteral("SELECT date, smin, smax, savg, scount, sdeviation, scv, suniformity, "
                   "sumUp from statistic");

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

FlockRow flockOf(const QSqlQuery& q)
{
    return {q.value(0).toInt(),    q.value(1).toString(), q.value(2).toLongLong(), dateOf(q.value(3)),
            q.value(4).toString(), q.value(5).toString(), dateOf(q.value(6)),      dateOf(q.value(7))};
}

const QString flockColumns =
    QStringLiteral("SELECT _id, description, number, hatchdate, origin, race, check_in, "
                   "check_out from flocks");

} // namespace

QList<FlockRow> flockRows(const QSqlDatabase& db)
{
    QSqlQuery q = runSql(db, {flockColumns, QStringLiteral("ORDER BY _id")});
    QList<FlockRow> rows;
    while (q.next())
        rows << flockOf(q);
    return rows;
}

std::optional<FlockRow> flockById(const QSqlDatabase& db, int id)
{
    QSqlQuery q = runSql(db, {flockColumns, QStringLiteral("WHERE _id = :t")}, {{QStringLiteral(":t"), id}});
    if (!q.next())
        return std::nullopt;
    return flockOf(q);
}

QList<DayRow> dayRows(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery q = runSql(
        db,
        {dayColumns, QStringLiteral("WHERE houeses_id = :t"), QStringLiteral("ORDER BY date ASC, _id ASC")},
        {{QStringLiteral(":t"), qint64(house)}});
    QList<DayRow> rows;
    while (q.next())
        rows << dayOf(q);
    return rows;
}

int maxDailyMax(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery q = runSql(
        db,
        {QStringLiteral("Select Max(smax) as max from statistic"), QStringLiteral("WHERE houeses_id = :t")},
        {{QStringLiteral(":t"), qint64(house)}});
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<DayRow> newestDay(const QSqlDatabase& db, quint32 house)
{
    QSqlQuery q = runSql(db,
                         {dayColumns, QStringLiteral("WHERE houeses_id = :t"),
                          QStringLiteral("order by date desc, _id desc limit 1 ")},
                         {{QStringLiteral(":t"), qint64(house)}});
    if (!q.next())
        return std::nullopt;
    return dayOf(q);
}

void getdates(const QSqlDatabase& db, QDate& firstD, QDate& lastD, quint32 index)
{
    QSqlQuery q = runSql(db,
                         {QStringLiteral("SELECT min(date), max(date) from statistic"),
                          QStringLiteral("WHERE houeses_id = :t")},
                         {{QStringLiteral(":t"), qint64(index)}});
    firstD = lastD = QDate();
    if (q.next()) {
        firstD = dateOf(q.value(0));
        lastD = dateOf(q.value(1));
    }
}
