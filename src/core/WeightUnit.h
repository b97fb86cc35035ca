#pragma once

#include <QString>

class Settings;

// The display unit of weights. Stored weights are grams; everything shown is grams times
// `UnitFactor`. The check marks mirror the two menu entries "Gramm" and "lbs".
struct WeightUnit
{
    static constexpr double PoundsPerGram = 0.00220462;

    QString WeightUnit = QStringLiteral("g");
    double UnitFactor = 1.0;
    bool grammChecked = true;
    bool lbsChecked = false;

    bool isGrams() const { return WeightUnit == QStringLiteral("g"); }

    // Sets unit, factor and check marks from the unit setting. An unknown unit keeps the factor 1
    // and leaves the check marks as they are.
    void einheitladen(const Settings& settings);

    // Stores a new unit when it differs from the checked one; returns whether settings.ini was
    // written. Reloads the unit afterwards in any case.
    bool einheitspeichern(const QString& unitget, Settings& settings);
};

// The number text of a weight: no decimals in grams (also the Cyrillic "г"), three otherwise; the
// system's decimal separator, no digit grouping.
QString Floatformatierung(double wert, const QString& weightUnit);

// Fixed-point text with `decimals` places, the system's decimal separator and no digit grouping.
QString fixedText(double value, int decimals);
