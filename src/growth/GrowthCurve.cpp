/*
 * Reads target weights from a reference curve by age, interpolating linearly between neighbouring
 * days. It also completes an imported table by filling the days missing between given ones.
 * targetAt's index arithmetic relies on the points being consecutive days, which fillMissingDays
 * provides.
 */
#include "GrowthCurve.h"

#include <cmath>

namespace {

// Column 0 is the first weight; any other column asks for the optional second weight.
std::optional<double> columnOf(const CurvePoint& p, int column)
{
    return column == 0 ? std::optional<double>(p.weight) : p.weight2;
}

} // namespace

// Only the first point is checked for a second weight.
bool GrowthCurve::hasSecondColumn() const
{
    return !points.isEmpty() && points.first().weight2.has_value();
}

int GrowthCurve::firstDay() const
{
    return points.isEmpty() ? 0 : points.first().day;
}

int GrowthCurve::lastDay() const
{
    return points.isEmpty() ? 0 : points.last().day;
}

std::optional<double> GrowthCurve::targetAt(double age, int column) const
{
    // Mixed is the mean of both columns at the same age, and none if either column has no value
    // there.
    if (column == MixedColumn) {
        const auto first = targetAt(age, 0);
        const auto second = targetAt(age, 1);
        return first && second ? std::optional<double>((*first + *second) / 2) : std::nullopt;
    }
    // Ages outside firstDay…lastDay, NaN or infinity give none, which is also what ends
    // GrowthReach's day-by-day search.
    if (points.isEmpty() || !std::isfinite(age) || age < firstDay() || age > lastDay())
        return std::nullopt;
    // Consecutive days: the index follows from the age.
    const qsizetype i = qsizetype(std::floor(age)) - firstDay();
    // With the first day 0 and age 10.25, i is 10 and t is 0.25, giving low + (high − low) · 0.25.
    // At lastDay there is no next point, so the day's own value is returned.
    const auto low = columnOf(points[i], column);
    if (!low || i + 1 >= points.size())
        return low;
    const auto high = columnOf(points[i + 1], column);
    // A missing second weight on the next day gives none even for a fractional age.
    if (!high)
        return std::nullopt;
    const double t = age - points[i].day;
    return *low + (*high - *low) * t;
}

// Inserts every absent day between two given ones. Days 7 (200 g) and 10 (350 g) gain day 8 at t =
// 1/3 → 250 g and day 9 at t = 2/3 → 300 g.
QList<CurvePoint> fillMissingDays(const QList<CurvePoint>& points)
{
    QList<CurvePoint> filled;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const CurvePoint& a = points[i - 1];
            const CurvePoint& b = points[i];
            for (int day = a.day + 1; day < b.day; ++day) {
                const double t = double(day - a.day) / (b.day - a.day);
                CurvePoint p{day, a.weight + (b.weight - a.weight) * t, std::nullopt};
                // A second weight is interpolated only when both ends have one; otherwise the
                // filled day has none.
                if (a.weight2 && b.weight2)
                    p.weight2 = *a.weight2 + (*b.weight2 - *a.weight2) * t;
                filled << p;
            }
        }
        filled << points[i];
    }
    return filled;
}
