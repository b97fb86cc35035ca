#pragma once

#include "GeneratedSeries.h"

#include <QString>
#include <optional>

class RandomSource;
class Tdm;

// "Eingabe": a series from entered parameters, weights start + spread * u with u uniform from 0
// to start div 10 - 1.
struct EnteredSeries
{
    int count = 0;
    int testseries_id = 0;
    quint32 house = 0;
    QString serial;
    int start = 0;
    int spread = 0;
    int mt = 1;
};

// "Random": series 1 of a random house and scale, weights start plus the sum of six integers
// uniform from 0 to start div 10 - 1 (a bell above the start). Without a start the series stays
// without weights.
struct RandomSeries
{
    int count = 0;
    std::optional<int> start;
};

// "TestData": one made-up series, each with its weighings stored in one transaction.
class TestData
{
public:
    TestData(Tdm& dm, RandomSource& random);

    // The debug button: "Random oder eingabe?" and the prompts of the chosen way; nothing when the
    // question is closed or a prompt is cancelled or refused.
    std::optional<GeneratedSeries> btntestdataClick(const QDateTime& now) const;

    std::optional<EnteredSeries> askEntered() const;
    std::optional<RandomSeries> askRandom() const;
    GeneratedSeries store(const EnteredSeries& s, const QDateTime& now) const;
    GeneratedSeries store(const RandomSeries& s, const QDateTime& now) const;

private:
    Tdm& m_dm;
    RandomSource& m_random;
};
