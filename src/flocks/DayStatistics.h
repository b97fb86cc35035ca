#pragma once

#include <QDate>
#include <QSqlDatabase>

// The statistics row of one house and calendar day in the table `statistic`: every weight of
// every series of the house stored on that day counts, in grams. A weighing of several birds
// counts as that many birds of the per-bird weight value/mt, as everywhere else in the program.
struct DayRow
{
    QDate date;
    int min = 0;
    int max = 0;
    double avg = 0;
    int count = 0;
    double sd = 0;
    double cv = 0;         // per cent
    double uniformity = 0; // per cent
    bool sumUp = false;    // the day has more than one series in the house
};

// Rounds to two decimals the way the stored values are written: as fixed-point text with two
// decimals, halves away from zero.
double roundTo2(double value);

// Computes the day's row from the weights; a day without weights, with one weight or with an
// average of at most 1 stores the values it cannot compute as 0. Query errors throw KorvaError.
DayRow computeDay(const QSqlDatabase& db, quint32 house, const QDate& day);

// Computes the day and stores it, replacing any row the house already has for that day, so a day
// exists once per house however often it is computed.
DayRow insertdaystat(const QSqlDatabase& db, quint32 house, const QDate& day);
