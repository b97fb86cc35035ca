#include "LineRate.h"

// The kernel's termios2 and BOTHER; <termios.h> must not be included in this file.
#include <asm/termbits.h>
#include <cerrno>
#include <limits>
#include <sys/ioctl.h>

namespace {
bool attributes(int fd, termios2& line)
{
    int result;
    do {
        result = ioctl(fd, TCGETS2, &line);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}
} // namespace

qint32 LineRate::set(int fd, qint32 baud)
{
    termios2 line{};
    if (baud <= 0 || !attributes(fd, line))
        return of(fd);
    line.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    line.c_ospeed = speed_t(baud);
    line.c_ispeed = speed_t(baud);
    // A driver that cannot take the rate either fails here or reports another one below.
    ioctl(fd, TCSETS2, &line);
    return of(fd);
}

qint32 LineRate::of(int fd)
{
    termios2 line{};
    if (!attributes(fd, line))
        return 0;
    return qint32(qMin<speed_t>(line.c_ospeed, speed_t(std::numeric_limits<qint32>::max())));
}

bool LineRate::serves(qint32 wanted, qint32 actual)
{
    if (wanted <= 0 || actual <= 0)
        return false;
    return qAbs(qint64(actual) - wanted) * 100 <= qint64(wanted) * 2;
}
