#pragma once

#include "GrowthCurve.h"

#include <utility>

// The reference curves the program ships. They are examples computed from a Gompertz growth
// model, W(t) = A · exp(−exp(−b · (t − ti))), with A the asymptotic weight in grams, b the rate
// per day and ti the age in days of the inflection point. They are no breed's official standard:
// a farm replaces them with the breeder's table of its own birds.
//
// Broiler:        A = 4790 g, b = 0.0529 /day, ti = 29.3 days, days 0–56, fitted to a modern
//                 broiler's typical weights at days 0/7/14/21/28/35/42 of 42, 190, 500, 990, 1620,
//                 2300 and 2950 g, from which it strays at most 2.6 %
//                 (43, 185, 507, 1015, 1641, 2286, 2874 g).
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

// How the note of every shipped example begins: a stored curve with such a note is an example the
// farm has not replaced, and follows the program's newer fit.
inline const QString NotePrefix = QStringLiteral("Example from a Gompertz model");

inline constexpr Gompertz broiler{4790, 0.0529, 29.3};
inline constexpr Gompertz pullet{1900, 0.0224, 61.5};

// The weights the broiler example was fitted to, by day of age.
inline constexpr std::pair<int, double> broilerObjectives[] = {{0, 42},    {7, 190},   {14, 500}, {21, 990},
                                                               {28, 1620}, {35, 2300}, {42, 2950}};

GrowthCurve broilerCurve();
GrowthCurve pulletCurve();
QList<GrowthCurve> all();

} // namespace ExampleCurves
