#pragma once

#include "core/WeightUnit.h"
#include "flocks/ui/FlockWindowAddition.h"
#include "growth/FlockGrowth.h"
#include "growth/FlockKpi.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class Tdm;
class TfrmHorde;
struct SelectionState;

// The growth views of the flock window: the pop-up entries "Zielkurve" (the flock's reference
// curve, target age and time axis) and "Tage als Tabelle", the target line under the chart, and
// below the statistics the newest day against the target, the daily gain and the projection. A
// flock without a curve shows none of it. The alarms of an open flock stand under them in red.
// Above the grid: "Letzte Herden vergleichen" with how many, and "Alarmgrenzen". Beside the
// statistics the box "Leistung": the figures of the flock from its records.
class GrowthFlockWindow : public FlockWindowAddition
{
public:
    GrowthFlockWindow(TfrmHorde& window, Tdm& dm, SelectionState& state);

    void prepareChart(const FlockRow& flock, FlockChart& chart) override;
    void flockShown(const FlockRow& flock) override;
    // The flocks grid's columns "Eingestallt", "Lebensfähigkeit %", "FCR" and "EPEF".
    QStringList flockColumns() override;
    QHash<int, QList<FlockGridCell>> flockCells(const QList<FlockRow>& flocks) override;

    void chooseTarget();
    void showDays();
    // "Vergleichen": the selected two to six flocks side by side.
    void compare();
    // "Letzte Herden vergleichen": the last flocks of the selected flock's house, as many as the
    // box beside the button says, newest first.
    void compareLast();
    // "Alarmgrenzen": the dialog of the alarm limits; after OK the shown flock's alarms follow them.
    void editAlarmLimits();
    // Adds "Bericht", which hands the selected flock to `report`.
    void setReport(std::function<void(const FlockRow&)> report);
    // "Wann erreicht?": asks for a weight and shows when the flock reaches it.
    void askReach();
    // The lines under the statistics: with a curve the newest day against it, the gain and the
    // projection; when the flock reaches `reachWeight` (default: the curve's weight at the target
    // age). Empty without a curve and without a weight asked for.
    static QStringList valueLines(const FlockGrowth& growth, const WeightUnit& unit,
                                  const std::function<QString(const QString&)>& tr,
                                  std::optional<double> reachWeight = std::nullopt);
    // The rows of the box "Leistung": caption and value, "–" for what cannot be computed.
    static QList<std::pair<QString, QString>> figureRows(const FlockFigures& figures, const WeightUnit& unit,
                                                         const std::function<QString(const QString&)>& tr);
    QLabel& valuesLabel() { return *m_values; }
    QLabel& alarmsLabel() { return *m_alarms; }

private:
    QString tr(const QString& text) const;
    void showComparison(const QList<int>& flockIds);

    TfrmHorde& m_window;
    Tdm& m_dm;
    SelectionState& m_state;
    QAction* m_targetAction;
    QAction* m_daysAction;
    QAction* m_reachAction;
    QAction* m_compareAction;
    QAction* m_reportAction = nullptr;
    std::function<void(const FlockRow&)> m_report;
    QPushButton* m_compareLast;
    QSpinBox* m_lastCount;
    QPushButton* m_alarmLimits;
    QLabel* m_values;
    QLabel* m_alarms;
    QGroupBox* m_figuresBox;
    QLabel* m_figures;
    std::optional<FlockGrowth> m_growth;
    int m_reachFlock = 0;                // the flock the weight was asked for
    std::optional<double> m_reachWeight; // grams
};
