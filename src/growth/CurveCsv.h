#pragma once

#include "GrowthCurve.h"

#include <QString>

// Reference curves as text: a header line, then "day;weight" or "day;weight;weight2" per line,
// weights in grams with a comma or a point as decimal separator.
namespace CurveCsv {

// The points of the text with missing days filled in. Any bad line refuses the whole text with a
// KorvaError that names the line number (counted from 1, header included).
QList<CurvePoint> read(const QString& text);
QList<CurvePoint> readFile(const QString& path);

QString write(const GrowthCurve& curve);
void writeFile(const GrowthCurve& curve, const QString& path);

} // namespace CurveCsv
