/*
 * Drives one serial port for the terminal tool. The window's timer calls tick, which checks the
 * port, retries or resets the link, and reads the waiting bytes into hex and text lines. The
 * change methods close the port and reopen it with the new line settings. m_status is set to zero
 * by start, reopen and the burst reset, and openSelected then adds its bits. noticeLoss clears
 * m_status when a port counted as open has closed. The send methods write through the same Tsb_com
 * and record in m_notSent whether the last send got nothing out.
 */
#include "TerminalLink.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr int opened = 1;
constexpr int listed = 2;
// 3, the value m_status must equal for the link to count as working.
constexpr int working = opened | listed;
// An incomplete link is tried again after this many ticks.
constexpr int retryAfterTicks = 10;
// More waiting bytes than this are no data worth showing but a flood or a broken driver count.
constexpr int burstLimit = 10000;
// These are the values given to m_reconnectGuard. tick resets the link only when the guard is 0,
// which none of these values is.
constexpr int guardAtStart = 10;
constexpr int guardAfterReset = 50;
constexpr int guardWhileReceiving = 20;
// Keeps bits 0 to 15 of the flags word.
constexpr quint32 flagBoxBits = 0xFFFF;

// The tool speaks German; the system's own texts for a file error are English, so the cause is told
// in the tool's words.
QString unreadable(const QString& path)
{
    const QFileInfo file(path);
    QString cause;
    if (!file.exists())
        cause = QStringLiteral(": sie existiert nicht");
    else if (file.isDir())
        cause = QStringLiteral(": das ist ein Ordner");
    else if (!file.isReadable())
        cause = QStringLiteral(": keine Leseberechtigung");
    // A missing file gives "Die Datei x kann nicht gelesen werden: sie existiert nicht."; when no
    // cause is found, the sentence ends without one.
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden%2.").arg(path, cause);
}
} // namespace

TerminalLink::TerminalLink(SerialPortList& ports) : m_ports(ports), m_com(&ports) {}

void TerminalLink::start(const QString& portName)
{
    // Nothing opens here. With m_ticks at 0, the retry in tick first opens the port on the
    // eleventh tick, when m_ticks reaches 11.
    m_status = 0;
    m_selectedPort = portName;
    m_reconnectGuard = guardAtStart;
}

void TerminalLink::selectPort(const QString& portName)
{
    m_selectedPort = portName;
    reopen();
}

void TerminalLink::reopen()
{
    // The port is closed and the status cleared, the flags are cut to 16 bits, and the port number
    // is set. openSelected then rebuilds the status from scratch.
    m_com.CloseCom();
    m_status = 0;
    // The window's flag boxes hold the low 16 bits; that is what the port opens with.
    m_com.setFlags(m_com.Flags() & flagBoxBits);
    m_com.setPort(portNumber());
    openSelected();
}

void TerminalLink::openSelected()
{
    // The two bits are set independently. A port that opens but is not listed gives 1, and a
    // listed port that fails to open gives 2. Only 3 clears m_notSent.
    if (m_com.OpenCom())
        m_status |= opened;
    if (m_ports.contains(m_com.Port()))
        m_status |= listed;
    if (m_status == working)
        m_notSent = false;
}

void TerminalLink::noticeLoss(TickReport& report)
{
    // noticeLoss acts only when the status says open but the port no longer is. tick calls it both
    // before and after reading, so a loss found by checkLine or during the reads is reported in
    // the same tick.
    if (!(m_status & opened) || m_com.isOpen())
        return;
    m_status = 0;
    report.linkLost = true;
}

qint32 TerminalLink::baudOf(const QString& baudText)
{
    QString digits;
    for (const QChar c : baudText) {
        if (c.isDigit())
            digits += c;
    }
    // "19200 Bd" gives 19200. Digits are joined across gaps, so "1 200" gives 1200, and a text
    // with no digits gives 0.
    return digits.toInt();
}

// The new rate is set on a closed port, and reopen then opens the port with it.
void TerminalLink::changeBaud(const QString& baudText)
{
    m_com.CloseCom();
    m_com.setBaud(baudOf(baudText));
    reopen();
}

void TerminalLink::changeBits(qint32 bits)
{
    m_com.CloseCom();
    m_com.setBit(bits);
    reopen();
}

void TerminalLink::changeParity(char parity)
{
    m_com.CloseCom();
    m_com.setParity(parity);
    reopen();
}

// reopen cuts the given word to its low 16 bits before the port opens.
void TerminalLink::changeFlags(quint32 flags)
{
    m_com.setFlags(flags);
    reopen();
}

