#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// The scale's commands and the answers the program understands. Answers come from the wire and
// are never trusted: a payload too short for what it claims is not decoded (nullopt).

struct ScaleParameters
{
    quint16 kalXMax = 0;
    quint16 kalXMin = 0;
    quint16 kalYMax = 0;
    quint16 kalYMin = 0;
    quint8 betriebsart = 0; // operating mode: 0 normal, 1 Flash
    quint8 debugMode = 0;   // 0 off, 1 normal
    quint8 beep = 0;        // stability beep
    quint8 timeout = 0;
    quint8 zwangstara = 0; // forced tare: 0 none, 1 ask, 2 automatic
    quint32 ad1kg = 0;     // converter reading at 1 kg
    quint32 adTara = 0;    // converter reading at tare
    quint8 abweichung = 0; // deviation, per cent
    quint16 mindestgewicht = 0;
};

struct SeriesListRecord
{
    quint16 id = 0;
    quint32 start = 0;   // UTC Unix seconds
    qint8 zone = 0;      // hours east of UTC
    quint32 address = 0; // first data page
    quint16 count = 0;   // number of weights
    quint32 house = 0;
};

namespace ScaleCommand {

QByteArray readSerial();                              // S 00
QByteArray writeSerial(const QByteArray& serial);     // S 01 n c1…cn
QByteArray readClock();                               // U
QByteArray readClockWithCode();                       // U 00
QByteArray setClock(qint8 zone, quint32 utc);         // U 01 z t
QByteArray readVersion();                             // V
QByteArray listSeries(quint32 from);                  // G t
QByteArray readPage(quint32 address);                 // i a(3)
QByteArray readParameters();                          // P 00
QByteArray writeParameters(const ScaleParameters& p); // P 01 d o m b g f w(2)
QByteArray initBluetooth();                           // B
QByteArray bluetoothTest(quint8 x, quint8 y);         // A x y

} // namespace ScaleCommand

namespace ScaleAnswer {

quint16 be16(const QByteArray& data, qsizetype offset);
quint32 be24(const QByteArray& data, qsizetype offset);
quint32 be32(const QByteArray& data, qsizetype offset);

// S 00 n c…: the serial number, or nullopt when the answer carries fewer than 4 characters or is
// cut short.
std::optional<QByteArray> serialNumber(const QByteArray& payload);
struct Clock
{
    qint8 zone;
    quint32 utc;
};
std::optional<Clock> clock(const QByteArray& payload);                           // U z t(4)
std::optional<QList<SeriesListRecord>> seriesRecords(const QByteArray& payload); // G 01 n records
std::optional<ScaleParameters> parameters(const QByteArray& payload);            // P 00 + 25 bytes
struct Page
{
    quint32 address;
    QByteArray data; // 128 bytes
};
std::optional<Page> page(const QByteArray& payload); // i a(3) + 128 bytes

} // namespace ScaleAnswer
