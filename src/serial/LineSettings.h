#pragma once

#include <QtGlobal>
#include <termios.h>

// What the serial component's settings make of a POSIX line: the terminal attributes to write and the
// levels of the two modem control lines. Kept apart from any device so the mapping can be checked on
// its own.
//
// The flags word is the bit-field word the program's settings have always stored for a port; its bits
// and what they become here:
//
//   bit    name               here
//   0      fBinary            ignored: the line is always raw
//   1      fParity            INPCK, received characters are checked against the parity
//   2      fOutxCtsFlow       CRTSCTS
//   3      fOutxDsrFlow       ignored: no DSR output flow control on Linux
//   4-5    fDtrControl        0 DTR off; 1 on; 2 handshake, no DTR handshake on Linux, so on
//   6      fDsrSensitivity    ignored: no input gating by DSR
//   7      fTXContinueOnXoff  ignored: the kernel decides when to send XOFF
//   8      fOutX              IXON
//   9      fInX               IXOFF
//   10     fErrorChar         ignored: bad characters are passed through
//   11     fNull              ignored: NUL bytes are data
//   12-13  fRtsControl        0 RTS off; 1 on; 2 handshake, CRTSCTS with RTS on; 3 toggle, on
//   14     fAbortOnError      ignored: there is no error state that stops reading
struct LineSettings
{
    termios attributes;
    bool dtr;
    bool rts;

    // `driver` holds what the driver reported; a rate or a character size this line cannot take
    // keeps the driver's. `bits` counts only with its low byte (5 to 8). Parity 'n' is none, 'e'
    // even, 'o' odd, and any other letter mark.
    static LineSettings of(const termios& driver, qint32 baud, quint32 flags, char parity, qint32 bits);
    // Whether the terminal attributes have a constant for the rate; other rates are set apart
    // (LineRate).
    static bool hasConstant(qint32 baud);
};
