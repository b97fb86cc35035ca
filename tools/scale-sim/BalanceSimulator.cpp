/*
 * Simulates a balance that streams weight lines to a pseudo-terminal. start opens the line,
 * watches the master for input and starts the line timer; on each tick, sendLine formats target(),
 * adding wobble while m_settleLeft counts down. Every pan operation edits the chick lists or box
 * and calls changed(), which restarts that count. readInput tares once for each 't' byte it
 * receives, and tare makes the present load the new zero.
 */
#include "BalanceSimulator.h"

#include <QSocketNotifier>
#include <cmath>
#include <unistd.h>

namespace ScaleSim {

BalanceSimulator::BalanceSimulator(Format format, QObject* parent) : QObject(parent), m_format(format)
{
    // 10 lines/s by default, which is a 100 ms interval.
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
    // The rate is clamped to 1..100, and integer division sets the period: 3 lines/s gives 333 ms,
    // so the actual rate is slightly above the one asked for.
    m_lineTimer.setInterval(1000 / qBound(1, linesPerSecond, 100));
}

// The line is raw from birth: a slave in cooked mode would echo the tare byte back into the stream.
bool BalanceSimulator::start()
{
    // Calling start again while running changes nothing and reports success.
    if (isRunning())
        return true;
    if (!m_line.open())
        return false;
    // Non-blocking, so the read loop in readInput ends once no bytes are left instead of stalling
    // the event loop.
    m_line.setMasterNonBlocking();
    m_notifier = new QSocketNotifier(m_line.master(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &BalanceSimulator::readInput);
    m_lineTimer.start();
    return true;
}

void BalanceSimulator::stop()
{
    if (!isRunning())
        return;
    m_lineTimer.stop();
    // The notifier goes before the line is closed, so it never fires on a closed descriptor.
    delete m_notifier;
    m_notifier = nullptr;
    m_line.close();
}

double BalanceSimulator::load() const
{
    // The load counts the box's tare and both chick lists; target() subtracts m_zero from it.
    double sum = m_boxTare.value_or(0.0);
    for (double c : m_chicks)
        sum += c;
    for (double c : m_boxChicks)
        sum += c;
    return sum;
}

void BalanceSimulator::changed()
{
    // Every change restarts settling; with 0 settle lines the very next line is stable.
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
        // indexOf compares doubles exactly, so the weight must equal the value placed, as two
        // parses of "42.37" do.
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
    // A new box replaces any earlier box and its chicks.
    m_boxTare = tare;
    m_boxChicks = chicks;
    changed();
}

bool BalanceSimulator::takeFromBox()
{
    if (m_boxChicks.isEmpty())
        return false;
    // Chicks leave the box in the order they were given.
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
    // Taring under a load makes target() 0 until the load changes.
    m_zero = load();
    changed();
}

void BalanceSimulator::readInput()
{
    char buffer[64];
    ssize_t n;
    while (isRunning() && (n = ::read(m_line.master(), buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            // Each 't' counts on its own, so "tt" tares twice; all other bytes are ignored.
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
            // With noise 3 and 8 settle lines, the amplitude starts at 3 g on the first unsettled
            // line; by the last one it has fallen to 0.375 g, which is raised to the 0.5 g floor.
            // The factor of 0.5 to 1 then keeps each offset at 0.25 g or more.
            const double amplitude = std::max(0.5, m_noise * m_settleLeft / std::max(1, m_settleLines));
            const double sign = m_random.bounded(2) ? 1.0 : -1.0;
            reading += sign * amplitude * (0.5 + 0.5 * m_random.generateDouble());
        }
        // With 8 settle lines, exactly 8 unsettled lines follow each change.
        --m_settleLeft;
    }
    const QByteArray line = format(reading, stable);
    // A line is counted and signalled only when it was written whole; a short or failed write is
    // dropped.
    if (::write(m_line.master(), line.constData(), size_t(line.size())) == line.size()) {
        ++m_linesSent;
        emit lineSent(line);
    }
}

QByteArray BalanceSimulator::format(double grams, bool stable) const
{
    // A reading that rounds to zero is shown without a sign, as a balance shows an empty pan.
    double shown = std::round(grams * 100.0) / 100.0;
    // -0.0 compares equal to 0.0, so this assignment replaces a negative zero, and "-0.00" never
    // appears.
    if (shown == 0.0)
        shown = 0.0;
    // 42.37 when stable becomes "ST,+0042.37  g\r\n"; the magnitude is zero-padded to 7
    // characters, with the sign in front.
    if (m_format == Format::Ewj)
        return QStringLiteral("%1,%2%3  g\r\n")
            .arg(stable ? QStringLiteral("ST") : QStringLiteral("US"))
            .arg(shown < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            .arg(std::abs(shown), 7, 'f', 2, QLatin1Char('0'))
            .toLatin1();
    // 42.37 when stable becomes "    42.37 g\r\n", right-aligned in 9 characters; while unstable,
    // a space stands in place of the g.
    return QStringLiteral("%1 %2\r\n")
        .arg(shown, 9, 'f', 2)
        .arg(stable ? QStringLiteral("g") : QStringLiteral(" "))
        .toLatin1();
}

} // namespace ScaleSim
