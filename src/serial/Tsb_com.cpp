#include "Tsb_com.h"

#include "LineSettings.h"
#include "SerialPortList.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// The transmit buffer of the usual serial drivers; a write waits at most as long as it takes to drain.
constexpr qint64 driverBufferBytes = 4096;
// Start bit, 8 data bits, parity and two stop bits: the slowest character a line can have.
constexpr qint64 bitsPerCharacter = 12;
constexpr qint64 slowestBaud = 300;
} // namespace

Tsb_com::Tsb_com(const SerialPortList* ports) : m_ports(ports) {}

Tsb_com::~Tsb_com()
{
    CloseCom();
}

bool Tsb_com::OpenCom()
{
    if (isOpen())
        return true;
    const QString path = resolveDevice();
    m_openError = 0;
    m_triedDevice = path;
    if (path.isEmpty())
        return false;
    // Non-blocking for good: reads are only issued for waiting bytes, and write waits on its own.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return false;
    }
    // A port belongs to one user at a time. TIOCEXCL keeps other programs out but not root; the lock
    // also keeps out every other component, whoever runs it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    hPort = fd;
    setUpLine();
    return true;
}

void Tsb_com::CloseCom()
{
    if (!isOpen())
        return;
    // A pty slave keeps its exclusive mark while the master lives; the next opener must not find it.
    ioctl(hPort, TIOCNXCL);
    ::close(hPort);
    hPort = -1;
}

QString Tsb_com::resolveDevice() const
{
    if (!m_devicePath.isEmpty())
        return m_devicePath;
    if (m_ports)
        return m_ports->devicePath(nPort);
    return SerialPortList().devicePath(nPort);
}

void Tsb_com::setUpLine()
{
    termios driver;
    // A device without terminal attributes is still a byte stream to talk to.
    if (tcgetattr(hPort, &driver) != 0)
        return;
    const LineSettings line = LineSettings::of(driver, lBaud, lFlags, cParity, nBit);
    // Drivers adjust what they cannot do instead of refusing; the port stays usable either way.
    tcsetattr(hPort, TCSANOW, &line.attributes);
    // Ptys and some adapters have no modem lines (ENOTTY, EINVAL); the data flows without them.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    ioctl(hPort, line.dtr ? TIOCMBIS : TIOCMBIC, &dtr);
    ioctl(hPort, line.rts ? TIOCMBIS : TIOCMBIC, &rts);
}

bool Tsb_com::write(const QByteArray& sData)
{
    if (!isOpen())
        return false;
    qsizetype sent = 0;
    while (sent < sData.size()) {
        const ssize_t n = ::write(hPort, sData.constData() + sent, size_t(sData.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The driver's buffer is full: wait until it takes more, but not forever.
            pollfd writable{hPort, POLLOUT, 0};
            const int ready = poll(&writable, 1, writeStallMs());
            if (ready > 0 || (ready < 0 && errno == EINTR))
                continue;
        }
        return false;
    }
    return true;
}

int Tsb_com::writeStallMs() const
{
    const qint64 baud = std::max<qint64>(lBaud, slowestBaud);
    return int(1000 + driverBufferBytes * bitsPerCharacter * 1000 / baud);
}

int Tsb_com::GetInCount()
{
    if (!isOpen())
        return 0;
    // Line errors leave no state behind that could hold back reading, so there is nothing to clear.
    int waiting = 0;
    return ioctl(hPort, FIONREAD, &waiting) == 0 ? waiting : 0;
}

quint8 Tsb_com::ReadChar()
{
    if (!isOpen())
        return 0;
    unsigned char byte = 0;
    ssize_t n;
    do {
        n = ::read(hPort, &byte, 1);
    } while (n < 0 && errno == EINTR);
    return n == 1 ? byte : 0;
}

void Tsb_com::Flush()
{
    if (isOpen())
        tcflush(hPort, TCIOFLUSH);
}
