#pragma once

#include "stats/SelectionState.h"

#include <QDateTime>
#include <QImage>

// What the weighing report reads from the main window, taken when the print button is pressed:
// the selected series with its statistics, unit, language and branding, the chart as it is shown
// and the arrows it drew. The report works on this copy, so nothing it does reaches the window.
struct ReportInputs
{
    int seriesId = 0; // _id of the selected series
    SelectionState selection;
    QDateTime printTime = QDateTime::currentDateTime();
    QImage histogram;        // picture 3, the chart `I_Histo`
    QImage arrowStrip;       // picture 8, the strip `I_arrow`
    bool leftArrow = false;  // the chart shows its left arrow: weights at or below the range
    bool rightArrow = false; // and its right arrow: weights at or above it
};
