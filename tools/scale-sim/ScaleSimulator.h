#pragma once

#include "FailureModes.h"
#include "Firmware.h"
#include "LineAlarm.h"
#include "RawPty.h"
#include "ScaleTrace.h"
#include "WirePacer.h"
#include "scale/Telegram.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRandomGenerator>

class QSocketNotifier;

namespace ScaleSim {

// A bird scale on a pseudo-terminal. The program opens slavePath() as it would open the scale's
// serial port. Everything runs on the caller's event loop (requests arrive through a socket
// notifier, answers leave through a timer), so a test may drive the program's read-out and the
// simulator in one thread, even while the read-out waits in nested event loops.
class ScaleSimulator : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultBaud = 115200;

    explicit ScaleSimulator(ScaleState state = {}, QObject* parent = nullptr);
    ~ScaleSimulator() override;

    ScaleState& state() { return m_firmware.state(); }
    void setFailures(const FailureModes& failures);
    // 0 delivers answers as fast as the pseudo-terminal takes them.
    void setBaud(int baud) { m_pacer = WirePacer(baud); }
    // While running, the map file binds COM<com> to the simulator's device.
    void setPortMap(const QString& file, int com) { m_line.setPortMap(file, com); }

    // Opens the pseudo-terminal and binds it in the port map; false with errorString() when the
    // system has no pseudo-terminal to give.
    bool start();
    // Closes the line, as unplugging the scale would, and takes it out of the port map.
    void stop();
    bool isRunning() const { return m_line.isOpen(); }
    bool hasHungUp() const { return m_hungUp; }
    QString slavePath() const { return m_line.slavePath(); }
    QString errorString() const { return m_line.errorString(); }

    // Every request payload received, in order, whether answered or not.
    const QList<QByteArray>& received() const { return m_received; }
    // Writes the conversation into the trace from now on, both directions as they go over the line
    // (nullptr stops). The trace must outlive the recording.
    void record(ScaleTrace* trace) { m_trace = trace; }
    // How many STX bytes the noise has sent.
    qint64 noiseStxSent() const { return m_noiseStx; }

signals:
    void requestReceived(const QByteArray& payload);
    void hungUp();

private:
    void readRequests();
    void handle(const QByteArray& request);
    bool countsTowardsHangup(const QByteArray& request);
    void send(const QByteArray& payload);
    void drain();
    void scheduleDrain();
    void hangUpWhenDrained();

    Firmware m_firmware;
    FailureModes m_failures;
    WirePacer m_pacer{DefaultBaud};
    TelegramReceiver m_receiver;
    QList<QByteArray> m_received;
    ScaleTrace* m_trace = nullptr;

    Pty::RawPty m_line{B115200};
    QSocketNotifier* m_notifier = nullptr;

    QByteArray m_output;
    LineAlarm m_drainAlarm;
    QElapsedTimer m_clock;
    // When the line has carried the last request bytes read so far.
    qint64 m_requestDueNs = 0;
    QRandomGenerator m_noise;
    qint64 m_telegramsSent = 0;
    qint64 m_bytesSent = 0;
    qint64 m_noiseStx = 0;
    qint64 m_lastWriteNs = 0;
    int m_pagesServed = 0;
    bool m_hangupPending = false;
    qint64 m_hangupSinceNs = 0;
    bool m_hungUp = false;
};

} // namespace ScaleSim
