#pragma once

#include <QDate>
#include <QSqlDatabase>

#include <functional>
#include <vector>

// One stored weighing as the daily statistics count it: `grams` for `birds` birds.
struct BirdWeighing
{
    qint64 grams = 0;
    qint64 birds = 1;
};

// Reads every weighing of a flock's series in one pass, day by day in date order, and hands each
// day that has weighings to `day` (the same weighings as that day's daily row: the flock's series
// stored on that day, weighings of no birds left out). The vector is reused between days.
void forEachWeighedDay(const QSqlDatabase& db, int flockId,
                       const std::function<void(const QDate&, const std::vector<BirdWeighing>&)>& day);

// The weighings of the flock's series stored on `day`, whatever their time (weighings of no birds
// left out): the weights of that day's daily row.
std::vector<BirdWeighing> weighingsOfDay(const QSqlDatabase& db, int flockId, const QDate& day);
