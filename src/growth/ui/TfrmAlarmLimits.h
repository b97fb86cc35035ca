#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;
class Tdm;

// "Alarmgrenzen": the limits the flock alarms are judged by ([Growth] alarmpercent,
// alarmuniformity, alarmdays and the uniformity band [General] uniformityband), each within its
// range. OK stores them in settings.ini; a value refused or a file that cannot be written is
// reported and the dialog stays open.
class TfrmAlarmLimits : public QDialog
{
public:
    explicit TfrmAlarmLimits(Tdm& dm, QWidget* parent = nullptr);

    void accept() override;

private:
    QString tr(const QString& text) const;

    Tdm& m_dm;
    QDoubleSpinBox* m_percent;
    QDoubleSpinBox* m_uniformity;
    QSpinBox* m_days;
    QSpinBox* m_band;
};
