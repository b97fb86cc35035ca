#include "FlockComparison.h"

#include "CurveStore.h"
#include "FlockTargets.h"

#include <algorithm>

std::optional<double> FlockComparison::Flock::avgAt(int age) const
{
    for (const Point& p : points) {
        if (p.age == age)
            return p.avg;
    }
    return std::nullopt;
}

FlockComparison FlockComparison::load(const QSqlDatabase& db, const QList<int>& flockIds)
{
    FlockComparison comparison;
    for (const int id : flockIds) {
        const std::optional<FlockRow> row = flockById(db, id);
        if (!row)
            continue;
        Flock flock{*row, {}};
        for (const DayRow& day : dayRows(db, id)) {
            if (day.count == 0 || !row->hatchdate.isValid())
                continue;
            const int age = int(row->hatchdate.daysTo(day.date));
            if (age >= 0)
                flock.points << Point{age, day.avg};
        }
        std::stable_sort(flock.points.begin(), flock.points.end(),
                         [](const Point& a, const Point& b) { return a.age < b.age; });
        comparison.flocks << flock;
    }
    if (!comparison.flocks.isEmpty()) {
        if (const auto target = FlockTargets::get(db, comparison.flocks.first().flock.id)) {
            comparison.curve = CurveStore(db).load(target->curveId);
            comparison.column = target->curveColumn();
        }
    }
    return comparison;
}

QList<int> FlockComparison::commonAges() const
{
    QList<int> ages;
    if (flocks.isEmpty())
        return ages;
    for (const Point& p : flocks.first().points) {
        const bool everywhere = std::all_of(flocks.begin() + 1, flocks.end(),
                                            [&](const Flock& f) { return f.avgAt(p.age).has_value(); });
        if (everywhere && (ages.isEmpty() || ages.last() != p.age))
            ages << p.age;
    }
    return ages;
}

std::optional<double> FlockComparison::difference(qsizetype index, int age) const
{
    if (flocks.isEmpty() || index < 0 || index >= flocks.size())
        return std::nullopt;
    const auto first = flocks.first().avgAt(age);
    const auto other = flocks[index].avgAt(age);
    if (!first || !other)
        return std::nullopt;
    return *other - *first;
}

int FlockComparison::lastAge() const
{
    int last = 0;
    for (const Flock& f : flocks) {
        if (!f.points.isEmpty())
            last = std::max(last, f.points.last().age);
    }
    return last;
}

double FlockComparison::heaviest() const
{
    double top = 0;
    for (const Flock& f : flocks) {
        for (const Point& p : f.points)
            top = std::max(top, p.avg);
    }
    if (curve) {
        for (int age = 0; age <= lastAge(); ++age)
            top = std::max(top, curve->targetAt(age, column).value_or(0));
    }
    return top;
}
