#pragma once

#include <QSize>

// Page units to printer pixels: the page is stretched onto the printable area, so the two factors
// may differ slightly.
struct PrintScale
{
    double FaktorX = 1;
    double FaktorY = 1;

    // `printable` is the printable area in printer pixels, after the orientation is set.
    static PrintScale forPrintable(const QSize& printable, bool landscape);
};
