#pragma once

#include <QtGlobal>

// The rate of a serial line, set and read through the kernel's custom-rate interface, so a line
// runs at any rate its driver can make (76800, 250000, …), not only at the handful the terminal
// attributes have constants for. Kept in a file of its own: the kernel's terminal structures clash
// with the C library's.
struct LineRate
{
    // Sets input and output rate to `baud` on an open terminal; returns the rate the driver reports
    // afterwards (drivers adjust what they cannot do instead of refusing), 0 when it tells none.
    static qint32 set(int fd, qint32 baud);
    // The output rate the driver runs the line at; 0 when the device has no line rate.
    static qint32 of(int fd);
    // Whether a line running at `actual` serves a peer that sends at `wanted`: serial receivers
    // tolerate about 2 % between the two ends.
    static bool serves(qint32 wanted, qint32 actual);
};
