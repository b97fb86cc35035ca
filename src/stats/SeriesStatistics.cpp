#include "SeriesStatistics.h"

#include "data/SqlRunner.h"

#include <QDateTime>
#include <QSqlQuery>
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
    QSqlQuery q = runSql(
        m_db,
        {QStringLiteral(
             "SELECT m.testseries_id, min((m.value/m.mt)* :f) as Min, max((m.value/m.mt)* :f) as Max, "
             "(sum(m.value)/sum(m.mt)* :f) as Average,"),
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
        values.average = q.value(QStringLiteral("Average")).toDouble();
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
    QSqlQuery q = runSql(m_db,
                         {QStringLiteral("Select m._id, m.value from Measurements m"),
                          QStringLiteral("where m.testseries_id = :t")},
                         {{QStringLiteral(":t"), t}});
    double sumOfSquares = 0;
    while (q.next()) {
        const double d = q.value(1).toDouble() * m_factor - values.average;
        sumOfSquares += d * d;
    }
    if (values.Anzahl == 1)
        return;
    values.stda = std::sqrt(sumOfSquares / (values.Anzahl - 1));
    values.vari = values.average != 0 ? values.stda / values.average : 0;
}

void SeriesStatistics::getUni(int t, StatisticsValues& values) const
{
    QSqlQuery all = runSql(m_db,
                           {QStringLiteral("SELECT AVG(m.value* :f) as Average,  COUNT(*) as CountValue  "
                                           "from measurements m"),
                            QStringLiteral("left join testseries t on t._id = m.testseries_id"),
                            QStringLiteral("WHERE m.testseries_id = :t")},
                           {{QStringLiteral(":f"), m_factor}, {QStringLiteral(":t"), t}});
    if (!all.next())
        return;
    const int count = all.value(QStringLiteral("CountValue")).toInt();
    if (count == 0)
        return;
    const double average = all.value(QStringLiteral("Average")).toDouble();
    QSqlQuery inside = runSql(
        m_db,
        {QStringLiteral("SELECT COUNT(*) as CountValue  from measurements m"),
         QStringLiteral("WHERE m.testseries_id = :t  AND (value* :f) BETWEEN :Average*0.9 "
                        "and :Average *1.1 ")},
        {{QStringLiteral(":t"), t}, {QStringLiteral(":f"), m_factor}, {QStringLiteral(":Average"), average}});
    const int uniform = inside.next() ? inside.value(QStringLiteral("CountValue")).toInt() : 0;
    values.uni = uniform * 100.0 / count;
}
