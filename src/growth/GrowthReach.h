#pragma once

#include "FlockGrowth.h"

#include <QDate>
#include <optional>

// When a flock reaches a weight: the first whole day of age, from its newest weighed day on, at
// which the projected weight is at least that weight. With a curve the projection is the curve's
// weight times the mean ratio of average to target over the days of age newest − 6 … newest; without
// one it is the newest average plus the mean daily gain over those days times the days ahead.
struct GrowthReach
{
    static constexpr int Years = 3; // a weight not reached within this is not reached

    double weight = 0;         // grams
    std::optional<int> age;    // none when not reached (or without a hatch date)
    std::optional<QDate> date; // none when not reached

    // The weight a farmer asks about by default: the curve's weight at the flock's target age.
    static std::optional<double> defaultWeight(const FlockGrowth& growth);
    // None when the flock has no weighed day to project from.
    static std::optional<GrowthReach> of(const FlockGrowth& growth, double weight);
};
