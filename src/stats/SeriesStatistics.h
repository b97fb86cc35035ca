#pragma once

#include "StatisticsValues.h"

#include <QSqlDatabase>

// Computes the statistics of one series with the arithmetic of the flocks' daily rows: the weight of
// one bird is the exact quotient value/mt, the average the series' grams over its birds to two
// decimals (then times the display factor), deviation and CV around the exact mean, the ±10 %
// band compared exactly. The aggregates run in the database. Query errors throw KorvaError and
// leave the values as they were.
class SeriesStatistics
{
public:
    SeriesStatistics(const QSqlDatabase& db, double unitFactor);

    // The whole computation for the series with _id `t`: values, then deviation and uniformity
    // unless a weighing holds several birds.
    void load(int t, StatisticsValues& values) const;

    // True when no weighing of the series holds more than one bird.
    bool CheckMulti(int ID) const;
    void getValues(int t, StatisticsValues& values) const;
    void getSTDA(int t, StatisticsValues& values) const;
    void getUni(int t, StatisticsValues& values) const;

private:
    QSqlDatabase m_db;
    double m_factor;
};
