/*
 * The link to the scale runs on a 100 ms timer that is restarted at the end of each tick, and on a
 * socket notifier on the open port's handle. Both paths drain received bytes into feed(), which
 * traces each byte and hands it to the receiver. The receiver's callback, set in the constructor,
 * counts the telegram, clears the reply timeout and emits telegram(). m_status is shared by all
 * paths: opencomport() sets the listed and open bits, the callback adds the telegram bit, and an
 * expired reply timeout, a failed watchdog check or portLost() set it to zero. send_command() arms
 * replyTimeout; every received byte clears it and re-arms portWatchdog.
 */
#include "ScaleLink.h"

#include "i18n/TProtokoll.h"

#include <QSocketNotifier>
#include <QTimer>

ScaleLink::ScaleLink(SerialPortList& ports, TProtokoll& log, QObject* parent)
    : QObject(parent), m_ports(ports), m_log(log), m_receiver([this](const QByteArray& payload) {
          // This runs once per complete telegram. Clearing replyTimeout before the signal keeps
          // the tick from zeroing the status while the answer is handled.
          ++m_telegrams;
          m_trace.telegramComplete();
          m_log.Schreiben(QStringLiteral("Telegramm gelesen"));
          m_status |= TelegramReceived;
          replyTimeout = 0;
          Q_EMIT telegram(payload);
      }),
      m_timer(new QTimer(this))
{
    m_com.setPortList(&m_ports);
    // The line runs at 115200 baud with no parity and 8 data bits.
    m_com.setBaud(115200);
    m_com.setParity('n');
    m_com.setBit(8);
    m_com.setFlags(0);
    // This is the 100 ms tick in which every tick constant of the header is counted.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &ScaleLink::onTick);
}

ScaleLink::~ScaleLink()
{
    close();
}

void ScaleLink::close()
{
    dropNotifier();
    m_com.CloseCom();
}

void ScaleLink::dropNotifier()
{
    if (!m_notifier)
        return;
    // It may be the notifier whose signal is running now.
    m_notifier->setEnabled(false);
    // The notifier was disabled first, so no further activation reaches drain() before the
    // deferred delete runs.
    m_notifier->deleteLater();
    m_notifier = nullptr;
}

bool ScaleLink::portLost()
{
    // A notifier exists only after a successful open. A notifier whose port is no longer open
    // therefore means the component closed the port itself.
    if (!m_notifier || m_com.isOpen())
        return false;
    dropNotifier();
    m_status = 0;
    m_log.Schreiben(QStringLiteral("Comport getrennt ") + m_portName);
    Q_EMIT broken();
    return true;
}

