#include "FlockGrowth.h"

#include "CurveStore.h"
#include "UniformityBand.h"

FlockGrowth FlockGrowth::load(const QSqlDatabase& db, const FlockRow& flock)
{
    FlockGrowth g;
    g.flock = flock;
    g.target = FlockTargets::get(db, flock.id);
    if (g.target)
        g.curve = CurveStore(db).load(g.target->curveId);
    const int column = g.target ? g.target->curveColumn() : 0;
    // The flock's own daily rows: an earlier or later flock of the same house has rows of its own.
    g.days = growthDays(dayRows(db, flock.id), flock.hatchdate, g.curve ? &*g.curve : nullptr, column);
    if (g.curve)
        g.projection = projectedWeight(g.days, *g.curve, g.target->targetAge, column);
    return g;
}

void FlockGrowth::countUniformityInBand(const QSqlDatabase& db, const Settings& settings)
{
    band = UniformityBand::band(settings);
    if (band == UniformityBand::StoredBand) {
        for (GrowthDay& d : days)
            d.uniformity = d.day.uniformity;
        return;
    }
    // A day whose row has no weighings left counts none in the band either.
    const QHash<QDate, double> byDay = UniformityBand::uniformityByDay(db, flock.id, band);
    for (GrowthDay& d : days)
        d.uniformity = byDay.value(d.day.date, 0);
}
