#pragma once

#include <QDateTime>
#include <QList>

// One series weighed in the chick weighing window, until it is stored.
struct ChickSeries
{
    // A series holds at most this many weights; the next one starts a new series.
    static constexpr int MaxWeights = 1001;

    int house = 0;
    QDateTime start;         // first recorded weight
    QDateTime last;          // latest recorded weight; stored as the series date
    QList<double> weights;   // grams
    QList<QDateTime> stamps; // when each weight was recorded
    double average = 0.0;    // net / count, for the label
    double net = 0.0;        // reference minus tare, for the label
    double tare = 0.0;
};
