/*
 * Turns a flock's growth days into CSV text and writes it to a file through AtomicFile. write
 * picks the field delimiter from the locale's decimal separator so numbers never split, converts
 * weights with the unit's factor, and leaves a field empty where a value is missing.
 */
#include "FlockDaysCsv.h"

#include "core/AtomicFile.h"
#include "data/SqlRunner.h"

namespace FlockDaysCsv {

QString write(const QList<GrowthDay>& days, const QLocale& locale, const WeightUnit& unit)
{
    const QString decimal = locale.decimalPoint();
    // With a comma as decimal separator a comma delimiter would split every number, so such
    // locales get ";".
    const QChar delimiter = decimal == QStringLiteral(",") ? u';' : u',';
    // Grams keep one decimal; any other unit keeps three.
    const int weightDecimals = unit.isGrams() ? 1 : 3;
    const auto number = [&](std::optional<double> v, int decimals) {
        // QString::number always writes ".", which is swapped for the locale's separator.
        return v ? QString::number(*v, 'f', decimals).replace(u'.', decimal) : QString();
    };
    const auto weight = [&](std::optional<double> v) {
        return number(v ? std::optional<double>(*v * unit.UnitFactor) : std::nullopt, weightDecimals);
    };
    const QString u = unit.WeightUnit;
    QStringList header{QStringLiteral("date"),
                       QStringLiteral("age"),
                       QStringLiteral("avg[%1]").arg(u),
                       QStringLiteral("gain[%1/day]").arg(u),
                       QStringLiteral("cv[%]"),
                       QStringLiteral("uniformity[%]"),
                       QStringLiteral("target[%1]").arg(u),
                       QStringLiteral("percent")};
    QString text = header.join(delimiter) + u'\n';
    for (const GrowthDay& d : days) {
        // Average, CV and uniformity are written only for weighed rows; gain, target and per cent
        // are written whenever they hold a value.
        const bool weighed = d.day.count > 0;
        QStringList fields{sqlDate(d.day.date),
                           d.age ? QString::number(*d.age) : QString(),
                           weighed ? weight(d.day.avg) : QString(),
                           weight(d.gain),
                           weighed ? number(d.day.cv, 2) : QString(),
                           weighed ? number(d.uniformity, 2) : QString(),
                           weight(d.target),
                           number(d.percent, 1)};
        text += fields.join(delimiter) + u'\n';
    }
    return text;
}

void writeFile(const QString& path, const QList<GrowthDay>& days, const QLocale& locale,
               const WeightUnit& unit)
{
    // The whole text goes to the file as UTF-8 in one call.
    AtomicFile::write(path, write(days, locale, unit).toUtf8());
}

} // namespace FlockDaysCsv
