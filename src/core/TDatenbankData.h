#pragma once

#include <QDateTime>
#include <QString>

// The series selected in the main window; cleared and refilled on every selection and read by the
// flock check-in, the report and the export.
struct TDatenbankData
{
    int Anzahl = 0;    // number of birds of the series
    QString sn;        // serial number of the scale
    QDateTime date;    // start of the series
    quint32 house = 0; // house number
    int farm = 0;

    void clear() { *this = TDatenbankData{}; }
};
