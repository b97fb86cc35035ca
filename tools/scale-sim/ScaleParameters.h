#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace ScaleSim {

// The scale's weighing and calibration settings as its firmware keeps them. The calibration and
// converter values are fixed at the factory; only the write command's fields can be changed.
struct ScaleParameters
{
    quint16 kalXMax = 41230;
    quint16 kalXMin = 8112;
    quint16 kalYMax = 10000;
    quint16 kalYMin = 0;
    quint8 operatingMode = 0;
    quint8 debugMode = 0;
    quint8 beep = 1;
    quint8 timeout = 30;
    quint8 forcedTare = 1;
    quint8 unused = 0;
    quint32 ad1kg = 83886;
    quint32 adTare = 12517;
    quint8 deviation = 10;
    quint16 minimumWeight = 20;

    static constexpr int BlockSize = 25;

    // The block that follows "P" 00 in the read answer.
    QByteArray toBlock() const;
    // Takes the settable fields of a write payload ("P" 01 d o m b g f w w); false, and nothing
    // changed, when the payload is too short.
    bool applyWrite(const QByteArray& payload);
};

} // namespace ScaleSim
