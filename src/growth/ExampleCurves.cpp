#include "ExampleCurves.h"

#include <cmath>

double Gompertz::at(double t) const
{
    return A * std::exp(-std::exp(-b * (t - ti)));
}

namespace ExampleCurves {

namespace {

GrowthCurve curveOf(const QString& name, const Gompertz& g, int lastDay)
{
    GrowthCurve curve;
    curve.name = name;
    curve.note =
        QStringLiteral("Example from a Gompertz model (A=%1 g, b=%2/day, ti=%3 days), not a breed standard")
            .arg(g.A)
            .arg(g.b)
            .arg(g.ti);
    for (int day = 0; day <= lastDay; ++day)
        curve.points << CurvePoint{day, std::round(g.at(day)), std::nullopt};
    return curve;
}

} // namespace

GrowthCurve broilerCurve()
{
    return curveOf(QStringLiteral("Beispiel Broiler"), broiler, 56);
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
