#pragma once

#include "flocks/FlockDays.h"
#include "flocks/FlockGridModel.h"

#include <QHash>
#include <QStringList>

class FlockChart;

// What another part of the program adds to the flock window. Without one the window is exactly
// the flock window; with one, the addition may prepare the chart before it is drawn and update
// widgets of its own once a flock is shown.
class FlockWindowAddition
{
public:
    virtual ~FlockWindowAddition() = default;
    virtual void prepareChart(const FlockRow& flock, FlockChart& chart) = 0;
    virtual void flockShown(const FlockRow& flock) = 0;
    // The records of `flock` changed in the records grid: what is worked out of them is shown anew.
    virtual void recordsChanged(const FlockRow& flock) { flockShown(flock); }
    // Columns the flocks grid shows right of its own: their captions, and the cells of `flocks` by
    // _id, read each time the grid is.
    virtual QStringList flockColumns() { return {}; }
    virtual QHash<int, QList<FlockGridCell>> flockCells(const QList<FlockRow>& flocks)
    {
        Q_UNUSED(flocks);
        return {};
    }
};
