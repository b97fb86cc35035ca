/*
 * Loads the display unit from the settings into a WeightUnit, writes a change of unit back and
 * reloads it, and turns weights into locale number text.
 */
#include "WeightUnit.h"

#include "Settings.h"

#include <QLocale>

void WeightUnit::einheitladen(const Settings& settings)
{
    // With "lbs" the factor is 0.00220462, so 1000 g shows as 2.20462 and prints as "2.205" with
    // three decimals.
    WeightUnit = settings.unit();
    if (WeightUnit == QStringLiteral("g")) {
        UnitFactor = 1.0;
        grammChecked = true;
        lbsChecked = false;
    } else if (WeightUnit == QStringLiteral("lbs")) {
        UnitFactor = PoundsPerGram;
        grammChecked = false;
        lbsChecked = true;
    } else {
        UnitFactor = 1.0;
    }
}

bool WeightUnit::einheitspeichern(const QString& unitget, Settings& settings)
{
    bool written = false;
    // The check mark guards the write: asking for the unit that is already checked writes nothing
    // and returns false.
    if (unitget == QStringLiteral("g") && lbsChecked) {
        grammChecked = true;
        lbsChecked = false;
        written = settings.setUnit(QStringLiteral("g"));
    } else if (unitget == QStringLiteral("lbs") && grammChecked) {
        grammChecked = false;
        lbsChecked = true;
        written = settings.setUnit(QStringLiteral("lbs"));
    }
    einheitladen(settings);
    return written;
}

QString fixedText(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString Floatformatierung(double wert, const QString& weightUnit)
{
    // The unit text decides, not the factor, so a Cyrillic gram label also gets whole numbers.
    const bool grams = weightUnit == QStringLiteral("g") || weightUnit == QString(QChar(0x0433));
    return fixedText(wert, grams ? 0 : 3);
}
