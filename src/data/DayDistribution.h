#pragma once

#include "FlockWeighings.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSqlDatabase>

#include <optional>
#include <vector>

// The weights of one daily row as the growth views count them, kept beside the row in the table
// "statistic_distribution" (one row per row of "statistic", keyed by its _id):
//
//   statistic_id  the daily row's _id
//   grams         the exact sum of the day's weighings in grams
//   birds         the exact number of birds weighed that day
//   weights       the distinct per-bird weights in ascending order, each exact as a fraction in
//                 lowest terms (371 g for 2 birds is 371/2, 1000 g for 3 birds 1000/3, a bird alone
//                 its grams/1), with the number of birds weighed at it: a BLOB of 12-byte entries,
//                 a signed 32-bit numerator (grams), a 32-bit denominator (birds, above 0) and a
//                 32-bit bird count, all little-endian
//
// A day whose weights do not fit that layout gets birds -1 and no weights; readers then count the
// flock's weighings themselves. Deleting a daily row deletes its distribution (a trigger on "statistic"), so
// the two never disagree.
struct DayDistribution
{
    struct Step
    {
        qint32 grams = 0; // the per-bird weight is grams / per, exactly
        qint32 per = 1;
        qint32 birds = 0; // birds weighed at that weight
    };
    qint64 grams = 0;
    qint64 birds = 0;
    std::vector<Step> steps; // ascending by weight, each weight once

    // Nothing when a per-bird weight's numerator or denominator or a bird count does not fit 32 bits.
    static std::optional<DayDistribution> of(const std::vector<BirdWeighing>& weighings);
    QByteArray encoded() const;
    // Nothing when the bytes are not whole entries in ascending order.
    static std::optional<DayDistribution> decoded(qint64 grams, qint64 birds, const char* data, qint64 size);

    // The share in per cent of the birds whose per-bird weight lies within ±band % of the day's
    // average (grams / birds), edges included and compared exactly, to two decimals; 0 for an
    // average of at most 1.
    double uniformity(int band) const;
};

// Stores the distribution of the daily row `statisticId` from the weighings it was computed from.
void storeDistribution(const QSqlDatabase& db, qint64 statisticId,
                       const std::vector<BirdWeighing>& weighings);

// Computes the distribution of every daily row of a flock that lacks one, flock by flock in one
// pass over its weighings.
void fillMissingDistributions(const QSqlDatabase& db);

// The uniformity at ±band % of every daily row of the flock, read from the stored distributions
// in one query; nothing when a row of the flock has no distribution.
std::optional<QHash<QDate, double>> storedUniformityByDay(const QSqlDatabase& db, int flockId, int band);
