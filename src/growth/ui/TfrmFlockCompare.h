#pragma once

#include "core/WeightUnit.h"
#include "growth/FlockComparison.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class Tdm;

// "Vergleichen": the chosen flocks' averages by day of age in one chart, and under it each flock's
// average at every age any of them was weighed at ("–" where a flock was not), with its difference
// to the first flock where both were.
class TfrmFlockCompare : public QDialog
{
public:
    TfrmFlockCompare(Tdm& dm, const WeightUnit& unit, FlockComparison comparison, QWidget* parent = nullptr);

    QLabel& chart() { return *m_chart; }
    QTableWidget& table() { return *m_table; }

private:
    QLabel* m_chart;
    QTableWidget* m_table;
};
