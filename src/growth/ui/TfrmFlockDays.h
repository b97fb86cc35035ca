#pragma once

#include "core/WeightUnit.h"
#include "growth/FlockGrowth.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class Tdm;

// The flock's days as a table (date, age, average, gain, CV, uniformity in the band of the
// settings, target and per cent of target) with an export to CSV.
class TfrmFlockDays : public QDialog
{
public:
    TfrmFlockDays(Tdm& dm, const WeightUnit& unit, FlockGrowth growth, QWidget* parent = nullptr);

    void exportCsv();
    QTableWidget& table() { return *m_table; }

private:
    Tdm& m_dm;
    WeightUnit m_unit;
    FlockGrowth m_growth;
    QTableWidget* m_table;
    QPushButton* m_export;
};
