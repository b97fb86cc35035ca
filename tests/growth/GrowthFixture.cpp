/*
 * Builds a test broiler flock in house 5. It stores one morning series of five weighings per day
 * of age, following the example broiler curve scaled by `factor`, then checks the flock in through
 * FlockCheckin and returns the id it was given.
 */
#include "GrowthFixture.h"

#include "flocks/FlockCheckin.h"
#include "growth/ExampleCurves.h"

#include <cmath>

int addBroilerFlock(FlockFixture& f, int lastAge, double factor, const QDate& hatch)
{
    const GrowthCurve curve = ExampleCurves::broilerCurve();
    for (int age = 1; age <= lastAge; ++age) {
        const double target = *curve.targetAt(age) * factor;
        // Five birds spread symmetrically around the target: the day's average is the target.
        QStringList weights;
        for (const double spread : {0.9, 0.95, 1.0, 1.05, 1.1})
            weights << QString::number(std::lround(target * spread));
        f.addSeries(5, QDateTime(hatch.addDays(age), QTime(7, 0)), weights.join(' '));
    }
    FlockMasterData data;
    data.name = "Broiler 12";
    data.origin = "Hatchery";
    data.race = "Broiler";
    data.hatchdate = hatch;
    data.checkin = hatch.addDays(1);
    FlockCheckin checkin(f.dm);
    checkin.store(5, data);
    return checkin.flockId();
}
