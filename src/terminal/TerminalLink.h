#pragma once

#include "HexDumpLine.h"
#include "TextLine.h"
#include "serial/SerialPortList.h"
#include "serial/Tsb_com.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What one timer tick found, for the window to show.
struct TickReport
{
    int waiting = 0;             // bytes waiting when the tick began
    qint64 received = 0;         // bytes taken in this tick
    bool portsRefreshed = false; // the system's port list was read again
    bool burstReset = false;     // too many bytes waited: the link was reopened and purged
    bool linkLost = false;       // the open port failed (its device went away) and was closed
    QStringList hexLines;        // finished hex-dump lines, oldest first
    QStringList textLines;       // finished text lines, oldest first
};

// The terminal tool's link on one serial port, driven by its 100 ms timer and kept apart from any
// widget. It opens the selected port, retries while the link is incomplete, reads what arrives into
// hex-dump and text lines, and sends text and files.
//
// The link status is a bit set: 1 the port is open, 2 the system lists it; 3 is a working link. A
// port whose device fails or goes away is closed and the status drops to 0; the retry opens it
// again once the name has a device.
//
// One tick takes at most a budget of bytes (64 KiB), so a device that floods the line faster than
// the window can show it leaves the window answering; what the tick leaves waits for the next one.
class TerminalLink
{
public:
    enum class LineEnd { None, Cr, CrLf };

    struct FileResult
    {
        qint64 sent = 0;
        qint64 size = 0;
        QString error; // empty when every byte went out
    };

    // `ports` is the system's port list the link opens ports from and refreshes; not owned.
    explicit TerminalLink(SerialPortList& ports);

    Tsb_com& com() { return m_com; }
    SerialPortList& ports() { return m_ports; }

    // The link starts closed, waiting for the first refresh of the timer to open `portName`.
    void start(const QString& portName);
    const QString& selectedPort() const { return m_selectedPort; }
    void selectPort(const QString& portName);

    // Closes and opens the selected port again with the current settings.
    void reopen();
    // The rate of a baud list text: its digits ("19200 Bd" gives 19200, no digits 0).
    static qint32 baudOf(const QString& baudText);
    void changeBaud(const QString& baudText);
    void changeBits(qint32 bits);
    void changeParity(char parity);
    // The low 16 bits are the flag boxes of the window.
    void changeFlags(quint32 flags);

    TickReport tick();
    static constexpr qint64 TickBudget = 64 * 1024;
    void setTickBudget(qint64 bytes) { m_tickBudget = bytes; }

    int status() const { return m_status; }
    int ticks() const { return m_ticks; }
    // Every byte taken from the port since the link was made.
    qint64 receivedBytes() const { return m_receivedBytes; }
    int portNumber() const { return SerialPortList::portNumberOf(m_selectedPort); }
    // The connection label; it tells when the driver runs the line at another rate than chosen.
    QString connectionText() const;
    // The status label; it tells when the last send found no link and sent nothing.
    QString statusText() const;
    QString tickText() const;

    // Sends the text's 8-bit characters with the line end in one write; false when the port is
    // closed or the line took not all of it.
    bool sendText(const QString& text, LineEnd end);
    // Reads the whole file first, then writes it one byte per write call. A file that cannot be
    // read sends nothing; a write that fails stops the sending. Both are told in the result.
    FileResult sendFile(const QString& path);

private:
    void openSelected();
    void noticeLoss(TickReport& report);
    void receive(TickReport& report);

    SerialPortList& m_ports;
    Tsb_com m_com;
    QString m_selectedPort;
    int m_status = 0;
    int m_ticks = 0;
    // 10 at the start, 50 after a reset, 20 while bytes arrive; at 0 the link is reset as after a
    // flood. Nothing counts it down: a quiet port is left alone rather than reopened (which would
    // drop DTR and restart many devices), so in practice the flood is what resets the link.
    int m_reconnectGuard = 10;
    qint64 m_tickBudget = TickBudget;
    qint64 m_receivedBytes = 0;
    // The last send found no link: nothing went out. Cleared by a send that works or a working link.
    bool m_notSent = false;
    HexDumpLine m_hexLine;
    TextLine m_textLine;
};
