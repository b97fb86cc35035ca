#pragma once

#include "ScaleProtocol.h"

#include <QObject>
#include <QString>
#include <functional>

class QEventLoop;
class ScaleLink;
class Tdm;

// The conversation with the scale over its link: the answers it sends, its serial number, firmware
// version, parameter block and clock, and the search of the ports for it. It knows no widgets:
// questions go through the dialog service. Waits run nested event loops, so the link keeps
// receiving meanwhile; the read-out flow waits through the same session, so one abort ends them all.
class ScaleSession : public QObject
{
    Q_OBJECT

public:
    ScaleSession(Tdm& dm, ScaleLink& link, QObject* parent = nullptr);

    // Zone hours sent when the scale's clock is set; the computer's own zone unless changed.
    int clockZone;

    // The port the scale is looked for on: the `comport` setting, a port given instead, or the one
    // the port search found.
    const QString& portName() const { return m_portName; }
    void setPortName(const QString& name) { m_portName = name; }

    const QString& serialNumber() const { return m_serial; }
    void clearSerialNumber() { m_serial.clear(); }
    const QString& versionText() const { return m_version; }
    bool serialWritten() const { return m_serialWritten; }
    const ScaleParameters& parameters() const { return m_parameters; }

    // Opens every listed port in turn until a scale answers with its serial number; that port is
    // stored as the `comport` setting.
    bool scalesearch();
    bool ReadSN();
    bool GetVersion();
    // True when the firmware is older than the one whose list request this program relies on.
    bool versionsabgleich() const;
    // Asks the scale for its parameter block; false when none arrived within about a second.
    bool readParameters();
    void setClock(int zone);
    // One answer of the scale. List and page telegrams go on to the read-out flow.
    void check_com_data(const QByteArray& payload);

    // The number made of the digits of a version text: "V1.10.0" gives 1100.
    static qint64 versionNumber(const QString& version);

    // Processes events for `ms` milliseconds.
    void sleep(int ms);
    // Waits in steps of `stepMs`, decrementing `counter` per step, until `done` holds, the counter
    // runs out or the session is aborted. Returns whether `done` holds.
    bool waitTicks(int& counter, int stepMs, const std::function<bool()>& done);
    // Ends the current wait early: an answer came.
    void wake();
    // Ends every wait at once (the user closed the window) until `resume`.
    void abort();
    void resume();
    bool aborted() const { return m_aborted; }
    // The link broke since the last `clearLinkBroken`.
    bool linkBroken() const { return m_linkBroken; }
    void clearLinkBroken() { m_linkBroken = false; }
    // Milliseconds waited unconditionally (the fixed pauses between the read-out's steps).
    qint64 fixedWaitMs() const { return m_fixedWaitMs; }

Q_SIGNALS:
    void changed();
    void listTelegram(const QByteArray& payload);
    void page(const QByteArray& payload);

private:
    void onClock(const QByteArray& payload);
    QString tr(const QString& text) const;

    Tdm& m_dm;
    ScaleLink& m_link;
    QString m_portName;
    QString m_serial;
    QString m_version;
    ScaleParameters m_parameters;
    bool m_parametersReceived = false;
    bool m_serialWritten = false;
    bool m_aborted = false;
    bool m_linkBroken = false;
    qint64 m_fixedWaitMs = 0;
    QEventLoop* m_waitLoop = nullptr;
};
