/*
 * Turns a flock's daily rows into growth rows with age, gain and target per cent, and derives
 * projections from them. growthDays sorts and annotates the rows. newestWeighedDay and
 * projectedWeight then read the list it produces, relying on its date order for "newest".
 */
#include "GrowthDays.h"

#include <algorithm>

QList<GrowthDay> growthDays(QList<DayRow> rows, const QDate& hatch, const GrowthCurve* curve, int column)
{
    // A stable sort keeps rows of the same date in their given order. `previous` points into this
    // local copy, which is not changed after sorting.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DayRow& a, const DayRow& b) { return a.date < b.date; });
    QList<GrowthDay> days;
    const DayRow* previous = nullptr;
    for (const DayRow& row : rows) {
        GrowthDay d;
        d.day = row;
        d.uniformity = row.uniformity;
        if (hatch.isValid() && row.date.isValid())
            d.age = int(hatch.daysTo(row.date));
        const bool weighed = row.count > 0;
        if (weighed && previous) {
            // Gain per calendar day since the previous weighed row, e.g. 500 g on the 1st and 620
            // g on the 3rd give 60 g a day. Two weighed rows on the same date give no gain.
            const qint64 between = previous->date.daysTo(row.date);
            if (between > 0)
                d.gain = (row.avg - previous->avg) / double(between);
        }
        if (curve && d.age) {
            d.target = curve->targetAt(*d.age, column);
            // A target of 0 or below gives no per cent, so percent implies a positive target.
            if (weighed && d.target && *d.target > 0)
                d.percent = row.avg / *d.target * 100;
        }
        // Unweighed rows are never a previous row, so the next gain spans across them.
        if (weighed)
            previous = &row;
        days << d;
    }
    return days;
}

// Returns a pointer into `days`, valid only while that list is unchanged.
const GrowthDay* newestWeighedDay(const QList<GrowthDay>& days)
{
    for (auto it = days.crbegin(); it != days.crend(); ++it) {
        if (it->day.count > 0)
            return &*it;
    }
    return nullptr;
}

std::optional<double> projectedWeight(const QList<GrowthDay>& days, const GrowthCurve& curve, int age,
                                      int column)
{
    // The newest row with both per cent and age; ages come from dates, so in date order this is
    // also the highest age.
    const GrowthDay* newest = nullptr;
    for (const GrowthDay& d : days) {
        if (d.percent && d.age)
            newest = &d;
    }
    const auto target = curve.targetAt(age, column);
    if (!newest || !target)
        return std::nullopt;
    double sum = 0;
    int n = 0;
    for (const GrowthDay& d : days) {
        // The newest row is always inside its own window, so n is at least 1 when this is reached.
        // Target 2800 g with ratios 0.95 and 0.97 gives 2800 · 0.96 = 2688 g.
        if (d.percent && d.age && *d.age > *newest->age - 7 && *d.age <= *newest->age) {
            sum += *d.percent / 100;
            ++n;
        }
    }
    return *target * sum / n;
}
