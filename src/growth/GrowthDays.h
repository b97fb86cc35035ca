#pragma once

#include "GrowthCurve.h"
#include "data/DayStatistics.h"

#include <QList>
#include <optional>

// A daily row of a flock seen against its growth: age, gain since the previous weighed day and,
// with a reference curve, the target and the average as a per cent of it. Weights in grams.
struct GrowthDay
{
    DayRow day;
    std::optional<int> age;        // days since hatch; none without a hatch date
    std::optional<double> gain;    // g/day since the previous row with weights
    double uniformity = 0;         // per cent inside the uniformity band
    std::optional<double> target;  // the curve's weight at the row's age
    std::optional<double> percent; // average / target · 100
};

// The rows (sorted by date here) with age and gain, and target and per cent when `curve` is given.
// A row without weights (count 0) gets neither gain nor per cent and is skipped by the next gain.
// `column` is the curve's weight column, 0 for the first.
QList<GrowthDay> growthDays(QList<DayRow> rows, const QDate& hatch, const GrowthCurve* curve, int column = 0);

// The weight expected at `age`: the curve's target there times the mean ratio of average to
// target over the last seven days of age that have both. None without such rows or when the
// curve does not reach `age`.
std::optional<double> projectedWeight(const QList<GrowthDay>& days, const GrowthCurve& curve, int age,
                                      int column = 0);

// The newest row with weights, if any.
const GrowthDay* newestWeighedDay(const QList<GrowthDay>& days);
