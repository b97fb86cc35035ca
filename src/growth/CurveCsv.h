#pragma once

#include "GrowthCurve.h"

#include <QString>

// Reference curves as text: a header line, then "day;weight" or "day;weight;weight2" per line,
// weights in grams with a comma or a point as decimal separator.
namespace CurveCsv {

// The points of the text with missing days filled in. Any bad line refuses the whole text with a
// KorvaError that names the line number (counted from 1, header included); a weight more than 20 %
// below the line before is refused too, as birds do not lose a fifth of their weight in a day
// while "1.900" written for 1900 g reads as 1.9 g.
QList<CurvePoint> read(const QString& text);
QList<CurvePoint> readFile(const QString& path);

// Weights with the decimals they have.
QString write(const GrowthCurve& curve);
void writeFile(const GrowthCurve& curve, const QString& path);

} // namespace CurveCsv
