#include "ScaleSimulator.h"
#include "MemoryImage.h"

#include <QSocketNotifier>
#include <algorithm>
#include <sys/ioctl.h>
#include <unistd.h>

namespace ScaleSim {

namespace {

// Output is handed to the pseudo-terminal in chunks of at most this much line time; the last chunk of
// an answer goes out as soon as the line would have carried its last byte, so an answer is not held
// back to the next whole interval.
constexpr qint64 DrainIntervalNs = 5 * 1000000;
constexpr qint64 SettleNs = 20 * 1000000;
constexpr qint64 GiveUpNs = 2000 * qint64(1000000);

} // namespace

ScaleSimulator::ScaleSimulator(ScaleState state, QObject* parent)
    : QObject(parent), m_firmware(std::move(state)), m_receiver([this](const QByteArray& p) { handle(p); }),
      m_noise(m_failures.noiseSeed)
{
    connect(&m_drainAlarm, &LineAlarm::fired, this, &ScaleSimulator::drain);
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

bool ScaleSimulator::start()
{
    if (isRunning())
        return true;
    if (!m_line.open())
        return false;
    m_line.setMasterNonBlocking();
    m_receiver.reset();
    m_output.clear();
    m_hangupPending = false;
    m_hungUp = false;
    m_pagesServed = 0;
    m_notifier = new QSocketNotifier(m_line.master(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ScaleSimulator::readRequests);
    return true;
}

void ScaleSimulator::stop()
{
    if (!isRunning())
        return;
    delete m_notifier;
    m_notifier = nullptr;
    m_drainAlarm.stop();
    m_line.close();
}

void ScaleSimulator::readRequests()
{
    char buffer[512];
    ssize_t n;
    while (isRunning() && (n = ::read(m_line.master(), buffer, sizeof buffer)) > 0) {
        // The request reaches the scale only once the line has carried it; the answer waits for that.
        m_requestDueNs = std::max(m_requestDueNs, m_clock.nsecsElapsed()) + m_pacer.lineNs(n);
        for (ssize_t i = 0; i < n && isRunning(); ++i) {
            if (m_trace)
                m_trace->add(ScaleTrace::Event::Kind::Sent, QByteArray(1, buffer[i]));
            m_receiver.feed(quint8(buffer[i]));
        }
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
    QByteArray onTheLine;
    for (char byte : bytes) {
        ++m_bytesSent;
        if (m_failures.dropEvery > 0 && m_bytesSent % m_failures.dropEvery == 0)
            continue;
        onTheLine.append(byte);
    }
    m_output.append(onTheLine);
    if (m_trace)
        m_trace->add(ScaleTrace::Event::Kind::Answered, onTheLine);
    if (wasIdle)
        m_pacer.restart(std::max(m_clock.nsecsElapsed(), m_requestDueNs));
    if (!m_pacer.paced())
        drain();
    else if (!m_drainAlarm.isActive())
        scheduleDrain();
}

void ScaleSimulator::scheduleDrain()
{
    const qint64 waitNs = m_pacer.dueAt(m_output.size()) - m_clock.nsecsElapsed();
    m_drainAlarm.startIn(std::min(waitNs, DrainIntervalNs));
}

void ScaleSimulator::drain()
{
    const qint64 allowed = m_pacer.take(m_clock.nsecsElapsed(), m_output.size());
    if (allowed > 0) {
        const ssize_t written = ::write(m_line.master(), m_output.constData(), size_t(allowed));
        if (written > 0) {
            m_output.remove(0, written);
            m_lastWriteNs = m_clock.nsecsElapsed();
        }
    }
    if (m_hangupPending)
        hangUpWhenDrained();
    else if (m_output.isEmpty())
        m_drainAlarm.stop();
    else
        scheduleDrain();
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
                           ioctl(m_line.slave(), TIOCINQ, &unread) == 0 && unread == 0;
    if (delivered || now - m_hangupSinceNs >= GiveUpNs) {
        stop();
        m_hungUp = true;
        if (m_trace)
            m_trace->add(ScaleTrace::Event::Kind::HungUp);
        emit hungUp();
    } else if (!m_drainAlarm.isActive()) {
        m_drainAlarm.startIn(DrainIntervalNs);
    }
}

} // namespace ScaleSim
