#include "BalanceReceiver.h"

#include "serial/SerialPortList.h"
#include "serial/Tsb_com.h"

QString BalanceReceiver::tick(const std::function<bool(const QByteArray&)>& evaluate)
{
    QString trouble;
    m_dataFlag = false;
    if (m_watchdog > 0)
        --m_watchdog;
    if (m_watchdog == 0) {
        m_watchdog = 10;
        // A silent port may be one whose device went away; dropping it lets the next tick open the
        // device that has the name now.
        m_com.checkLine();
        m_ports.refresh();
        trouble = m_ports.contains(m_com.Port()) ? QStringLiteral("Waage nicht gefunden")
                                                 : QStringLiteral("Comport nicht gefunden");
    }

    const int waiting = m_com.GetInCount();
    if (waiting > 0 && waiting < MaxWaiting) {
        while (m_com.GetInCount() > 0) {
            const char byte = char(m_com.ReadChar());
            m_watchdog = Watchdog;
            if (byte == '\n') {
                if (!m_overlong && evaluate(m_line)) {
                    m_dataFlag = true;
                    ++m_lines;
                }
                m_line.clear();
                m_overlong = false;
            } else if (BalanceLine::accepts(byte, m_type) && !m_overlong) {
                m_line.append(byte);
                if (m_line.size() > MaxLine) {
                    m_overlong = true;
                    m_line.clear();
                }
            }
        }
    } else if (waiting >= MaxWaiting) {
        // Reading on would never catch up with a balance that streams faster than we read; starting
        // from fresh lines gets the window going again.
        m_com.Flush();
        m_line.clear();
    } else if (!m_com.isOpen()) {
        // Ports come and go (an adapter plugged in, a simulator started): look again before opening.
        m_ports.refresh();
        if (!m_com.OpenCom())
            trouble = QStringLiteral("Comport nicht gefunden");
    }
    return trouble;
}

bool BalanceReceiver::reopen()
{
    m_com.CloseCom();
    m_line.clear();
    m_overlong = false;
    m_dataFlag = false;
    m_lines = 0;
    m_ports.refresh();
    return m_com.OpenCom();
}
