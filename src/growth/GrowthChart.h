#pragma once

#include "FlockGrowth.h"
#include "flocks/FlockChart.h"

#include <QColor>

// The flock chart of a flock that follows a reference curve: the time axis in days of age when the
// flock asks for it, the curve as a line under the points and a legend naming what is drawn. A
// flock without a curve leaves the chart as it is. The flock window and scale-cli draw through it.
namespace GrowthChart {

inline const QColor targetColour{0x00, 0x66, 0xCC};

// What the legend and the window add to a curve's name for the column the flock follows: nothing
// for the first, " (Spalte 2)" or " (gemischt)", translated.
QString columnText(const FlockTarget& target, const std::function<QString(const QString&)>& tr);

void prepare(FlockChart& chart, const FlockGrowth& growth, double unitFactor,
             const FlockChart::Translate& translate);

} // namespace GrowthChart
