#pragma once

#include <QDate>
#include <QSqlDatabase>

#include <functional>
#include <vector>

// One stored weighing as the daily statistics count it: `grams` for `birds` birds, each bird
// weighing exactly grams / birds (371 g for two birds is 185.5 g a bird, never 185 g).
struct BirdWeighing
{
    qint64 grams = 0;
    qint64 birds = 1;
};

// Where the per-bird weight grams / birds lies against the band of ±band % around the average
// totalGrams / totalBirds: -1 below it, 0 inside (edges included), 1 above it. Compared as whole
// numbers (100·g·B against (100 ∓ band)·G·b in 128 bits), so a weight exactly band % off the
// average counts as inside and no rounding of either quotient moves a bird across an edge. Birds
// and the average must be above 0.
int bandSide(qint64 grams, qint64 birds, qint64 totalGrams, qint64 totalBirds, int band);
inline bool withinBand(qint64 grams, qint64 birds, qint64 totalGrams, qint64 totalBirds, int band)
{
    return bandSide(grams, birds, totalGrams, totalBirds, band) == 0;
}

// Reads every weighing of a flock's series in one pass, day by day in date order, and hands each
// day that has weighings to `day` (the same weighings as that day's daily row: the flock's series
// stored on that day, weighings of no birds left out). The vector is reused between days.
void forEachWeighedDay(const QSqlDatabase& db, int flockId,
                       const std::function<void(const QDate&, const std::vector<BirdWeighing>&)>& day);

// The weighings of the flock's series stored on `day`, whatever their time (weighings of no birds
// left out): the weights of that day's daily row.
std::vector<BirdWeighing> weighingsOfDay(const QSqlDatabase& db, int flockId, const QDate& day);
