#include "RandomSource.h"

#include <QDateTime>
#include <cmath>
#include <numbers>

RandomSource::RandomSource(quint64 seed) : m_generator(seed) {}

RandomSource RandomSource::fromClock()
{
    return RandomSource(quint64(QDateTime::currentMSecsSinceEpoch()));
}

qint64 RandomSource::below(qint64 bound)
{
    if (bound <= 0)
        return 0;
    return std::uniform_int_distribution<qint64>(0, bound - 1)(m_generator);
}

double RandomSource::real()
{
    // The upper 53 bits fill a double's mantissa exactly.
    return double(m_generator() >> 11) * 0x1.0p-53;
}

double RandomSource::gauss(double mean, double deviation)
{
    // 1 - u lies in (0, 1], so the logarithm is finite.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - real()));
    return mean + deviation * radius * std::cos(2.0 * std::numbers::pi * real());
}
