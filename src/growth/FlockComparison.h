#pragma once

#include "GrowthCurve.h"
#include "flocks/FlockDays.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

// Flocks side by side by age: each flock's daily averages at its days of age, the reference curve
// the first flock follows, each flock's difference to the first where both were weighed, and the
// mean of the flocks as a line to measure each against.
struct FlockComparison
{
    static constexpr int MinFlocks = 2;
    static constexpr int MaxFlocks = 6;
    static constexpr int DefaultLast = 4; // flocks "Letzte Herden vergleichen" takes unless told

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

    // The `count` flocks of house `house` checked in last, newest first (fewer when the house has
    // had fewer).
    static QList<int> lastOfHouse(const QSqlDatabase& db, quint32 house, int count);

    // The ages at which any flock has a weighed day, ascending: the rows of the comparison table.
    QList<int> ages() const;
    // The mean of the flocks by day of age. When the comparison holds flocks still in their house
    // and at least two that have left it, the mean is that of the ones that have left: a house's
    // past flocks are what the flock in it is measured against. A flock's weight between two
    // weighed days lies on the straight line between them; the mean stands at the ages every one
    // of its flocks covers so. Empty with fewer than two such flocks.
    struct Reference
    {
        QList<int> flockIds;
        bool closedOnly = false; // the mean of the flocks that have left their house
        QList<Point> points;
    };
    Reference reference() const;
    // Flock `index`'s average less the first flock's at `age`; none where either has no day.
    std::optional<double> difference(qsizetype index, int age) const;
    int lastAge() const;
    double heaviest() const; // grams, the curve over the flocks' ages included
};