TickReport TerminalLink::tick()
{
    TickReport report;
    report.waiting = m_com.GetInCount();
    // A quiet line is where a device that went away shows; a busy one fails its reads instead.
    if (report.waiting == 0 && m_status == working)
        m_com.checkLine();
    // An open port that failed its line check is noticed here, before any retry.
    noticeLoss(report);
    ++m_ticks;

    // While the link is incomplete, the port list is re-read and the port reopened. m_ticks
    // restarts at 0, so the next try comes 11 ticks later.
    if (m_status < working && m_ticks > retryAfterTicks) {
        // A port plugged in since the last look shows up here.
        m_ports.refresh();
        report.portsRefreshed = true;
        reopen();
        m_ticks = 0;
    }

    // The link is reset when the guard is 0 or more than 10000 bytes wait. The port reopens
    // without re-reading the list, the guard becomes 50, and Flush discards what was waiting.
    if (m_reconnectGuard == 0 || m_com.GetInCount() > burstLimit) {
        m_status = 0;
        m_com.CloseCom();
        openSelected();
        m_reconnectGuard = guardAfterReset;
        m_com.Flush();
        report.burstReset = true;
    }

    // Reading comes after the checks, so after a reset only bytes that arrived after the purge are
    // taken.
    receive(report);
    noticeLoss(report);
    return report;
}

void TerminalLink::receive(TickReport& report)
{
    // The count is read again after each byte. The loop stops when nothing waits, when more than
    // 10000 bytes wait, or when the budget is used up; with the default budget a tick takes at
    // most 65536 bytes.
    for (int waiting = m_com.GetInCount();
         waiting >= 1 && waiting <= burstLimit && report.received < m_tickBudget;
         waiting = m_com.GetInCount()) {
        // Each received byte puts the guard back to 20.
        m_reconnectGuard = guardWhileReceiving;
        const quint8 b = m_com.ReadChar();
        ++report.received;
        ++m_receivedBytes;
        // Every byte goes to both builders, and it may finish a line in one and not in the other.
        if (const auto line = m_hexLine.add(b))
            report.hexLines << *line;
        if (const auto line = m_textLine.add(b))
            report.textLines << *line;
    }
}

QString TerminalLink::connectionText() const
{
    const QString number = QString::number(portNumber());
    // Status 1 (open but not listed) falls through to the default branch and reads as connected,
    // the same as 3.
    switch (m_status) {
    case 0:
        return QStringLiteral("COM") + number + QStringLiteral(" Keine Verbindung");
    case listed:
        return QStringLiteral("Com") + number +
               QStringLiteral(": existiert, kann aber nicht geöffnet werden");
    default:
        break;
    }
    QString text = QStringLiteral("Com") + number + QStringLiteral(": verbunden");
    if (m_com.rateRefused()) {
        text += QStringLiteral(", Baudrate %1 nicht möglich, läuft mit %2")
                    .arg(m_com.Baud())
                    .arg(m_com.lineRate());
    }
    return text;
}

QString TerminalLink::statusText() const
{
    // The raw bit set is shown, e.g. "Status : 3" for a working link.
    const QString status = QStringLiteral("Status : %1").arg(m_status);
    return m_notSent ? status + QStringLiteral(", nichts gesendet") : status;
}

QString TerminalLink::tickText() const
{
    // For example, "7 3" after seven ticks on a working link.
    return QStringLiteral("%1 %2").arg(m_ticks).arg(m_status);
}

bool TerminalLink::sendText(const QString& text, LineEnd end)
{
    // toLatin1 replaces characters outside Latin-1 with '?'.
    QByteArray bytes = text.toLatin1();
    if (end == LineEnd::Cr)
        bytes += '\r';
    else if (end == LineEnd::CrLf)
        bytes += "\r\n";
    // Text and line end go out in one write. A failure is remembered until a later send works or
    // the link becomes working.
    const bool sent = m_com.write(bytes);
    m_notSent = !sent;
    return sent;
}

TerminalLink::FileResult TerminalLink::sendFile(const QString& path)
{
    FileResult result;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    // readAll runs only on an opened file. A read error after opening also ends the call before
    // any byte is sent.
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        result.error = unreadable(path);
        return result;
    }
    result.size = bytes.size();
    for (const char byte : bytes) {
        // Each byte gets its own write, so result.sent counts exactly the bytes written. A failure
        // on the fourth byte of a 10-byte file reports "3 von 10 Bytes gesendet".
        if (!m_com.write(QByteArray(1, byte))) {
            // m_notSent becomes true only when not even the first byte went out; otherwise it is
            // cleared.
            m_notSent = result.sent == 0;
            result.error = QStringLiteral("Senden abgebrochen: %1 von %2 Bytes gesendet")
                               .arg(result.sent)
                               .arg(result.size);
            return result;
        }
        ++result.sent;
    }
    return result;
}
