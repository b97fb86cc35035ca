#pragma once

#include "stats/SelectionState.h"

#include <QDateTime>

// What the weighing report reads from the main window, taken when the print button is pressed:
// the selected series with its statistics, unit, language and branding, and the arrows the chart
// drew. The report works on this copy, so nothing it does reaches the window. The chart picture is
// not copied: pages read it from the picture pool's source when they are drawn.
struct ReportInputs
{
    int seriesId = 0; // _id of the selected series
    SelectionState selection;
    QDateTime printTime = QDateTime::currentDateTime();
    bool leftArrow = false;  // the chart shows its left arrow: weights at or below the range
    bool rightArrow = false; // and its right arrow: weights at or above it
};
