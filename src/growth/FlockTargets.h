#pragma once

#include <QSqlDatabase>
#include <optional>

// A flock's choice of reference curve, kept in the table flock_targets: the curve, the age the
// projection looks at, and whether the flock window counts its time axis in days of age.
struct FlockTarget
{
    int curveId = 0;
    int targetAge = 42;
    bool ageAxis = false;
};

namespace FlockTargets {

std::optional<FlockTarget> get(const QSqlDatabase& db, int flockId);
void set(const QSqlDatabase& db, int flockId, const FlockTarget& target);
void clear(const QSqlDatabase& db, int flockId);

} // namespace FlockTargets
