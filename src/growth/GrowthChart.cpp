/*
 * Prepares a FlockChart for a flock that follows a curve: optional age axis, the target line as a
 * backdrop and a legend as an overlay. Both drawings are stored as callbacks, so they capture
 * everything they need by value and no longer depend on `growth`.
 */
#include "GrowthChart.h"

#include "TargetLine.h"

namespace GrowthChart {

// Only the exact values Mixed and 2 add text; 1, or any other value, leaves the name as it is.
QString columnText(const FlockTarget& target, const std::function<QString(const QString&)>& tr)
{
    if (target.weightColumn == FlockTarget::Mixed)
        return QStringLiteral(" (") + tr(QStringLiteral("gemischt")) + u')';
    if (target.weightColumn == 2)
        return QStringLiteral(" (") + tr(QStringLiteral("Spalte")) + QStringLiteral(" 2)");
    return {};
}

void prepare(FlockChart& chart, const FlockGrowth& growth, double unitFactor,
             const FlockChart::Translate& translate)
{
    // Without both a curve and a target the chart is left untouched, so no backdrop or overlay is
    // set.
    if (!growth.curve || !growth.target)
        return;
    const FlockRow& flock = growth.flock;
    // The axis offset is the age of the first row's date, e.g. hatch on the 1st and first row on
    // the 8th gives 7. It needs a valid hatch date and at least one row.
    if (growth.target->ageAxis && flock.hatchdate.isValid() && !growth.days.isEmpty())
        chart.setAgeAxis(int(flock.hatchdate.daysTo(growth.days.first().day.date)));
    const GrowthCurve curve = *growth.curve;
    const QDate hatch = flock.hatchdate;
    const int column = growth.target->curveColumn();
    chart.setBackdrop([curve, hatch, unitFactor, column](FlockChart& c) {
        c.drawCurve(targetLinePoints(c, curve, hatch, unitFactor, column), targetColour);
    });
    // An empty translate leaves texts untranslated instead of calling an empty function.
    const auto tr = [&translate](const QString& text) { return translate ? translate(text) : text; };
    const QList<FlockChart::LegendEntry> legend{
        {tr(QStringLiteral("Durchschnitt")), QColor(0xFF, 0x00, 0x00), false},
        {tr(QStringLiteral("Zielkurve")) + QStringLiteral(": ") + curve.name + columnText(*growth.target, tr),
         targetColour, true},
        {tr(QStringLiteral("Uniformität")), QColor(0x00, 0x80, 0x00), false}};
    chart.setOverlay([legend](FlockChart& c) { c.drawLegend(legend); });
}

} // namespace GrowthChart
