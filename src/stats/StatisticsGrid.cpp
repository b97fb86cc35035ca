/*
 * Turns one series' statistics into label and value texts and writes them into a StatisticsGrid in
 * one of two layouts. Labels pass through the context's translate function when one is set, and
 * the font size is lowered for some language and unit pairs. All texts are formatted with the
 * weight unit before any cell is written. Layout 0 puts label/value pairs in columns 0–1 and 3–4
 * over four rows; every other modus puts seven label/value rows in columns 0 and 1. setCell
 * ignores positions outside the grid, so a smaller grid simply receives fewer texts.
 */
#include "StatisticsGrid.h"

#include "core/WeightUnit.h"
#include "i18n/LanguageSelection.h"

void LoadgridIn(StatisticsGrid& grid, int Anzahl, int schriftgr, int modus, double min, double max,
                double stda, double vari, double uni, double durchschnitt,
                const StatisticsGridContext& context)
{
    const auto tr = [&](const QString& text) { return context.translate ? context.translate(text) : text; };
    grid.fontSize = schriftgr;
    // Russian takes two points less and German with pounds one point less; every other case keeps
    // schriftgr as given.
    if (context.LanguageIndex == Language::Russian)
        grid.fontSize = schriftgr - 2;
    else if (context.LanguageIndex == Language::German && context.WeightUnit == QStringLiteral("lbs"))
        grid.fontSize = schriftgr - 1;

    const QString unit = tr(context.WeightUnit);
    const bool grams = context.WeightUnit == QStringLiteral("g");
    const QString minText = Floatformatierung(min, context.WeightUnit) + unit;
    const QString maxText = Floatformatierung(max, context.WeightUnit) + unit;
    // With grams the average is given two decimals, with any other unit three, followed by the
    // unit, a blank and the diameter sign.
    const QString averageText =
        fixedText(durchschnitt, grams ? 2 : 3) + unit + QStringLiteral(" ") + QStringLiteral("ø");
    const QString countText = QString::number(Anzahl);
    const QString stdaText = fixedText(stda, 2) + unit;
    // With no birds the uniformity reads "0%" whatever uni holds.
    const QString uniText = Anzahl <= 0 ? QStringLiteral("0%") : fixedText(uni, 2) + QStringLiteral("%");

    if (modus == 0) {
        grid.setCell(0, 0, tr(QStringLiteral("Min")));
        grid.setCell(1, 0, minText);
        grid.setCell(3, 0, tr(QStringLiteral("Max")));
        grid.setCell(4, 0, maxText);
        grid.setCell(0, 1, tr(QStringLiteral("Durchschnitt")));
        grid.setCell(1, 1, averageText);
        grid.setCell(3, 1, tr(QStringLiteral("Anzahl")));
        grid.setCell(4, 1, countText);
        grid.setCell(0, 2, tr(QStringLiteral("Standardabweichung")));
        grid.setCell(1, 2, stdaText);
        grid.setCell(3, 2, tr(QStringLiteral("Variationskoeffizient")));
        // Layout 0 receives vari as a fraction and shows it times 100, so 0.0834 is shown as 8.34
        // with "%".
        grid.setCell(4, 2, fixedText(vari * 100, 2) + QStringLiteral("%"));
        grid.setCell(0, 3, tr(QStringLiteral("Uniformität")));
        grid.setCell(1, 3, uniText);
    } else {
        // The row order differs from layout 0: uniformity comes before deviation. The coefficient
        // is shown as given, without the factor 100.
        const QString rows[7][2] = {
            {tr(QStringLiteral("Min")), minText},
            {tr(QStringLiteral("Max")), maxText},
            {tr(QStringLiteral("Durchschnitt")), averageText},
            {tr(QStringLiteral("Anzahl")), countText},
            {tr(QStringLiteral("Uniformität")), uniText},
            {tr(QStringLiteral("Standardabweichung")), stdaText},
            {tr(QStringLiteral("Variationskoeffizient")), fixedText(vari, 2) + QStringLiteral("%")},
        };
        for (int r = 0; r < 7; ++r) {
            grid.setCell(0, r, rows[r][0]);
            grid.setCell(1, r, rows[r][1]);
        }
    }
}
