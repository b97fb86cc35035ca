#pragma once

#include "scale/ScaleProtocol.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ReadoutFlow;
class ScaleLink;

// The scale's parameter dialog: calibration and converter values, weighing parameters, serial
// number, clock and Bluetooth module. It has no port of its own; everything goes through the
// read-out window's link, and the answers come back through its receive path.
class TfrmSettings : public QDialog
{
public:
    TfrmSettings(ReadoutFlow& flow, ScaleLink& link, QWidget* parent = nullptr);

    // Fills the controls from a parameter block the scale sent.
    void load(const ScaleParameters& p);
    // The settable parameters as the controls show them.
    ScaleParameters edited() const;

    void sendParameters();
    void readClock();
    void setClock();
    void readSerialNumber();
    void writeSerialNumber();
    void writeSerialNumberAndInitBluetooth();

private:
    ReadoutFlow& m_flow;
    ScaleLink& m_link;
    QComboBox* cbAbweichung;
    QLineEdit* edMindGew;
    QLineEdit* edTimeout;
    QCheckBox* chbBeep;
    QComboBox* cbBetriebsart;
    QComboBox* cbDebugMode;
    QComboBox* cbZwangstara;
    QLabel* m_values[6]; // KalXMin, KalXMax, KalYMin, KalYMax, AD 1 kg, AD Tara
    QLineEdit* edSN;
    QLineEdit* edTimezone;
};
