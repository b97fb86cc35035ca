#include "BalanceSimulator.h"
#include "PortMap.h"

#include <QSocketNotifier>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ScaleSim {

BalanceSimulator::BalanceSimulator(Format format, QObject* parent) : QObject(parent), m_format(format)
{
    setRate(10);
    m_lineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_lineTimer, &QTimer::timeout, this, &BalanceSimulator::sendLine);
}

BalanceSimulator::~BalanceSimulator()
{
    stop();
}

void BalanceSimulator::setRate(int linesPerSecond)
{
    m_lineTimer.setInterval(1000 / qBound(1, linesPerSecond, 100));
}

void BalanceSimulator::setPortMap(const QString& file, int com)
{
    m_mapFile = file;
    m_mapCom = com;
    if (isRunning())
        PortMap::add(m_mapFile, m_mapCom, m_slavePath);
}

bool BalanceSimulator::start()
{
    if (isRunning())
        return true;
    // Raw from birth: a slave in cooked mode would echo the tare byte back into the stream.
    termios line{};
    cfmakeraw(&line);
    line.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&line, B9600);
    if (openpty(&m_master, &m_slave, nullptr, &line, nullptr) != 0) {
        m_error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        m_master = m_slave = -1;
        return false;
    }
    for (int fd : {m_master, m_slave})
        fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    char name[PATH_MAX];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QStringLiteral("ptsname: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        stop();
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_error.clear();
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BalanceSimulator::readInput);
    if (!m_mapFile.isEmpty() && !PortMap::add(m_mapFile, m_mapCom, m_slavePath))
        m_error = QStringLiteral("cannot write the port map %1").arg(m_mapFile);
    m_lineTimer.start();
    return true;
}

void BalanceSimulator::stop()
{
    if (!isRunning())
        return;
    m_lineTimer.stop();
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_master);
    ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_mapFile.isEmpty())
        PortMap::remove(m_mapFile, m_mapCom, m_slavePath);
}

double BalanceSimulator::load() const
{
    double sum = m_boxTare.value_or(0.0);
    for (double c : m_chicks)
        sum += c;
    for (double c : m_boxChicks)
        sum += c;
    return sum;
}

void BalanceSimulator::changed()
{
    m_settleLeft = m_settleLines;
}

void BalanceSimulator::place(double grams)
{
    m_chicks.append(grams);
    changed();
}

bool BalanceSimulator::lift(std::optional<double> grams)
{
    if (m_chicks.isEmpty())
        return false;
    qsizetype at = m_chicks.size() - 1;
    if (grams) {
        at = m_chicks.indexOf(*grams);
        if (at < 0)
            return false;
    }
    m_chicks.removeAt(at);
    changed();
    return true;
}

void BalanceSimulator::placeBox(double tare, const QList<double>& chicks)
{
    m_boxTare = tare;
    m_boxChicks = chicks;
    changed();
}

bool BalanceSimulator::takeFromBox()
{
    if (m_boxChicks.isEmpty())
        return false;
    m_boxChicks.removeFirst();
    changed();
    return true;
}

bool BalanceSimulator::liftBox()
{
    if (!m_boxTare)
        return false;
    m_boxTare.reset();
    m_boxChicks.clear();
    changed();
    return true;
}

void BalanceSimulator::clear()
{
    m_chicks.clear();
    m_boxTare.reset();
    m_boxChicks.clear();
    changed();
}

void BalanceSimulator::tare()
{
    m_zero = load();
    changed();
}

void BalanceSimulator::readInput()
{
    char buffer[64];
    ssize_t n;
    while (isRunning() && (n = ::read(m_master, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == 't') {
                ++m_taresReceived;
                tare();
            }
        }
    }
}

void BalanceSimulator::sendLine()
{
    double reading = target();
    const bool stable = m_settleLeft == 0;
    if (!stable) {
        // The wobble dies away over the settling lines, but stays clearly above the 0.2 g a reading
        // must hold still within, so no unsettled line passes for a settled one.
        if (m_noise > 0) {
            const double amplitude = std::max(0.5, m_noise * m_settleLeft / std::max(1, m_settleLines));
            const double sign = m_random.bounded(2) ? 1.0 : -1.0;
            reading += sign * amplitude * (0.5 + 0.5 * m_random.generateDouble());
        }
        --m_settleLeft;
    }
    const QByteArray line = format(reading, stable);
    if (::write(m_master, line.constData(), size_t(line.size())) == line.size()) {
        ++m_linesSent;
        emit lineSent(line);
    }
}

QByteArray BalanceSimulator::format(double grams, bool stable) const
{
    // A reading that rounds to zero is shown without a sign, as a balance shows an empty pan.
    double shown = std::round(grams * 100.0) / 100.0;
    if (shown == 0.0)
        shown = 0.0;
    if (m_format == Format::Ewj)
        return QStringLiteral("%1,%2%3  g\r\n")
            .arg(stable ? QStringLiteral("ST") : QStringLiteral("US"))
            .arg(shown < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            .arg(std::abs(shown), 7, 'f', 2, QLatin1Char('0'))
            .toLatin1();
    return QStringLiteral("%1 %2\r\n")
        .arg(shown, 9, 'f', 2)
        .arg(stable ? QStringLiteral("g") : QStringLiteral(" "))
        .toLatin1();
}

} // namespace ScaleSim
