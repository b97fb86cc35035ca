#pragma once

#include "FlockComparison.h"
#include "core/WeightUnit.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <functional>

// The comparison of flocks as one picture: each flock's daily averages by day of age as a line of
// its own colour, the flocks' mean (FlockComparison::reference) as a dotted grey line, the first
// flock's reference curve as a dashed line, and a legend naming each flock with its house and
// check-in. Weights in the display unit. Drawing text needs a QGuiApplication.
class CompareChart
{
public:
    using Translate = std::function<QString(const QString&)>;
    static constexpr QSize DefaultSize{900, 420};
    static constexpr int Left = 60, Right = 20, Top = 30, Bottom = 40;

    CompareChart(Translate translate, const WeightUnit& unit, QSize size = DefaultSize);

    void draw(const FlockComparison& comparison);
    const QImage& image() const { return m_image; }
    // The colour of flock `index`.
    static QColor colour(qsizetype index);
    // The legend's lines, top down, as drawn.
    const QStringList& legend() const { return m_legend; }
    // The pixel of a day of age and a weight in grams of the last drawing.
    QPoint pixel(double age, double grams) const;

    static QColor targetColour();
    static QColor referenceColour();

private:
    QString tr(const QString& s) const;

    Translate m_translate;
    WeightUnit m_unit;
    QImage m_image;
    QStringList m_legend;
    double m_xmax = 1, m_ymax = 1;
};
