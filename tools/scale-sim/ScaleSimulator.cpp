#include "ScaleSimulator.h"
#include "MemoryImage.h"
#include "PortMap.h"

#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace ScaleSim {

namespace {

// Output is handed to the pseudo-terminal in chunks of this much line time.
constexpr int DrainIntervalMs = 5;
constexpr qint64 SettleNs = 20 * 1000000;
constexpr qint64 GiveUpNs = 2000 * qint64(1000000);

// A pseudo-terminal starts in cooked mode with echo; bytes the program writes before it has set
// its own mode would be echoed back or held for a line end. The pair is therefore raw from birth.
termios rawLine()
{
    termios line{};
    cfmakeraw(&line);
    line.c_cflag |= CLOCAL | CREAD;
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    cfsetspeed(&line, B115200);
    return line;
}

void closeOnExec(int fd)
{
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

} // namespace

ScaleSimulator::ScaleSimulator(ScaleState state, QObject* parent)
    : QObject(parent), m_firmware(std::move(state)), m_receiver([this](const QByteArray& p) { handle(p); }),
      m_noise(m_failures.noiseSeed)
{
    m_drainTimer.setInterval(DrainIntervalMs);
    m_drainTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_drainTimer, &QTimer::timeout, this, &ScaleSimulator::drain);
    m_clock.start();
}

ScaleSimulator::~ScaleSimulator()
{
    stop();
}

void ScaleSimulator::setFailures(const FailureModes& failures)
{
    m_failures = failures;
    m_noise.seed(failures.noiseSeed);
}

void ScaleSimulator::setPortMap(const QString& file, int com)
{
    m_mapFile = file;
    m_mapCom = com;
    if (isRunning())
        PortMap::add(m_mapFile, m_mapCom, m_slavePath);
}

bool ScaleSimulator::start()
{
    if (isRunning())
        return true;
    termios line = rawLine();
    if (openpty(&m_master, &m_slave, nullptr, &line, nullptr) != 0) {
        m_error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        m_master = m_slave = -1;
        return false;
    }
    // A child process of the program must not inherit the master, or the line would outlive a hang-up.
    closeOnExec(m_master);
    closeOnExec(m_slave);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    char name[PATH_MAX];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QStringLiteral("ptsname: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        stop();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_error.clear();

    m_receiver.reset();
    m_output.clear();
    m_hangupPending = false;
    m_hungUp = false;
    m_pagesServed = 0;
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ScaleSimulator::readRequests);
    if (!m_mapFile.isEmpty() && !PortMap::add(m_mapFile, m_mapCom, m_slavePath))
        m_error = QStringLiteral("cannot write the port map %1").arg(m_mapFile);
    return true;
}

void ScaleSimulator::stop()
{
    if (!isRunning())
        return;
    delete m_notifier;
    m_notifier = nullptr;
    m_drainTimer.stop();
    ::close(m_master);
    ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_mapFile.isEmpty())
        PortMap::remove(m_mapFile, m_mapCom, m_slavePath);
}

void ScaleSimulator::readRequests()
{
    char buffer[512];
    ssize_t n;
    while (isRunning() && (n = ::read(m_master, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n && isRunning(); ++i)
            m_receiver.feed(quint8(buffer[i]));
    }
}

void ScaleSimulator::handle(const QByteArray& request)
{
    m_received.append(request);
    emit requestReceived(request);
    if (m_failures.silent || m_hangupPending || !isRunning())
        return;
    const bool counted = countsTowardsHangup(request);
    if (counted && m_pagesServed == *m_failures.hangupAfterPages) {
        hangUpWhenDrained();
        return;
    }
    for (const QByteArray& answer : m_firmware.answer(request))
        send(answer);
    if (counted && ++m_pagesServed == *m_failures.hangupAfterPages)
        hangUpWhenDrained();
}

bool ScaleSimulator::countsTowardsHangup(const QByteArray& request)
{
    const auto address = Firmware::pageRequest(request);
    if (!address || !m_failures.hangupAfterPages)
        return false;
    return !m_failures.hangupSeriesId ||
           MemoryImage(m_firmware.state()).seriesIdAt(*address) == m_failures.hangupSeriesId;
}

void ScaleSimulator::send(const QByteArray& payload)
{
    QByteArray bytes;
    if (m_failures.noise) {
        const int count = m_noise.bounded(1, 7);
        for (int i = 0; i < count; ++i) {
            if (!m_failures.noiseWithoutStx && m_noise.bounded(6) == 0) {
                bytes.append(Telegram::STX);
                ++m_noiseStx;
                continue;
            }
            const quint8 byte = quint8(m_noise.bounded(255));
            bytes.append(char(byte >= quint8(Telegram::STX) ? byte + 1 : byte));
        }
    }
    QByteArray telegram = Telegram::frame(payload);
    ++m_telegramsSent;
    if (m_failures.corruptEvery > 0 && m_telegramsSent % m_failures.corruptEvery == 0)
        telegram.back() = char(quint8(telegram.back()) + 1);
    bytes.append(telegram);

    const bool wasIdle = m_output.isEmpty();
    for (char byte : bytes) {
        ++m_bytesSent;
        if (m_failures.dropEvery > 0 && m_bytesSent % m_failures.dropEvery == 0)
            continue;
        m_output.append(byte);
    }
    if (wasIdle)
        m_pacer.restart(m_clock.nsecsElapsed());
    if (!m_pacer.paced())
        drain();
    else if (!m_drainTimer.isActive())
        m_drainTimer.start();
}

void ScaleSimulator::drain()
{
    const qint64 allowed = m_pacer.take(m_clock.nsecsElapsed(), m_output.size());
    if (allowed > 0) {
        const ssize_t written = ::write(m_master, m_output.constData(), size_t(allowed));
        if (written > 0) {
            m_output.remove(0, written);
            m_lastWriteNs = m_clock.nsecsElapsed();
        }
    }
    if (m_hangupPending)
        hangUpWhenDrained();
    else if (m_output.isEmpty())
        m_drainTimer.stop();
    else if (!m_drainTimer.isActive())
        m_drainTimer.start();
}

// The scale goes away only once the program has read what it sent, so the pages served before the
// hang-up really arrive. Bytes just written can take a moment to show up in the slave's input queue,
// hence the settling time; a program that stopped reading is not waited for forever.
void ScaleSimulator::hangUpWhenDrained()
{
    const qint64 now = m_clock.nsecsElapsed();
    if (!m_hangupPending) {
        m_hangupPending = true;
        m_hangupSinceNs = now;
    }
    int unread = 0;
    const bool delivered = m_output.isEmpty() && now - m_lastWriteNs >= SettleNs &&
                           ioctl(m_slave, TIOCINQ, &unread) == 0 && unread == 0;
    if (delivered || now - m_hangupSinceNs >= GiveUpNs) {
        stop();
        m_hungUp = true;
        emit hungUp();
    } else if (!m_drainTimer.isActive()) {
        m_drainTimer.start();
    }
}

} // namespace ScaleSim
