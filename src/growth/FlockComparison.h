#pragma once

#include "GrowthCurve.h"
#include "flocks/FlockDays.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// Flocks side by side by age: each flock's daily averages at its days of age, the reference curve
// the first flock follows, and each flock's difference to the first at the ages all of them have.
struct FlockComparison
{
    static constexpr int MinFlocks = 2;
    static constexpr int MaxFlocks = 6;

    struct Point
    {
        int age = 0;
        double avg = 0; // grams
    };
    struct Flock
    {
        FlockRow flock;
        QList<Point> points; // age order, one per weighed daily row
        std::optional<double> avgAt(int age) const;
    };

    QList<Flock> flocks;
    std::optional<GrowthCurve> curve; // the first flock's
    int column = 0;                   // of the curve, as GrowthCurve::targetAt counts it

    // The flocks in the order given; ids of no flock are left out. Rows before the hatch date or of
    // a flock without one have no age and are left out.
    static FlockComparison load(const QSqlDatabase& db, const QList<int>& flockIds);

    // The ages at which every flock has a weighed day, ascending.
    QList<int> commonAges() const;
    // Flock `index`'s average less the first flock's at `age`; none where either has no day.
    std::optional<double> difference(qsizetype index, int age) const;
    int lastAge() const;
    double heaviest() const; // grams, the curve over the flocks' ages included
};
