/*
 * Projects when a flock reaches a given weight from its newest weighed day. Results are 0 days
 * when it is already there, days along the curve scaled by the recent average-to-target ratio when
 * it follows a curve, or days at the recent mean daily gain without one. The reason records which
 * case applied or why no date was found, and reasonCode turns it into a short code.
 */
#include "GrowthReach.h"

#include <cmath>

// The weight the curve expects at the flock's chosen target age, in the followed column.
std::optional<double> GrowthReach::defaultWeight(const FlockGrowth& growth)
{
    if (!growth.curve || !growth.target)
        return std::nullopt;
    return growth.curve->targetAt(growth.target->targetAge, growth.target->curveColumn());
}

std::optional<GrowthReach> GrowthReach::of(const FlockGrowth& growth, double weight)
{
    const GrowthDay* newest = newestWeighedDay(growth.days);
    if (!newest)
        return std::nullopt;
    GrowthReach reach;
    reach.weight = weight;
    const QDate from = newest->day.date;
    reach.newest = from;
    // The days of age newest − 6 … newest; without ages, the newest seven calendar days.
    const auto inWindow = [&](const GrowthDay& d) {
        const qint64 back = d.day.date.daysTo(from);
        return d.day.count > 0 && back >= 0 && back <= 6;
    };
    std::optional<int> daysAhead;
    if (newest->day.avg >= weight) {
        daysAhead = 0;
    } else if (growth.curve) {
        // Without a target the first column is used.
        const int column = growth.target ? growth.target->curveColumn() : 0;
        double sum = 0;
        int n = 0;
        for (const GrowthDay& d : growth.days) {
            if (inWindow(d) && d.percent) {
                // percent is only set with a positive target, so this division cannot be by zero.
                sum += d.day.avg / *d.target;
                ++n;
            }
        }
        // NoTarget stands when no window row has a per cent or the newest row has no age.
        // Otherwise the loop below replaces it.
        reach.reason = Reason::NoTarget;
        if (n > 0 && newest->age) {
            const double ratio = sum / n;
            // The loop steps one day at a time until the scaled target reaches the weight. It
            // always ends, because targetAt gives none past the curve's last day.
            for (int ahead = 0;; ++ahead) {
                const auto target = growth.curve->targetAt(*newest->age + ahead, column);
                if (!target) {
                    // The curve ends: nothing is projected past it.
                    reach.reason = Reason::CurveEnds;
                    reach.curveEndAge = growth.curve->lastDay();
                    reach.curveEndWeight = growth.curve->targetAt(growth.curve->lastDay(), column);
                    break;
                }
                // A flock exactly on its curve reaches the curve's weight on the curve's day.
                if (*target * ratio >= weight - 1e-9) {
                    daysAhead = ahead;
                    break;
                }
            }
        }
    } else {
        double sum = 0;
        int n = 0;
        for (const GrowthDay& d : growth.days) {
            if (inWindow(d) && d.gain) {
                sum += *d.gain;
                ++n;
            }
        }
        const double gain = n > 0 ? sum / n : 0;
        // A zero, negative or NaN mean gain cannot reach a higher weight.
        if (!(gain > 0)) {
            reach.reason = Reason::NoGain;
        } else {
            // Days are rounded up: 2000 g now, a 2500 g goal and 60 g a day give ceil(8.33) = 9.
            // Projections beyond NoCurveDays are refused.
            const double ahead = std::ceil((weight - newest->day.avg) / gain);
            if (ahead <= NoCurveDays)
                daysAhead = int(ahead);
            else
                reach.reason = Reason::NoCurveDays;
        }
    }
    // Any found day count, including 0, sets Reached and overwrites the reason set above. The age
    // is added only when the newest row has one.
    if (daysAhead) {
        reach.reason = Reason::Reached;
        reach.date = from.addDays(*daysAhead);
        if (newest->age)
            reach.age = *newest->age + *daysAhead;
    }
    return reach;
}

// Reached maps to an empty code. The trailing return covers a value outside the listed cases.
QString GrowthReach::reasonCode() const
{
    switch (reason) {
    case Reason::Reached:
        return {};
    case Reason::CurveEnds:
        return QStringLiteral("curve-ends");
    case Reason::NoCurveDays:
        return QStringLiteral("no-curve-days");
    case Reason::NoGain:
        return QStringLiteral("no-gain");
    case Reason::NoTarget:
        return QStringLiteral("no-target");
    }
    return {};
}
