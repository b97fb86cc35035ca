#pragma once

#include "GrowthDays.h"
#include "core/WeightUnit.h"

#include <QLocale>
#include <QString>

// The flock's days as CSV: a header line, then date, age, average, gain, CV, uniformity, target
// and per cent of target per row; weights in the display unit, numbers with the locale's decimal
// separator, fields separated by ";" where that separator is a comma and by "," otherwise.
namespace FlockDaysCsv {

QString write(const QList<GrowthDay>& days, const QLocale& locale, const WeightUnit& unit);
void writeFile(const QString& path, const QList<GrowthDay>& days, const QLocale& locale,
               const WeightUnit& unit);

} // namespace FlockDaysCsv
