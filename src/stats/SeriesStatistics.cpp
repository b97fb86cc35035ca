#include "SeriesStatistics.h"

#include "data/DayStatistics.h"
#include "data/SqlRunner.h"

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

SeriesStatistics::SeriesStatistics(const QSqlDatabase& db, double unitFactor) : m_db(db), m_factor(unitFactor)
{
}

void SeriesStatistics::load(int t, StatisticsValues& values) const
{
    getValues(t, values);
    values.multi = !CheckMulti(t);
    if (!values.multi) {
        getSTDA(t, values);
        getUni(t, values);
    }
}

bool SeriesStatistics::CheckMulti(int ID) const
{
    QSqlQuery q = runSql(m_db,
                         {QStringLiteral("Select count(mt) as cnt from measurements"),
                          QStringLiteral("WHERE testseries_id = :t and mt > 1")},
                         {{QStringLiteral(":t"), ID}});
    return !(q.next() && q.value(QStringLiteral("cnt")).toInt() != 0);
}

void SeriesStatistics::getValues(int t, StatisticsValues& values) const
{
    // The weight of one bird is value/mt exactly ("* 1.0" keeps SQLite from dividing integers), and
    // the average is the sum of the grams over the birds, as the flock's daily rows have it.
    QSqlQuery q = runSql(
        m_db,
        {QStringLiteral("SELECT m.testseries_id, min(m.value * 1.0 / m.mt) * :f as Min, "
                        "max(m.value * 1.0 / m.mt) * :f as Max, sum(m.value) as Grams,"),
         QStringLiteral(
             "sum(m.mt) as Count1, count(m.mt) as Count,  min(time(m.timestamp)) as MinTime, "
             "max(time(m.timestamp)) as MaxTime, m.timestamp as datee, m.mt as mt from Measurements m"),
         QStringLiteral("left join testseries t on t._id = m.testseries_id"),
         QStringLiteral("WHERE m.testseries_id = :t")},
        {{QStringLiteral(":f"), m_factor}, {QStringLiteral(":t"), t}});
    if (!q.next())
        return;
    if (q.value(QStringLiteral("Count")).toInt() >= 1) {
        values.Anzahl = q.value(QStringLiteral("Count1")).toInt();
        // Two decimals of grams, then the display unit: one series shows one average everywhere.
        values.average = averageGrams(q.value(QStringLiteral("Grams")), values.Anzahl) * m_factor;
        values.min = q.value(QStringLiteral("Min")).toDouble();
        values.max = q.value(QStringLiteral("Max")).toDouble();
    } else {
        values.Anzahl = 1;
        values.average = 1;
    }
    values.minTime = q.value(QStringLiteral("MinTime")).toString();
    values.maxTime = q.value(QStringLiteral("MaxTime")).toString();
    values.day = dateTimeFromSql(q.value(QStringLiteral("datee"))).date();
}

void SeriesStatistics::getSTDA(int t, StatisticsValues& values) const
{
    if (values.Anzahl == 1)
        return;
    // Around the exact mean (sum of grams over birds), not the two-decimal average shown, as the
    // daily rows compute it; each weighing counts its birds at their exact per-bird weight.
    QSqlQuery q = runSql(m_db,
                         {QStringLiteral("Select total(m.value) / total(m.mt) * :f as mean,"),
                          QStringLiteral("total(m.mt) as birds from Measurements m"),
                          QStringLiteral("where m.testseries_id = :t and m.mt > 0")},
                         {{QStringLiteral(":t"), t}, {QStringLiteral(":f"), m_factor}});
    if (!q.next() || q.value(QStringLiteral("birds")).toDouble() <= 1)
        return;
    const double mean = q.value(QStringLiteral("mean")).toDouble();
    QSqlQuery squares =
        runSql(m_db,
               {QStringLiteral("Select total(m.mt * (m.value * 1.0 / m.mt * :f - :a) * "
                               "(m.value * 1.0 / m.mt * :f - :a)) from Measurements m"),
                QStringLiteral("where m.testseries_id = :t and m.mt > 0")},
               {{QStringLiteral(":t"), t}, {QStringLiteral(":f"), m_factor}, {QStringLiteral(":a"), mean}});
    const double sumOfSquares = squares.next() ? std::max(0.0, squares.value(0).toDouble()) : 0;
    values.stda = std::sqrt(sumOfSquares / (values.Anzahl - 1));
    values.vari = mean != 0 ? values.stda / mean : 0;
}

void SeriesStatistics::getUni(int t, StatisticsValues& values) const
{
    // The share of the birds within ±10 % of the average, compared in whole numbers in grams as for
    // the daily rows: value/mt against sum/n as value·10·n against 9·sum·mt and 11·sum·mt, so a
    // weight exactly 10 % off counts as uniform. The display factor scales both sides alike.
    QSqlQuery all =
        runSql(m_db,
               {QStringLiteral("SELECT sum(m.value) as Grams, sum(m.mt) as Birds from measurements m"),
                QStringLiteral("WHERE m.testseries_id = :t and m.mt > 0")},
               {{QStringLiteral(":t"), t}});
    if (!all.next() || all.value(QStringLiteral("Birds")).isNull())
        return;
    const qint64 birds = all.value(QStringLiteral("Birds")).toLongLong();
    if (birds == 0)
        return;
    QSqlQuery inside = runSql(
        m_db,
        {QStringLiteral("SELECT total(m.mt) as CountValue  from measurements m"),
         QStringLiteral("WHERE m.testseries_id = :t and m.mt > 0 AND m.value * 10 * :n BETWEEN 9 * :s * m.mt "
                        "AND 11 * :s * m.mt")},
        {{QStringLiteral(":t"), t}, {QStringLiteral(":n"), birds}, {QStringLiteral(":s"), all.value(0)}});
    const double uniform = inside.next() ? inside.value(QStringLiteral("CountValue")).toDouble() : 0;
    values.uni = uniform * 100.0 / double(birds);
}
