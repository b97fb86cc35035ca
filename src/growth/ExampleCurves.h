#pragma once

#include "GrowthCurve.h"

// The reference curves the program ships. They are examples computed from a Gompertz growth
// model, W(t) = A · exp(−exp(−b · (t − ti))), with A the asymptotic weight in grams, b the rate
// per day and ti the age in days of the inflection point. They are no breed's official standard:
// a farm replaces them with the breeder's table of its own birds.
//
// Broiler:        A = 6000 g, b = 0.0457 /day, ti = 35.0 days, days 0–56
//                 (about 42 g at hatch, 900 g at day 21, 2900 g at day 42).
// Layer pullet:   A = 1900 g, b = 0.0224 /day, ti = 61.5 days, days 0–140
//                 (about 36 g at hatch, 400 g at week 6, 1500 g at week 18).
struct Gompertz
{
    double A;
    double b;
    double ti;
    double at(double t) const;
};

namespace ExampleCurves {

inline constexpr Gompertz broiler{6000, 0.0457, 35.0};
inline constexpr Gompertz pullet{1900, 0.0224, 61.5};

GrowthCurve broilerCurve();
GrowthCurve pulletCurve();
QList<GrowthCurve> all();

} // namespace ExampleCurves
