#pragma once

#include "data/DayStatistics.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <optional>

class Settings;

// The settings of the performance figures, from [Growth] of settings.ini.
struct PerformanceSettings
{
    double fcrWeight = 2500;     // [Growth] fcrweight: the weight (g) a corrected FCR is brought to
    double fcrPoints = 0.02;     // [Growth] fcrpoints: FCR points per 100 g below that weight
    double alarmMortality = 0.5; // [Growth] alarmmortality: % of the birds alive in the morning

    // The values of settings.ini; a missing or unreadable value keeps its default.
    static PerformanceSettings read(const Settings& settings);
};

// The figures a flock is judged and paid by, on its KPI day: the newest weighed day, or the
// check-out day when that is earlier. Without any weighing the KPI day is the check-out day, or
// for an open flock its newest record. The record sums count the days up to and including the KPI
// day. A figure that cannot be computed (no birds placed, no feed, no weight, age 0) is empty.
//   alive = placed - dead - culled - removed
//   mortality % = 100 (dead + culled) / placed, 2 decimals; livability % = 100 - mortality
//   weight = the average weight of the KPI day (of the newest weighed day before a check-out day
//            without weighing); ADG = weight / age, 1 decimal
//   FCR = feed kg / (alive * weight / 1000 + removed kg), 3 decimals
//   cFCR = FCR + (fcrWeight - weight) / 100 * fcrPoints, 3 decimals
//   EPEF = livability * weight / 1000 * 100 / (age * FCR), whole, halves away from zero; taken from
//          the livability and FCR as shown, so a reader can do the sum again
struct FlockFigures
{
    std::optional<QDate> kpiDay;
    std::optional<int> age;
    std::optional<int> placed;
    qint64 dead = 0;
    qint64 culled = 0;
    qint64 removed = 0;
    std::optional<qint64> alive;
    std::optional<double> mortality;
    std::optional<double> livability;
    std::optional<double> weight;
    std::optional<double> adg;
    std::optional<double> feedKg;
    std::optional<double> fcr;
    std::optional<double> cfcr;
    std::optional<qint64> epef;
};

// One day of a flock's daily table: the birds alive at the end of the day, the losses so far, and
// feed so far per bird alive and per kg of live weight (the latter only on a weighed day).
struct PerformanceDay
{
    QDate date;
    std::optional<qint64> alive;
    std::optional<double> mortality;   // cumulative dead + culled, % of placed, 2 decimals
    std::optional<double> feedPerBird; // kg of feed so far per bird alive, 3 decimals
    std::optional<double> fcr;         // FCR so far, on a day with an average weight, 3 decimals
    bool mortalityAlarm = false;       // see mortalityAlarm()
};

namespace FlockKpi {

// The figures of `flock` from its daily rows and its records (both oldest first).
FlockFigures figures(const FlockRow& flock, const QList<DayRow>& days, const QList<FlockRecord>& records,
                     const PerformanceSettings& settings);
// The same, read from the database.
FlockFigures figures(const QSqlDatabase& db, const FlockRow& flock, const PerformanceSettings& settings);

// The figures of every flock of `flocks`, by _id, from two queries over all daily rows and records
// (for a grid of many flocks).
QHash<int, FlockFigures> figuresOfAll(const QSqlDatabase& db, const QList<FlockRow>& flocks,
                                      const PerformanceSettings& settings);

// One entry per day that has a record or a weighing, oldest first.
QList<PerformanceDay> days(const FlockRow& flock, const QList<DayRow>& days,
                           const QList<FlockRecord>& records, const PerformanceSettings& settings);

// The mortality alarm of a day: its dead + culled exceed `limitPercent` % of the birds alive that
// morning. A day without birds in the morning raises none.
bool mortalityAlarm(qint64 aliveInTheMorning, qint64 deadAndCulled, double limitPercent);

// `value` rounded to `decimals` places, halves away from zero.
double rounded(double value, int decimals);

} // namespace FlockKpi
