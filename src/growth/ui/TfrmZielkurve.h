#pragma once

#include "flocks/FlockDays.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class Tdm;

// Chooses a flock's reference curve ("Keine" for none) and its weight column, the age the
// projection looks at and whether the chart counts days of age; a curve file can be imported here.
class TfrmZielkurve : public QDialog
{
public:
    TfrmZielkurve(Tdm& dm, const FlockRow& flock, QWidget* parent = nullptr);

    // Stores the choice made in the dialog.
    void store();
    // Asks for a curve file and its name and imports it; a bad file is reported and changes nothing.
    void importCurve();

private:
    QString tr(const char* text) const;
    void fillCurves(int selectId);
    void curveChanged();

    Tdm& m_dm;
    FlockRow m_flock;
    QComboBox* m_curve;
    QComboBox* m_column;
    QSpinBox* m_age;
    QCheckBox* m_ageAxis;
    QPushButton* m_import;
};
