/*
 * Converts stored port settings into raw termios attributes plus DTR and RTS levels. It starts
 * from the driver's attributes and replaces character size, parity, flow control, read timing and,
 * when a constant exists, the rate. Rates without a constant are left as the driver had them, for
 * LineRate to set.
 */
#include "LineSettings.h"

#include <utility>

namespace {
// The rate is set only on an exact match, so 76800 keeps the driver's speed and hasConstant(76800)
// is false.
constexpr std::pair<qint32, speed_t> rates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

// Only the low byte counts: 0x107 gives CS7, while 9 or 0 keeps the driver's CSIZE bits.
constexpr tcflag_t characterSize(qint32 bits, tcflag_t driverSize)
{
    switch (bits & 0xFF) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        return driverSize;
    }
}

// The match is case-sensitive, so 'N' or 'E' also fall through to mark parity.
constexpr tcflag_t parityBits(char parity)
{
    switch (parity) {
    case 'n':
        return 0;
    case 'e':
        return PARENB;
    case 'o':
        return PARENB | PARODD;
    default:
        return PARENB | PARODD | CMSPAR; // mark
    }
}

constexpr quint32 fParity = 1u << 1;
constexpr quint32 fOutxCtsFlow = 1u << 2;
constexpr quint32 fOutX = 1u << 8;
constexpr quint32 fInX = 1u << 9;
// Reads bits 4-5: flags 0x10 gives 1, which turns DTR on.
constexpr quint32 dtrControl(quint32 flags)
{
    return (flags >> 4) & 3;
}
// Reads bits 12-13: flags 0x2000 gives 2, the RTS handshake.
constexpr quint32 rtsControl(quint32 flags)
{
    return (flags >> 12) & 3;
}
constexpr quint32 rtsHandshake = 2;
} // namespace

LineSettings LineSettings::of(const termios& driver, qint32 baud, quint32 flags, char parity, qint32 bits)
{
    termios t = driver;
    cfmakeraw(&t);

    // CSTOPB is always cleared, so the line uses one stop bit.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= characterSize(bits, driver.c_cflag & CSIZE) | parityBits(parity) | CLOCAL | CREAD;
    if ((flags & fOutxCtsFlow) || rtsControl(flags) == rtsHandshake)
        t.c_cflag |= CRTSCTS;

    // cfmakeraw leaves these alone, so a driver's earlier flow control would otherwise survive.
    t.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    if (flags & fParity)
        t.c_iflag |= INPCK;
    if (flags & fOutX)
        t.c_iflag |= IXON;
    if (flags & fInX)
        t.c_iflag |= IXOFF;

    // Reads are only issued for bytes already waiting, so they must never wait for more.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;

    for (const auto& [rate, speed] : rates) {
        if (rate == baud) {
            cfsetispeed(&t, speed);
            cfsetospeed(&t, speed);
        }
    }
    // Any nonzero control value (1, 2 or 3) raises the line.
    return {t, dtrControl(flags) != 0, rtsControl(flags) != 0};
}

bool LineSettings::hasConstant(qint32 baud)
{
    for (const auto& entry : rates) {
        if (entry.first == baud)
            return true;
    }
    return false;
}
