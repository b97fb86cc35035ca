#pragma once

#include "GeneratedSeries.h"

#include <QList>
#include <QString>
#include <optional>

class RandomSource;
class Tdm;

struct GaussParameters
{
    int series = 0;  // daily series, the last one dated yesterday
    int weights = 0; // weighings per series
    quint32 house = 0;
    QString serial;
    int mean = 0; // mean weight of the first day in grams
    QString kind; // "M" broilers, "L" laying hens, anything else: no growth
};

// "Gaustest": the history of a flock, one series a day with normally distributed weights that
// grow from day to day by a daily rate that itself rises: by 0.1 % a day for broilers until the
// average reaches 10 kg, by 0.001 % for laying hens until 2 kg; then the rate starts again at 1.
class GaussTestData
{
public:
    GaussTestData(Tdm& dm, RandomSource& random);

    // The six prompts; nothing when one is cancelled or refused.
    std::optional<GaussParameters> ask() const;
    // Stores the series, each with its weighings in one transaction. A series the store refuses
    // is reported by the data module and the generation goes on.
    QList<GeneratedSeries> generate(const GaussParameters& p, const QDateTime& now) const;
    // The debug button: the prompts, then the series.
    QList<GeneratedSeries> btngaustestdataClick(const QDateTime& now) const;

private:
    Tdm& m_dm;
    RandomSource& m_random;
};
