/*
 * Stores and reads a flock's reference-curve choice in the flock_targets table, one row looked up
 * by flock_id. get returns none when the flock has no row, set writes all four fields at once and
 * clear removes the row.
 */
#include "FlockTargets.h"

#include "data/SqlRunner.h"

#include <algorithm>

namespace FlockTargets {

std::optional<FlockTarget> get(const QSqlDatabase& db, int flockId)
{
    QSqlQuery q =
        runSql(db,
               {QStringLiteral("SELECT curve_id, target_age, age_axis, weight_column FROM flock_targets"),
                QStringLiteral("WHERE flock_id = :f")},
               {{QStringLiteral(":f"), flockId}});
    // Only the first matching row is read.
    if (!q.next())
        return std::nullopt;
    // The age axis is stored as 0/1. A weight column outside 1…Mixed is clamped, so a stored 0
    // reads as 1 and 7 reads as Mixed (3).
    return FlockTarget{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt() != 0,
                       std::clamp(q.value(3).toInt(), 1, FlockTarget::Mixed)};
}

void set(const QSqlDatabase& db, int flockId, const FlockTarget& target)
{
    // INSERT OR REPLACE lets a second set for the same flock overwrite the earlier row where the
    // table keys on flock_id.
    runSql(db,
           {QStringLiteral("INSERT OR REPLACE INTO flock_targets (flock_id, curve_id, target_age, age_axis, "
                           "weight_column)"),
            QStringLiteral("VALUES (:f, :c, :a, :x, :w)")},
           {{QStringLiteral(":f"), flockId},
            {QStringLiteral(":c"), target.curveId},
            {QStringLiteral(":a"), target.targetAge},
            {QStringLiteral(":x"), target.ageAxis ? 1 : 0},
            {QStringLiteral(":w"), target.weightColumn}});
}

void clear(const QSqlDatabase& db, int flockId)
{
    runSql(db, {QStringLiteral("DELETE FROM flock_targets WHERE flock_id = :f")},
           {{QStringLiteral(":f"), flockId}});
}

} // namespace FlockTargets
