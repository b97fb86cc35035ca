#pragma once

#include "FlockTargets.h"
#include "GrowthDays.h"
#include "flocks/FlockDays.h"

#include <optional>

class Settings;

// Everything the growth views show of one flock: its daily rows with age and gain, and with a
// chosen reference curve the targets, per cents and the projection at the flock's target age.
struct FlockGrowth
{
    FlockRow flock;
    std::optional<FlockTarget> target;
    std::optional<GrowthCurve> curve;
    int band = 10; // the uniformity band the days' uniformity counts with
    QList<GrowthDay> days;
    std::optional<double> projection;

    // Reads the flock's rows, choice and curve; the uniformity is the stored one (±10 %).
    static FlockGrowth load(const QSqlDatabase& db, const FlockRow& flock);
    // Counts the days' uniformity in the band of the settings, from the weights when the band is
    // not the stored one: that reads every weight of the flock again.
    void countUniformityInBand(const QSqlDatabase& db, const Settings& settings);
};
