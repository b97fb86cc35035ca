#include "DemoFlock.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace ScaleSim {

namespace {

constexpr qint8 Zone = 2;
constexpr int Days = 5;
constexpr double Variation = 0.10;

struct House
{
    quint32 number;
    qint64 hatched; // UTC
    QTime morning;  // local time the farmer usually starts weighing
    // The scale's platform takes one bird at a time; elsewhere two or three birds now and then step
    // on together, and such a series has no spread or uniformity to show.
    bool oneBird;
};

class Birds
{
public:
    explicit Birds(quint32 seed) : m_random(seed) {}

    int between(int low, int high) { return m_random.bounded(low, high + 1); }

    // Box–Muller keeps the draws the same on every platform, unlike the standard distributions.
    double normal()
    {
        const double u = 1.0 - m_random.generateDouble();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * m_random.generateDouble());
    }

    ScaleSeries::Weighing weigh(qint64 utc, double ageDays, bool oneBird)
    {
        const int roll = between(1, 100);
        const quint8 animals = oneBird ? 1 : roll <= 4 ? 2 : roll == 5 ? 3 : 1;
        double grams = 0;
        for (int i = 0; i < animals; ++i)
            grams += std::max(10.0, DemoFlock::growthCurve(ageDays) * (1.0 + Variation * normal()));
        return {utc, quint16(std::min(65535.0, std::round(grams))), animals};
    }

private:
    QRandomGenerator m_random;
};

qint64 utc(QDate day, QTime time)
{
    return QDateTime(day, time, Qt::UTC).toSecsSinceEpoch();
}

qint64 localTime(QDate day, QTime time)
{
    return utc(day, time) - Zone * 3600;
}

ScaleSeries weighingSeries(Birds& birds, const House& house, qint64 start, int count)
{
    ScaleSeries series;
    series.start = start;
    series.zone = Zone;
    series.house = house.number;
    qint64 time = start;
    for (int i = 0; i < count; ++i) {
        series.weighings.append(birds.weigh(time, double(time - house.hatched) / 86400, house.oneBird));
        time += birds.between(8, 40);
    }
    return series;
}

} // namespace

double DemoFlock::growthCurve(double ageDays)
{
    return 40.0 + 2460.0 * std::pow(std::max(0.0, ageDays) / 35.0, 1.6);
}

ScaleState DemoFlock::generate(quint32 seed, QDate lastDay)
{
    Birds birds(seed);
    const QDate firstDay = lastDay.addDays(1 - Days);
    // House 2 is weighed after house 1, so the newest series, the one a newcomer looks at first,
    // shows its spread and uniformity.
    const House houses[] = {{1, localTime(firstDay.addDays(-21), QTime(0, 0)), QTime(6, 0), false},
                            {2, localTime(firstDay.addDays(-14), QTime(0, 0)), QTime(7, 30), true}};
    ScaleState state;
    state.serial = QStringLiteral("SN24017");
    state.zone = Zone;
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        for (const House& house : houses) {
            const qint64 start = localTime(day, house.morning) + birds.between(-20 * 60, 40 * 60);
            state.series.append(weighingSeries(birds, house, start, birds.between(100, 400)));
        }
    }
    // The night check in house 2 starts 20 minutes before midnight UTC; at 8 s or more per bird its
    // 200 weighings or more last well past it.
    state.series.append(
        weighingSeries(birds, houses[1], utc(lastDay.addDays(-2), QTime(23, 40)), birds.between(200, 300)));

    std::sort(state.series.begin(), state.series.end(),
              [](const ScaleSeries& a, const ScaleSeries& b) { return a.start < b.start; });
    quint16 id = 101;
    for (ScaleSeries& series : state.series)
        series.id = id++;
    return state;
}

} // namespace ScaleSim
