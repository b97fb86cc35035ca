#pragma once

#include "ByteTrace.h"
#include "Telegram.h"
#include "serial/SerialPortList.h"
#include "serial/Tsb_com.h"

#include <QObject>
#include <functional>

class QSocketNotifier;
class QTimer;
class TProtokoll;

// The link to the scale: the port, the receiver that cuts telegrams out of the byte stream, and
// the counters that decide when the link counts as lost, all counted in 100 ms ticks. Received
// bytes are taken as soon as they arrive (the port's descriptor is watched), so a data page costs
// its wire time and not a timer tick; time-outs still run on the tick. A port whose device fails or
// goes away is closed at once and the link reported broken; opencomport opens it again once the
// name has a device.
class ScaleLink : public QObject
{
    Q_OBJECT

public:
    // Bits of the link status.
    enum Status { PortListed = 1, PortOpen = 2, TelegramReceived = 4, SerialReceived = 8, AllBits = 15 };
    static constexpr int ReplyTimeoutTicks = 50;
    static constexpr int WatchdogAfterByte = 30;
    static constexpr int WatchdogRecheck = 10;
    static constexpr int TooManyWaiting = 2000;
    // A frame whose bytes stop for this many ticks is not coming any more (the scale sends a telegram
    // in one go); the bytes held for it are scanned for telegrams and let go.
    static constexpr int QuietTicks = 3;

    ScaleLink(SerialPortList& ports, TProtokoll& log, QObject* parent = nullptr);
    ~ScaleLink() override;

    Tsb_com& com() { return m_com; }
    SerialPortList& ports() { return m_ports; }

    // Closes the port, then opens port `name` ("COM7" and "7" are port 7); the status gets the
    // listed and open bits as far as they hold. True when both hold. A port that opens is given
    // 100 ms through `wait` (a Bluetooth serial port connects while it opens), and so is one that
    // opens without being listed.
    bool opencomport(const QString& name, const std::function<void(int ms)>& wait);
    void close();

    // Frames the payload, writes it byte by byte, arms the reply timeout and logs it.
    void send_command(const QByteArray& payload);

    // Back to the state of a fresh read-out: receiver idle, counters zero.
    void reset();
    void startTicks();
    void stopTicks();

    int status() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    void addStatus(int bits) { m_status |= bits; }
    bool has(int bits) const { return (m_status & bits) == bits; }
    int configuredPort() const { return m_port; }
    void setConfiguredPort(int port) { m_port = port; }
    int knownPortCount() const { return m_portCount; }
    void rememberPortCount() { m_portCount = m_ports.count(); }

    int replyTimeout = 0; // ticks until the link counts as gone without any answer
    int portWatchdog = 0; // ticks until the port list is checked again
    int rxTicks() const { return m_ticks; }
    int txBytes() const { return m_sentBytes; }
    qint64 rxBytes() const { return m_receivedBytes; }
    int telegramsReceived() const { return m_telegrams; }
    ByteTrace& trace() { return m_trace; }
    void clearCounters();

    // Runs the receive path on bytes that did not come from the port (a recorded trace), as if they
    // had just been drained from it.
    void replay(const QByteArray& bytes);

Q_SIGNALS:
    void telegram(const QByteArray& payload);
    // The watchdog found the port gone, the port list changed, or the driver overflowing; or the
    // port failed while open (its device hung up or went away), which closes it.
    void broken();
    void tick();
    void traced();

private:
    void onTick();
    void drain();
    void feed(quint8 byte);
    // The component dropped a port whose device failed: the link is down until the flow opens the
    // port again.
    bool portLost();
    void dropNotifier();

    SerialPortList& m_ports;
    TProtokoll& m_log;
    Tsb_com m_com;
    QString m_portName;
    TelegramReceiver m_receiver;
    QTimer* m_timer;
    QSocketNotifier* m_notifier = nullptr;
    ByteTrace m_trace;
    int m_status = 0;
    int m_port = 0;
    int m_portCount = 0;
    int m_ticks = 0;
    int m_lastByteTick = 0;
    int m_sentBytes = 0;
    qint64 m_receivedBytes = 0;
    int m_telegrams = 0;
};
