#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

// Which flock a stored series belongs to: the flock of its house whose period (check-in to
// check-out, both days inclusive; open flocks without end) holds the day the series was weighed.
// Both functions keep the flock's daily row of that day in step with its series, so a series
// counts in the flock's figures from the moment it is stored or moved. They run inside the
// caller's transaction; database errors throw KorvaError.

// Links the series to the flock of its day, if its house has one then, and computes that day of
// the flock again. Returns the flock's _id, or 0 when the series belongs to no flock.
int joinFlockOfItsDay(const QSqlDatabase& db, qint64 seriesId);

// Puts the series under house `house`: it leaves its flock's day (the day is computed again, or
// loses its row when no weights are left) and joins the flock of the new house by its day.
// Returns the new flock's _id or 0. Throws KorvaError when there is no series `seriesId`.
int moveSeriesToHouse(const QSqlDatabase& db, qint64 seriesId, quint32 house);
