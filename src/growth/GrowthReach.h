#pragma once

#include "FlockGrowth.h"

#include <QDate>
#include <optional>

// When a flock reaches a weight: the first whole day of age, from its newest weighed day on, at
// which the projected weight is at least that weight. With a curve the projection is the curve's
// weight times the mean ratio of average to target over the days of age newest − 6 … newest, as far
// as the curve goes; without one it is the newest average plus the mean daily gain over those days
// times the days ahead, for at most `NoCurveDays` days: early gain is no straight line to slaughter.
struct GrowthReach
{
    static constexpr int NoCurveDays = 14;

    // Why a weight has no day.
    enum class Reason {
        Reached,     // it has one
        CurveEnds,   // the curve ends before the projection reaches the weight
        NoCurveDays, // without a curve: not within NoCurveDays days of the newest weighing
        NoGain,      // without a curve: no gain over the last seven days
        NoTarget,    // with a curve: no weighed day of the last seven has a target (or no hatch date)
    };

    double weight = 0;         // grams
    std::optional<int> age;    // none when not reached (or without a hatch date)
    std::optional<QDate> date; // none when not reached
    Reason reason = Reason::Reached;
    QDate newest;                         // the newest weighed day the projection starts from
    std::optional<int> curveEndAge;       // with Reason::CurveEnds: the curve's last day
    std::optional<double> curveEndWeight; // and its weight there, grams

    // The weight a farmer asks about by default: the curve's weight at the flock's target age.
    static std::optional<double> defaultWeight(const FlockGrowth& growth);
    // None when the flock has no weighed day to project from.
    static std::optional<GrowthReach> of(const FlockGrowth& growth, double weight);

    // "curve-ends", "no-curve-days", "no-gain", "no-target"; empty when reached.
    QString reasonCode() const;
};
