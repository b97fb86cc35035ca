#pragma once

#include "ScaleParameters.h"
#include "ScaleSeries.h"

#include <QDateTime>
#include <QString>

namespace ScaleSim {

// Everything the simulated scale knows and how its firmware behaves; a plain record that tests and
// the series file fill in before the simulator starts.
struct ScaleState
{
    QString serial = QStringLiteral("SN10001");
    // The whole answer payload of the version request, so it starts with the command letter.
    QString version = QStringLiteral("V1.9.2");
    qint64 clockOffset = 0; // scale clock minus computer clock, seconds
    qint8 zone = 1;
    ScaleParameters parameters;
    QList<ScaleSeries> series;

    // Page address of the first series; later series follow on the next free page.
    quint32 baseAddress = 0x000100;
    // Leaves erased records between the weights, as a scale does after rewriting a record.
    bool sprinkleErased = false;
    // Answers a serial-number write with "refused" and keeps the old number.
    bool refuseSerialWrite = false;
    // Old firmware: a list request right after another one, with nothing else asked in between,
    // gets no answer.
    bool ignoresRepeatedList = false;

    qint64 clockUtc() const { return QDateTime::currentSecsSinceEpoch() + clockOffset; }
    void setClockUtc(qint64 utc) { clockOffset = utc - QDateTime::currentSecsSinceEpoch(); }
};

} // namespace ScaleSim
