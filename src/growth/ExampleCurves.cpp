/*
 * Builds the shipped example curves by sampling Gompertz models at each whole day, rounded to
 * grams. The note records the parameters, and CurveStore::ensureExamples compares it to spot
 * outdated stored examples.
 */
#include "ExampleCurves.h"

#include <cmath>

double Gompertz::at(double t) const
{
    // At t = ti the inner term is exp(0) = 1, so the weight is A/e; for the broiler that is 4790/e
    // ≈ 1762 g.
    return A * std::exp(-std::exp(-b * (t - ti)));
}

namespace ExampleCurves {

namespace {

GrowthCurve curveOf(const QString& name, const Gompertz& g, int lastDay, const QString& fittedTo = {})
{
    GrowthCurve curve;
    curve.name = name;
    // The note changes with any parameter or fitted weight, which lets a stored example be told
    // apart from the current one.
    curve.note = QStringLiteral("%1 (A=%2 g, b=%3/day, ti=%4 days)%5, not a breed standard")
                     .arg(NotePrefix)
                     .arg(g.A)
                     .arg(g.b)
                     .arg(g.ti)
                     .arg(fittedTo);
    for (int day = 0; day <= lastDay; ++day)
        curve.points << CurvePoint{day, std::round(g.at(day)), std::nullopt};
    return curve;
}

} // namespace

GrowthCurve broilerCurve()
{
    QStringList days, weights;
    for (const auto& [day, weight] : broilerObjectives) {
        days << QString::number(day);
        weights << QString::number(weight);
    }
    return curveOf(QStringLiteral("Beispiel Broiler"), broiler, 56,
                   QStringLiteral(" fitted to %1 g at days %2").arg(weights.join(u'/'), days.join(u'/')));
}

GrowthCurve pulletCurve()
{
    return curveOf(QStringLiteral("Beispiel Junghenne"), pullet, 140);
}

QList<GrowthCurve> all()
{
    return {broilerCurve(), pulletCurve()};
}

} // namespace ExampleCurves
