#pragma once

#include "core/WeightUnit.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

// The weight distribution of one series over one of nine fixed ranges. It works in histogram
// units: grams, or tenths of a pound when the unit is "lbs", so that classes stay whole numbers in
// both units. The unit is read at every count, so a unit change needs only a new count. Owned by
// the application for the whole run: the chart draws it, the report reads its arrows.
class Histogram
{
public:
    static constexpr int Counters = 501;
    static constexpr int Ranges = 9;

    struct Range
    {
        int lower; // grams
        int upper;
    };
    // Entry `index` (0..8) of the range list `tenkg`.
    static Range range(int index);
    // The neighbouring entries for the arrow panels; at the ends of the list the same entry.
    static int previousInterval(int index) { return index > 0 ? index - 1 : index; }
    static int nextInterval(int index) { return index < Ranges - 1 ? index + 1 : index; }

    explicit Histogram(const WeightUnit& unit);

    // The text of range entry `number` (0..8), e.g. "1000g-2000g"; in pounds the lower border is
    // rounded down and the upper one up, so the entry covers the whole range.
    QString checkBorderHisto(int number, const QString& unitText) const;
    // The entry texts of `tenkg` in index order; an entry equal to the one before is left out.
    QStringList filterauswahl3(const QString& unitText) const;
    // Makes entry `index` the range for the next count; an index outside the list changes nothing.
    void applyInterval(int index);
    int intervalIndex() const { return m_intervalIndex; }
    int lowerBorder() const { return m_lowerBorder; }
    int upperBorder() const { return m_upperBorder; }

    // Clears the counters and sets the working range from the borders x1, x2 (grams).
    void clearhisto(int x1, int x2);
    // Counts every bird of the series with _id `t` over the current borders. Query errors throw
    // KorvaError.
    void GetWeightHisto(const QSqlDatabase& db, int t);
    // Counts one weight in histogram units; weights beyond the counters go to counter 0.
    void histogramm(int value);
    // The largest shown class and the two arrows, from the last count.
    void evaluate();

    bool pounds() const { return m_unit.WeightUnit == QStringLiteral("lbs"); }
    // Divisor from histogram units to the display unit.
    int labelDivisor() const { return pounds() ? 10 : 1; }
    int lo() const { return m_lo; }
    int hi() const { return m_hi; }
    int w() const { return m_w; }
    int n() const { return m_n; }
    int counter(int k) const { return m_counters.at(k); }
    // Class i (1..n) of the chart; the classes start at the class boundary at or below `lo`.
    int shownCount(int i) const { return m_counters.at(m_lo / m_w + i); }
    QList<int> shownCounts() const;
    int largestCount() const { return m_largest; }
    // Smallest and largest bird weight of the last count; both 0 when it found no bird.
    int smallestWeight() const { return m_smallest; }
    int largestWeight() const { return m_largestWeight; }
    int birds() const { return m_birds; }
    bool leftArrow() const { return m_leftArrow; }
    bool rightArrow() const { return m_rightArrow; }

    // The weight under the mouse at x of a chart `width` pixels wide, in histogram units.
    int hoverValue(int x, int width) const;

private:
    const WeightUnit& m_unit;
    int m_lowerBorder = 1000;
    int m_upperBorder = 2000;
    int m_intervalIndex = 2;
    int m_lo = 0;
    int m_hi = 0;
    int m_w = 1;
    int m_n = 0;
    std::array<int, Counters> m_counters{};
    // Only the extremes of the bird weights matter (for the arrows), so a series of any size
    // counts whole without keeping its weights.
    int m_birds = 0;
    int m_smallest = 0;
    int m_largestWeight = 0;
    int m_largest = 0;
    bool m_leftArrow = false;
    bool m_rightArrow = false;
};
