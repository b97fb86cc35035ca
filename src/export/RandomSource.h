#pragma once

#include <QtGlobal>
#include <random>

// The random numbers of the test-data generators. Seeded from the clock in the program; a fixed
// seed makes a run repeatable (tests, scale-cli --seed).
class RandomSource
{
public:
    explicit RandomSource(quint64 seed);
    static RandomSource fromClock();

    // A uniform integer from 0 to bound - 1; 0 when the bound is 0 or less.
    qint64 below(qint64 bound);
    // A uniform real in [0, 1).
    double real();
    // A normally distributed value (Box-Muller on two uniform reals).
    double gauss(double mean, double deviation);

private:
    std::mt19937_64 m_generator;
};
