#pragma once

#include <QSqlDatabase>
#include <optional>

// A flock's choice of reference curve, kept in the table flock_targets: the curve, the age the
// projection looks at, whether the flock window counts its time axis in days of age, and which of
// the curve's weight columns (1 or 2, for a second sex or line) the flock follows.
struct FlockTarget
{
    static constexpr int Mixed = 3; // the mean of both columns, for a mixed-sex flock

    int curveId = 0;
    int targetAge = 42;
    bool ageAxis = false;
    int weightColumn = 1; // 1, 2 or Mixed

    // The column as GrowthCurve::targetAt counts it.
    int curveColumn() const { return weightColumn - 1; }
};

namespace FlockTargets {

std::optional<FlockTarget> get(const QSqlDatabase& db, int flockId);
void set(const QSqlDatabase& db, int flockId, const FlockTarget& target);
void clear(const QSqlDatabase& db, int flockId);

} // namespace FlockTargets
