#pragma once

#include "flocks/FlockDays.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
class Tdm;

// Chooses a flock's reference curve ("Keine" for none), the age its projection looks at and
// whether the chart counts days of age.
class TfrmZielkurve : public QDialog
{
public:
    TfrmZielkurve(Tdm& dm, const FlockRow& flock, QWidget* parent = nullptr);

    // Stores the choice made in the dialog.
    void store();

private:
    Tdm& m_dm;
    FlockRow m_flock;
    QComboBox* m_curve;
    QSpinBox* m_age;
    QCheckBox* m_ageAxis;
};
