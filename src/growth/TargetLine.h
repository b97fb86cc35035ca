#pragma once

#include "GrowthCurve.h"

#include <QDate>
#include <QList>
#include <QPointF>

class FlockChart;

// The reference curve as a line on the flock chart, in chart values (time axis, display unit).
// Daily charts take the curve at each day's age; a weekly point is the mean of its week's days, so
// the line there is the mean of the targets of the seven days up to it.
QList<QPointF> targetLinePoints(const FlockChart& chart, const GrowthCurve& curve, const QDate& hatch,
                                double unitFactor, int column = 0);