bool ScaleLink::opencomport(const QString& name, const std::function<void(int ms)>& wait)
{
    close();
    m_status = 0;
    m_portName = name;
    m_port = SerialPortList::portNumberOf(name);
    m_com.setPort(m_port);
    if (m_ports.contains(m_port)) {
        m_status = PortListed;
        m_log.Schreiben(QStringLiteral("1.Comport existiert ") + name);
    }
    if (m_com.OpenCom()) {
        m_status |= PortOpen;
        m_log.Schreiben(QStringLiteral("Comport kann geöffnet werden ") + name);
        m_notifier = new QSocketNotifier(m_com.handle(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ScaleLink::drain);
    }
    // The whole status is compared before the wait. A port that opens but is not listed still gets
    // the 100 ms but returns false.
    if (m_status == (PortListed | PortOpen)) {
        wait(100);
        m_log.Schreiben(QStringLiteral("3.Comport existiert und geöffnet ") + name);
    } else if (m_status == PortOpen) {
        m_log.Schreiben(QStringLiteral("2.Comport kann geöffnet werden, existiert aber nicht ") + name);
        wait(100);
    }
    // The scale may still be answering a program that ended in the middle of a read-out (killed, or
    // its cable pulled): such an answer arriving during the wait sets the telegram bit, and the port
    // is no less open for it.
    return (m_status & (PortListed | PortOpen)) == (PortListed | PortOpen);
}

void ScaleLink::send_command(const QByteArray& payload)
{
    const QByteArray telegram = Telegram::frame(payload);
    // Bytes are written one at a time. m_sentBytes counts only the writes that succeed, so the
    // trace can show fewer bytes than the frame holds.
    for (char byte : telegram) {
        if (m_com.write(QByteArray(1, byte)))
            ++m_sentBytes;
    }
    // The timeout is armed after the write. With 50 ticks, onTick() zeroes the status on the 49th
    // tick without an answer, about 4.9 s, and then lets the counter run to 0.
    replyTimeout = ReplyTimeoutTicks;
    m_trace.sent(m_sentBytes, telegram);
    m_log.Schreiben(QStringLiteral("Sende Kommando ") + QString::fromLatin1(Telegram::hex(telegram)));
    Q_EMIT traced();
}

void ScaleLink::reset()
{
    m_receiver.reset();
    clearCounters();
    m_telegrams = 0;
}

void ScaleLink::clearCounters()
{
    m_ticks = 0;
    m_lastByteTick = 0;
    m_sentBytes = 0;
}

void ScaleLink::startTicks()
{
    m_timer->start();
}

void ScaleLink::stopTicks()
{
    m_timer->stop();
}

void ScaleLink::onTick()
{
    // The timer is stopped for the whole tick and started again at its end. A slow tick (a drain
    // or a port-list refresh) therefore never overlaps the next one, and the 100 ms counts from
    // the end of the previous tick.
    m_timer->stop();
    ++m_ticks;
    const int waiting = m_com.GetInCount();
    if (replyTimeout > 0 && --replyTimeout == 1)
        m_status = 0;
    // After each byte the watchdog is 30 ticks (3 s); after that it rechecks every 10 ticks while
    // nothing arrives. A changed port count, 2000 or more bytes waiting, or the configured port
    // missing from the list breaks the link. m_portCount is updated so that the same change is
    // reported once.
    if (portWatchdog > 0 && --portWatchdog == 0) {
        portWatchdog = WatchdogRecheck;
        m_com.checkLine();
        m_ports.refresh();
        if (m_ports.count() != m_portCount || waiting > TooManyWaiting || !m_ports.contains(m_port)) {
            m_status = 0;
            m_portCount = m_ports.count();
            Q_EMIT broken();
        }
    }
    // A backlog of 2000 bytes or more is not drained here; the watchdog treats it as an overflow.
    if (waiting > 0 && waiting < TooManyWaiting)
        drain();
    // If com_var() is not zero and no byte has come for 3 ticks (about 300 ms), the receiver is
    // told the line went quiet.
    if (m_receiver.com_var() != 0 && m_ticks - m_lastByteTick >= QuietTicks)
        m_receiver.lineQuiet();
    // This re-enables the notifier that drain() mutes when it finds nothing to read, unless the
    // port has just been lost.
    if (!portLost() && m_notifier)
        m_notifier->setEnabled(true);
    Q_EMIT tick();
    m_timer->start();
}

void ScaleLink::drain()
{
    // Without both bits, for example after a timeout zeroed the status, received bytes stay in the
    // driver and the notifier is kept quiet.
    if (!has(PortListed | PortOpen)) {
        if (m_notifier)
            m_notifier->setEnabled(false);
        return;
    }
    // The whole burst is in the component's buffer after the first count; the loop takes it from
    // there and looks at the driver again only when it is used up.
    int waiting = m_com.GetInCount();
    if (waiting == 0 && m_notifier)
        m_notifier->setEnabled(false);
    bool any = false;
    // The loop reads while between 1 and 2999 bytes are waiting; a larger count is left alone.
    while (waiting > 0 && waiting < 3000) {
        const quint8 byte = m_com.ReadChar();
        portWatchdog = WatchdogAfterByte;
        replyTimeout = 0;
        feed(byte);
        any = true;
        waiting = m_com.GetInCount();
    }
    if (any)
        Q_EMIT traced();
    // A read may fail and make the component drop the port, so the check comes after the loop.
    portLost();
}

void ScaleLink::feed(quint8 byte)
{
    ++m_receivedBytes;
    m_lastByteTick = m_ticks;
    // A byte starts a telegram in the trace only if it is STX while com_var() is zero. m_telegrams
    // + 1 numbers the telegram that byte would begin.
    const bool starts = m_receiver.com_var() == 0 && byte == quint8(Telegram::STX);
    m_trace.received(byte, starts, m_telegrams + 1);
    m_receiver.feed(byte);
}

void ScaleLink::replay(const QByteArray& bytes)
{
    // Empty input changes nothing: no watchdog re-arm and no traced() signal.
    if (bytes.isEmpty())
        return;
    // The same as bytes drained from the port: each one shows the line is alive.
    portWatchdog = WatchdogAfterByte;
    replyTimeout = 0;
    for (char byte : bytes)
        feed(quint8(byte));
    Q_EMIT traced();
}
