#pragma once

#include <QDate>
#include <QString>

// The statistics of the selected series, in the display unit. They stay in memory between
// selections: a selection resets count, average, deviation, variation and uniformity, but not the
// smallest and largest weight, which keep their last values when a series has no weighings.
struct StatisticsValues
{
    int Anzahl = 0; // number of birds (sum of mt)
    double average = 0;
    double min = 0;
    double max = 0;
    double stda = 0;    // sample standard deviation
    double vari = 0;    // coefficient of variation as a fraction
    double uni = 0;     // uniformity in per cent
    bool multi = false; // a weighing holds more than one bird
    QString minTime;    // time of the first weighing, "hh:mm:ss"
    QString maxTime;
    QDate day;

    void resetForSelection()
    {
        Anzahl = 0;
        average = stda = vari = uni = 0;
    }
};
