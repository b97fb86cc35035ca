/*
 * Counts a series' bird weights into classes of equal width over one of nine fixed ranges.
 * applyInterval picks the range in grams. GetWeightHisto then rebuilds lo, hi, the class width w
 * and the class count n from it through clearhisto, and feeds each bird to histogramm. evaluate
 * must follow a count: it sets the tallest class, and sets the arrows from the weight extremes the
 * count kept.
 */
#include "Histogram.h"

#include "data/SqlRunner.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {

// Borders in grams, in the order of the range list; neighbouring ranges overlap.
constexpr Histogram::Range ranges[Histogram::Ranges] = {
    {0, 1000},    {500, 1500},    {1000, 2000},   {1000, 3000},   {2000, 6000},
    {3000, 9000}, {10000, 20000}, {15000, 30000}, {15000, 40000},
};

} // namespace

Histogram::Range Histogram::range(int index)
{
    return ranges[index];
}

Histogram::Histogram(const WeightUnit& unit) : m_unit(unit)
{
    clearhisto(m_lowerBorder, m_upperBorder);
}

QString Histogram::checkBorderHisto(int number, const QString& unitText) const
{
    const Range r = range(number);
    int lower = r.lower;
    int upper = r.upper;
    if (pounds()) {
        lower = int(std::floor(r.lower * m_unit.UnitFactor));
        upper = int(std::ceil(r.upper * m_unit.UnitFactor));
    }
    return QString::number(lower) + unitText + QStringLiteral("-") + QString::number(upper) + unitText;
}

QStringList Histogram::filterauswahl3(const QString& unitText) const
{
    QStringList entries;
    for (int i = 0; i < Ranges; ++i) {
        const QString text = checkBorderHisto(i, unitText);
        if (entries.isEmpty() || entries.last() != text)
            entries << text;
    }
    return entries;
}

void Histogram::applyInterval(int index)
{
    if (index < 0 || index >= Ranges)
        return;
    m_lowerBorder = ranges[index].lower;
    m_upperBorder = ranges[index].upper;
    m_intervalIndex = index;
}

void Histogram::clearhisto(int x1, int x2)
{
    m_counters.fill(0);
    const double f = m_unit.UnitFactor;
    if (pounds()) {
        // Whole pounds as borders, counted in tenths.
        m_lo = int(std::floor(x1 * f)) * 10;
        m_hi = int(std::ceil(x2 * f)) * 10;
        // Twenty classes, each at least one tenth wide: with a factor of 0.0022, 1000..2000 g
        // gives lo 20, hi 50, w max(1, 1) = 1 and n 30.
        m_w = std::max((m_hi - m_lo) / 20, 1);
    } else {
        m_lo = int(x1 * f);
        m_hi = int(x2 * f);
        // With a factor of 1, 1000..2000 g gives lo 1000, hi 2000, w 50 and n 20.
        m_w = (m_hi - m_lo) / 20;
    }
    m_n = (m_hi - m_lo) / m_w;
    m_largest = 0;
}

void Histogram::GetWeightHisto(const QSqlDatabase& db, int t)
{
    clearhisto(m_lowerBorder, m_upperBorder);
    m_birds = 0;
    m_smallest = m_largestWeight = 0;
    QSqlQuery q = runSql(
        db,
        {QStringLiteral("SELECT m.testseries_id, m.value/m.mt as value, m.mt as multi from measurements m"),
         QStringLiteral("where m.testseries_id = :t")},
        {{QStringLiteral(":t"), t}});
    while (q.next()) {
        const int v = int(q.value(1).toInt() * m_unit.UnitFactor * labelDivisor());
        const int multi = q.value(2).toInt();
        for (int bird = 0; bird < multi; ++bird)
            histogramm(v);
        if (multi < 1)
            continue;
        m_smallest = m_birds == 0 ? v : std::min(m_smallest, v);
        m_largestWeight = m_birds == 0 ? v : std::max(m_largestWeight, v);
        m_birds += multi;
    }
}

void Histogram::histogramm(int value)
{
    // Counter k takes the values from (k - 1)·w to k·w - 1. With w 50, 1020 goes to counter 21,
    // which shownCount(1) reads when lo is 1000.
    int index = value / m_w + 1;
    if (index < 0 || index >= Counters)
        index = 0;
    ++m_counters[index];
}

void Histogram::evaluate()
{
    m_largest = 0;
    for (int i = 1; i <= m_n; ++i)
        m_largest = std::max(m_largest, shownCount(i));
    // A bird at or beyond a border means the range cuts off part of the series.
    m_leftArrow = m_birds > 0 && m_smallest <= m_lo;
    m_rightArrow = m_birds > 0 && m_largestWeight >= m_hi;
}

QList<int> Histogram::shownCounts() const
{
    QList<int> counts;
    for (int i = 1; i <= m_n; ++i)
        counts << shownCount(i);
    return counts;
}

int Histogram::hoverValue(int x, int width) const
{
    // Linear from pixel 0 at lo to `width` at hi: with lo 1000, hi 2000 and width 644, x 322 gives
    // 1500.
    return int(double(x) * (m_hi - m_lo) / width + m_lo);
}
