#include "Tsb_com.h"

#include "LineRate.h"
#include "LineSettings.h"
#include "SerialPortList.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The transmit buffer of the usual serial drivers; a write waits at most as long as it takes to drain.
constexpr qint64 driverBufferBytes = 4096;
// Start bit, 8 data bits, parity and two stop bits: the slowest character a line can have.
constexpr qint64 bitsPerCharacter = 12;
constexpr qint64 slowestBaud = 300;

// What a call on an open port fails with once its device is gone: a hung-up terminal answers EIO,
// a removed device ENXIO or ENODEV.
bool deviceGone(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}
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
        m_openError = errno; // EWOULDBLOCK: another program holds the port
        ::close(fd);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    hPort = fd;
    m_lost = false;
    setUpLine();
    return true;
}

void Tsb_com::CloseCom()
{
    m_buffer.clear();
    m_readPos = 0;
    if (!isOpen())
        return;
    // A pty slave keeps its exclusive mark while the master lives; the next opener must not find it.
    ioctl(hPort, TIOCNXCL);
    ::close(hPort);
    hPort = -1;
}

void Tsb_com::loseDevice()
{
    // Bytes read before the failure stay in the buffer for the owner to take. A device that still
    // works behind a vanished name must not keep our exclusive mark.
    ioctl(hPort, TIOCNXCL);
    ::close(hPort);
    hPort = -1;
    m_lost = true;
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
    m_lineRate = 0;
    m_rateRefused = false;
    termios driver;
    // A device without terminal attributes is still a byte stream to talk to.
    if (tcgetattr(hPort, &driver) != 0)
        return;
    const LineSettings line = LineSettings::of(driver, lBaud, lFlags, cParity, nBit);
    // Drivers adjust what they cannot do instead of refusing; the port stays usable either way, and
    // the rate they settled on is read back so the owner can tell.
    tcsetattr(hPort, TCSANOW, &line.attributes);
    m_lineRate = LineSettings::hasConstant(lBaud) ? LineRate::of(hPort) : LineRate::set(hPort, lBaud);
    m_rateRefused = m_lineRate > 0 && !LineRate::serves(lBaud, m_lineRate);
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
            if (ready > 0 && (writable.revents & (POLLHUP | POLLERR | POLLNVAL))) {
                loseDevice();
                return false;
            }
            if (ready > 0 || (ready < 0 && errno == EINTR))
                continue;
        } else if (n < 0 && deviceGone(errno)) {
            loseDevice();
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
    int count = buffered();
    if (count == 0 && isOpen()) {
        takeWaiting();
        count = buffered();
    } else if (m_countedSinceRead && isOpen()) {
        count += driverWaiting();
    }
    m_countedSinceRead = true;
    return count;
}

int Tsb_com::driverWaiting()
{
    // Line errors leave no state behind that could hold back reading, so there is nothing to clear.
    int waiting = 0;
    if (ioctl(hPort, FIONREAD, &waiting) == 0)
        return std::max(waiting, 0);
    if (deviceGone(errno))
        loseDevice();
    return 0;
}

void Tsb_com::takeWaiting()
{
    const int waiting = driverWaiting();
    if (waiting == 0)
        return;
    m_buffer.resize(waiting);
    m_readPos = 0;
    ssize_t n;
    do {
        n = ::read(hPort, m_buffer.data(), size_t(waiting));
    } while (n < 0 && errno == EINTR);
    m_buffer.resize(std::max<ssize_t>(n, 0));
    // A terminal that reported bytes and then reads as ended has hung up.
    if (n == 0 || (n < 0 && deviceGone(errno)))
        loseDevice();
}

quint8 Tsb_com::ReadChar()
{
    m_countedSinceRead = false;
    if (buffered() == 0 && isOpen())
        takeWaiting();
    if (buffered() == 0)
        return 0;
    const quint8 byte = quint8(m_buffer.at(m_readPos++));
    if (m_readPos == m_buffer.size()) {
        m_buffer.resize(0); // keeps the memory for the next burst
        m_readPos = 0;
    }
    return byte;
}

void Tsb_com::Flush()
{
    if (!isOpen())
        return;
    m_buffer.clear();
    m_readPos = 0;
    tcflush(hPort, TCIOFLUSH);
}

bool Tsb_com::checkLine()
{
    if (!isOpen())
        return false;
    pollfd line{hPort, 0, 0};
    const bool failed = poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL));
    // A node removed and made again for another device is not the device this port talks to.
    struct stat opened;
    struct stat named;
    const bool replaced =
        fstat(hPort, &opened) == 0 &&
        (::stat(QFile::encodeName(m_triedDevice).constData(), &named) != 0 || named.st_dev != opened.st_dev ||
         named.st_ino != opened.st_ino || named.st_rdev != opened.st_rdev);
    if (failed || replaced)
        loseDevice();
    return isOpen();
}
