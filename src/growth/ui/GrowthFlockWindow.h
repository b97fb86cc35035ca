#pragma once

#include "core/WeightUnit.h"
#include "flocks/ui/FlockWindowAddition.h"
#include "growth/FlockGrowth.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class Tdm;
class TfrmHorde;
struct SelectionState;

// The growth views of the flock window: the pop-up entries "Zielkurve" (the flock's reference
// curve, target age and time axis) and "Tage als Tabelle", the target line under the chart, and
// below the statistics the newest day against the target, the daily gain and the projection. A
// flock without a curve shows none of it.
class GrowthFlockWindow : public FlockWindowAddition
{
public:
    GrowthFlockWindow(TfrmHorde& window, Tdm& dm, SelectionState& state);

    void prepareChart(const FlockRow& flock, FlockChart& chart) override;
    void flockShown(const FlockRow& flock) override;

    void chooseTarget();
    void showDays();
    // The lines under the statistics, empty without a curve.
    static QStringList valueLines(const FlockGrowth& growth, const WeightUnit& unit,
                                  const std::function<QString(const QString&)>& tr);
    QLabel& valuesLabel() { return *m_values; }

private:
    QString tr(const QString& text) const;

    TfrmHorde& m_window;
    Tdm& m_dm;
    SelectionState& m_state;
    QAction* m_targetAction;
    QAction* m_daysAction;
    QLabel* m_values;
    std::optional<FlockGrowth> m_growth;
};
