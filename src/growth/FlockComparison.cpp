/*
 * Loads the weighed daily averages of several flocks by day of age and works out the comparison
 * figures from them. load fills each Flock's points from its own daily rows and takes the
 * reference curve and column of the first flock loaded. ages, reference, difference, lastAge and
 * heaviest then read only those points and that curve. reference averages its flocks on the
 * straight lines between each flock's weighed days, over the ages that all of them cover.
 */
#include "FlockComparison.h"

#include "CurveStore.h"
#include "FlockTargets.h"

#include <algorithm>
#include <climits>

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
        // An id without a flock row is skipped, so comparison.flocks can be shorter than flockIds
        // and its indexes then differ from theirs.
        if (!row)
            continue;
        Flock flock{*row, {}};
        for (const DayRow& day : dayRows(db, id)) {
            // Unweighed rows (count 0) carry no average. Without a valid hatch date no row has an
            // age, so such a flock stays in the list with no points.
            if (day.count == 0 || !row->hatchdate.isValid())
                continue;
            const int age = int(row->hatchdate.daysTo(day.date));
            // A row before the hatch date gives a negative age and is dropped: hatched 1 March,
            // weighed 28 February gives -1.
            if (age >= 0)
                flock.points << Point{age, day.avg};
        }
        // A stable sort keeps rows of equal age in their read order, so avgAt and lineAt find the
        // first of them.
        std::stable_sort(flock.points.begin(), flock.points.end(),
                         [](const Point& a, const Point& b) { return a.age < b.age; });
        comparison.flocks << flock;
    }
    if (!comparison.flocks.isEmpty()) {
        // Only the first loaded flock's target is looked up; without one, curve stays empty and
        // heaviest counts the flocks' weights alone.
        if (const auto target = FlockTargets::get(db, comparison.flocks.first().flock.id)) {
            comparison.curve = CurveStore(db).load(target->curveId);
            comparison.column = target->curveColumn();
        }
    }
    return comparison;
}

QList<int> FlockComparison::lastOfHouse(const QSqlDatabase& db, quint32 house, int count)
{
    QList<FlockRow> rows = flockRowsOfHouse(db, house);
    // Open flocks stand first in that order; the one checked in last is the newest either way.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FlockRow& a, const FlockRow& b) { return a.checkin > b.checkin; });
    QList<int> ids;
    for (const FlockRow& row : rows.first(std::min<qsizetype>(count, rows.size())))
        ids << row.id;
    return ids;
}

QList<int> FlockComparison::ages() const
{
    QList<int> ages;
    for (const Flock& f : flocks) {
        for (const Point& p : f.points)
            ages << p.age;
    }
    std::sort(ages.begin(), ages.end());
    // std::unique drops only adjacent repeats, so the sort before it is what makes each age appear
    // once.
    ages.erase(std::unique(ages.begin(), ages.end()), ages.end());
    return ages;
}

namespace {

// The flock's average at `age` on the straight line between its weighed days; none outside them.
std::optional<double> lineAt(const QList<FlockComparison::Point>& points, int age)
{
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (points[i].age == age)
            return points[i].avg;
        // Points are in age order, so the first point beyond `age` and the one before it bracket
        // it: (7, 150 g) and (14, 360 g) at age 10 give 150 + 210 * 3 / 7 = 240 g.
        if (points[i].age > age) {
            if (i == 0)
                return std::nullopt;
            const FlockComparison::Point& a = points[i - 1];
            const FlockComparison::Point& b = points[i];
            return a.avg + (b.avg - a.avg) * (age - a.age) / double(b.age - a.age);
        }
    }
    return std::nullopt;
}

} // namespace

FlockComparison::Reference FlockComparison::reference() const
{
    QList<const Flock*> weighed;
    QList<const Flock*> closed;
    bool anyOpen = false;
    for (const Flock& f : flocks) {
        // Every flock counts here, weighed or not, so an open flock with no weighed day still
        // makes the mean use the closed flocks.
        anyOpen = anyOpen || f.flock.open();
        if (f.points.isEmpty())
            continue;
        weighed << &f;
        if (!f.flock.open())
            closed << &f;
    }
    Reference reference;
    // Without an open flock, or with fewer than two weighed closed ones, all weighed flocks, open
    // or closed, form the mean.
    reference.closedOnly = anyOpen && closed.size() >= 2;
    const QList<const Flock*>& members = reference.closedOnly ? closed : weighed;
    if (members.size() < 2)
        return {};
    // from becomes the latest first age and to the earliest last age, so ages 0–35 and 7–42 give
    // 7–35. When from passes to, no point is added and an empty Reference is returned.
    int from = INT_MIN;
    int to = INT_MAX;
    for (const Flock* f : members) {
        from = std::max(from, f->points.first().age);
        to = std::min(to, f->points.last().age);
        reference.flockIds << f->flock.id;
    }
    for (int age = from; age <= to; ++age) {
        double sum = 0;
        // Inside from..to each member has a weighed day on or before and on or after the age, so
        // lineAt always returns a value here.
        for (const Flock* f : members)
            sum += lineAt(f->points, age).value_or(0);
        reference.points << Point{age, sum / double(members.size())};
    }
    if (reference.points.isEmpty())
        return {};
    return reference;
}

std::optional<double> FlockComparison::difference(qsizetype index, int age) const
{
    if (flocks.isEmpty() || index < 0 || index >= flocks.size())
        return std::nullopt;
    const auto first = flocks.first().avgAt(age);
    const auto other = flocks[index].avgAt(age);
    if (!first || !other)
        return std::nullopt;
    // Positive when flock `index` is heavier: 2,100 g against the first flock's 2,000 g gives 100.
    // Index 0 gives 0 wherever the first flock was weighed.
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
        // The curve is read at each whole age up to the flocks' last weighed age, in the first
        // flock's column; an age without a target adds nothing.
        for (int age = 0; age <= lastAge(); ++age)
            top = std::max(top, curve->targetAt(age, column).value_or(0));
    }
    return top;
}
