#include "GrowthReach.h"

#include <cmath>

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
    const int horizon = int(from.daysTo(from.addYears(Years)));
    // The days of age newest − 6 … newest; without ages, the newest seven calendar days.
    const auto inWindow = [&](const GrowthDay& d) {
        const qint64 back = d.day.date.daysTo(from);
        return d.day.count > 0 && back >= 0 && back <= 6;
    };
    std::optional<int> daysAhead;
    if (growth.curve && newest->age) {
        const int column = growth.target ? growth.target->curveColumn() : 0;
        double sum = 0;
        int n = 0;
        for (const GrowthDay& d : growth.days) {
            if (inWindow(d) && d.percent) {
                sum += d.day.avg / *d.target;
                ++n;
            }
        }
        if (n > 0) {
            const double ratio = sum / n;
            for (int ahead = 0; ahead <= horizon; ++ahead) {
                const auto target = growth.curve->targetAt(*newest->age + ahead, column);
                if (!target)
                    break; // the curve ends: nothing is projected past it
                // A flock exactly on its curve reaches the curve's weight on the curve's day.
                if (*target * ratio >= weight - 1e-9) {
                    daysAhead = ahead;
                    break;
                }
            }
        }
    } else if (!growth.curve) {
        double sum = 0;
        int n = 0;
        for (const GrowthDay& d : growth.days) {
            if (inWindow(d) && d.gain) {
                sum += *d.gain;
                ++n;
            }
        }
        const double gain = n > 0 ? sum / n : 0;
        if (newest->day.avg >= weight) {
            daysAhead = 0;
        } else if (gain > 0) {
            const double ahead = std::ceil((weight - newest->day.avg) / gain);
            if (ahead <= horizon)
                daysAhead = int(ahead);
        }
    }
    if (daysAhead) {
        reach.date = from.addDays(*daysAhead);
        if (newest->age)
            reach.age = *newest->age + *daysAhead;
    }
    return reach;
}
