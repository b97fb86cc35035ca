#pragma once

#include "ScaleState.h"

#include <QDate>

namespace ScaleSim {

// A scale as a dealer would show it: five mornings of broiler weighings in two houses whose flocks
// are three and two weeks old, ending on the given UTC day. House 1's series hold weighings of two
// or three birds now and then, house 2's one bird each. One series is a night check that runs past
// midnight UTC, so its weights carry two date blocks. The same seed gives the same birds.
class DemoFlock
{
public:
    static ScaleState generate(quint32 seed, QDate lastDay);

    // Mean broiler weight in grams at an age in days: about 40 g at hatch and 2.5 kg at day 35.
    static double growthCurve(double ageDays);
};

} // namespace ScaleSim
