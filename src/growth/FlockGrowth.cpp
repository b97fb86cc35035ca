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
    const quint32 house = quint32(flock.number);
    const int column = g.target ? g.target->weightColumn - 1 : 0;
    g.days = growthDays(dayRows(db, house), flock.hatchdate, g.curve ? &*g.curve : nullptr, column);
    if (g.curve)
        g.projection = projectedWeight(g.days, *g.curve, g.target->targetAge, column);
    return g;
}

void FlockGrowth::countUniformityInBand(const QSqlDatabase& db, const Settings& settings)
{
    band = UniformityBand::band(settings);
    for (GrowthDay& d : days) {
        d.uniformity = band == UniformityBand::StoredBand
                           ? d.day.uniformity
                           : UniformityBand::uniformity(db, quint32(flock.number), d.day.date, band);
    }
}

std::optional<FlockRow> flockOfHouse(const QSqlDatabase& db, quint32 house)
{
    std::optional<FlockRow> found;
    for (const FlockRow& f : flockRows(db)) {
        if (f.number == house)
            found = f;
    }
    return found;
}
