#pragma once

#include <QString>
#include <QtGlobal>

// The terminal tool's settings file Quelbo2020.ini in the program home: the port and line settings
// of the last session, the file last chosen for sending and the window position. Section and key
// names are matched without regard to case; a missing or unreadable value keeps its default.
struct QuelboSettings
{
    QString Comport = QStringLiteral("COM1");
    QString Baud = QStringLiteral("9600");
    quint32 Flags = 0;
    qint32 Bits = 8;
    char Parity = 'n';
    QString Dateiname;
    int Top = 0;
    int Left = 0;

    static QString fileName() { return QStringLiteral("Quelbo2020.ini"); }

    static QuelboSettings load(const QString& path);
    // Creates the file and its folder when missing; false when the file cannot be written.
    bool save(const QString& path) const;
};
