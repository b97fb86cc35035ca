#pragma once

#include "FlockGrowth.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class Settings;

// What a farmer is warned about for each open flock (at most one per house):
//   behind     the newest weighed day's average is below `percent` % of its target (with a curve)
//   nogain     the newest weighed day's average is at or below that of the weighed day before it
//   uniformity the newest weighed day's uniformity, in the band of [General] uniformityband, is below
//              `uniformity` %
//   stale      the newest daily row (without any, the check-in) is more than `days` days before today;
//              a flock with three or more weighed days has a rhythm of its own, its usual gap (the
//              median of the gaps between its weighed days), and is stale only when today is more
//              than `days` days beyond that gap after its newest row: a weekly weigher is not stale
//              between its weighings
//   mortality  on the flock's newest recorded day, dead + culled exceed `mortality` % of the birds
//              alive that morning (with birds placed known)
struct AlarmLimits
{
    double percent = 95;    // [Growth] alarmpercent
    double uniformity = 70; // [Growth] alarmuniformity
    int days = 2;           // [Growth] alarmdays
    int band = 10;          // [General] uniformityband
    double mortality = 0.5; // [Growth] alarmmortality
    bool set = false;       // settings.ini holds any of the [Growth] alarm limits

    // The values each limit may take; a value outside is not read and not stored.
    static constexpr double MaxPercent = 1000;
    static constexpr double MaxUniformity = 100;
    static constexpr int MaxDays = 3650;
    static constexpr int MinBand = 1;
    static constexpr int MaxBand = 50;

    // The limits of settings.ini; a missing or unreadable value keeps its default.
    static AlarmLimits read(const Settings& settings);
    // Why `limits` cannot be stored (a value out of its range, named in German for the
    // translator), or empty.
    QString refusal() const;
    // Stores the limits in settings.ini. A limit the file does not hold yet is written only when it
    // differs from what the file stands for, so confirming the defaults keeps a farm's windows as
    // they were (see FlockAlarms::watched). Throws KorvaError when a value is refused or the file
    // cannot be written.
    void store(Settings& settings) const;
};

enum class FlockAlarm { Behind, NoGain, Uniformity, Stale, Mortality };

// "behind", "nogain", "uniformity", "stale" or "mortality".
QString alarmCode(FlockAlarm alarm);

// One open flock with its newest weighed day and the alarms it raises.
struct FlockStatus
{
    FlockRow flock;
    bool curve = false;        // the flock follows a reference curve
    std::optional<QDate> date; // the newest weighed day
    std::optional<int> age;
    std::optional<double> avg;
    std::optional<double> percent;      // of the target, with a curve
    std::optional<double> uniformity;   // in the band of the limits
    std::optional<int> daysSinceNewest; // days from the newest daily row (or the check-in) to today
    std::optional<double> usualGap;     // days between weighings; none below three weighed days
    std::optional<QDate> recordDate;    // the newest day with a record of losses or feed
    std::optional<double> dayMortality; // that day's dead + culled, % of the birds alive that morning
    QList<FlockAlarm> alarms;
};

namespace FlockAlarms {

// The median of the gaps in days between the flock's weighed days (rows with weights); none with
// fewer than three weighed days.
std::optional<double> usualGap(const QList<GrowthDay>& days);

// The alarms of a flock whose growth is loaded; `bandUniformity` is the newest weighed day's
// uniformity in the band of `limits` (the stored one when the band is 10 %).
FlockStatus statusOf(const FlockGrowth& growth, const AlarmLimits& limits, const QDate& today,
                     std::optional<double> bandUniformity);
// The same, counting the uniformity in the band of `limits` from the flock's weights where needed.
FlockStatus statusOf(const QSqlDatabase& db, const FlockGrowth& growth, const AlarmLimits& limits,
                     const QDate& today);
// Whether the windows warn about this flock: when it follows a curve, its birds placed are known or
// the farm has set any alarm limit. A farm that uses none of them sees its windows as they always
// were.
bool watched(const FlockGrowth& growth, const AlarmLimits& limits);
// Every open flock, in the flock window's order, with its alarms.
QList<FlockStatus> openFlocks(const QSqlDatabase& db, const AlarmLimits& limits, const QDate& today);
// The main window's status line of the open flocks.
QString statusLine(const QSqlDatabase& db, const AlarmLimits& limits, const QDate& today,
                   const std::function<QString(const QString&)>& tr);

// The alarms of one flock as a farmer reads them, translated: "93,50 % vom Ziel, keine Zunahme".
QString alarmText(const FlockStatus& status, const std::function<QString(const QString&)>& tr);
// The main window's status line: "Herde A: …; Herde B: …" for every open flock with an alarm,
// empty when there is none. Only watched flocks count (see watched()).
QString statusLine(const QList<FlockStatus>& flocks, const std::function<QString(const QString&)>& tr);

} // namespace FlockAlarms
