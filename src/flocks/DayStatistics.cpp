/*
 * Works out one house's figures for one calendar day from all series stored that day and their
 * weighings. insertdaystat then replaces that day's row in statistic with them. computeDay runs
 * three queries: the series count, then count, min, max and average, then a second pass for the
 * squared deviations and the ±10 % band, which both need the average. roundTo2 rounds every figure
 * it reports.
 */
#include "DayStatistics.h"

#include "data/SqlRunner.h"

#include <QSqlQuery>
#include <cmath>

namespace {

// The series of the house stored on `day`, whatever their time: a range on the stored text, so
// the index on testseries(date) serves.
const QString dayCondition = QStringLiteral("WHERE t.houses_id = :t AND t.date >= :d AND t.date < :next");

SqlParams dayParams(quint32 house, const QDate& day)
{
    // The day and the next day bound a half-open range, so a series at any time of the day
    // matches.
    return {{QStringLiteral(":t"), qint64(house)},
            {QStringLiteral(":d"), sqlDate(day)},
            {QStringLiteral(":next"), sqlDate(day.addDays(1))}};
}

} // namespace

double roundTo2(double value)
{
    // NaN and infinities, such as from a division by zero, become 0.
    if (!std::isfinite(value))
        return 0;
    // Formatting rounds the binary value as written, which is what a user reading the number
    // expects; an exact half (0.125) goes away from zero.
    return QString::number(value, 'f', 2).toDouble();
}

DayRow computeDay(const QSqlDatabase& db, quint32 house, const QDate& day)
{
    DayRow row;
    row.date = day;
    const SqlParams params = dayParams(house, day);

    QSqlQuery series =
        runSql(db, {QStringLiteral("SELECT count(*) from testseries t"), dayCondition}, params);
    // sumUp is set when the day has more than one series.
    row.sumUp = series.next() && series.value(0).toInt() > 1;

    QSqlQuery totals =
        runSql(db,
               {QStringLiteral("SELECT sum(m.mt) as cnt, min(m.value / m.mt) as min, "
                               "max(m.value / m.mt) as max, total(m.value) / sum(m.mt) as avg"),
                QStringLiteral("from testseries t join measurements m on m.testseries_id = t._id"),
                dayCondition, QStringLiteral("AND m.mt > 0")},
               params);
    // sum() over no rows is NULL, so a day without weights keeps only its date and sumUp.
    if (!totals.next() || totals.value(QStringLiteral("cnt")).isNull())
        return row; // no weights: everything stays 0
    row.count = totals.value(QStringLiteral("cnt")).toInt();
    row.min = totals.value(QStringLiteral("min")).toInt();
    row.max = totals.value(QStringLiteral("max")).toInt();
    const double a = totals.value(QStringLiteral("avg")).toDouble();

    // Squares and the ±10 % band both need the average, so they take a second pass.
    QSqlQuery spread =
        runSql(db,
               {QStringLiteral("SELECT total(m.mt * (m.value / m.mt - :a) * (m.value / m.mt - :a)) as s,"),
                QStringLiteral("total(CASE WHEN m.value / m.mt BETWEEN :a * 0.9 AND :a * 1.1 THEN m.mt END) "
                               "as inside"),
                QStringLiteral("from testseries t join measurements m on m.testseries_id = t._id"),
                dayCondition, QStringLiteral("AND m.mt > 0")},
               [&] {
                   SqlParams p = params;
                   // One :a value serves all four places it appears.
                   p.push_back({QStringLiteral(":a"), a});
                   return p;
               }());
    // An aggregate without GROUP BY always yields one row.
    spread.next();
    const double squares = spread.value(QStringLiteral("s")).toDouble();
    const double inside = spread.value(QStringLiteral("inside")).toDouble();

    row.avg = roundTo2(a);
    if (row.count > 1) {
        // The sample deviation over birds: squares weighted by mt, divided by count - 1. With one
        // bird, sd and cv stay 0.
        const double s = std::sqrt(squares / (row.count - 1));
        row.sd = roundTo2(s);
        row.cv = a != 0 ? roundTo2(s / a * 100) : 0;
    }
    // Uniformity is the share of birds within ±10 % of the average. For the example above the band
    // is 1200 to 1466.67, neither weight falls in it, and the result is 0.
    if (a > 1)
        row.uniformity = roundTo2(inside * 100 / row.count);
    return row;
}

DayRow insertdaystat(const QSqlDatabase& db, quint32 house, const QDate& day)
{
    const DayRow row = computeDay(db, house, day);
    // The day's old row is deleted first, so a repeated call leaves one row for that house and
    // day; houeses_id is the column's name as the table has it.
    runSql(db,
           {QStringLiteral("DELETE FROM statistic"), QStringLiteral("WHERE houeses_id = :t AND date = :d")},
           {{QStringLiteral(":t"), qint64(house)}, {QStringLiteral(":d"), sqlDate(day)}});
    runSql(
        db,
        {QStringLiteral("INSERT INTO statistic (date, houeses_id, smin, smax, savg, scount, sdeviation, scv, "
                        "suniformity, sumUp) VALUES "),
         QStringLiteral("(:date, :houeses_id, :smin, :smax, :savg, :scount,:sdeviation, :scv, :suniformity, "
                        ":sumUp)")},
        {{QStringLiteral(":date"), sqlDate(day)},
         {QStringLiteral(":houeses_id"), qint64(house)},
         {QStringLiteral(":smin"), row.min},
         {QStringLiteral(":smax"), row.max},
         {QStringLiteral(":savg"), row.avg},
         {QStringLiteral(":scount"), row.count},
         {QStringLiteral(":sdeviation"), row.sd},
         {QStringLiteral(":scv"), row.cv},
         {QStringLiteral(":suniformity"), row.uniformity},
         {QStringLiteral(":sumUp"), row.sumUp ? 1 : 0}});
    // Returns the figures just written so the caller can show them without reading them back.
    return row;
}
