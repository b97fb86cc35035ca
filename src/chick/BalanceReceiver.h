#pragma once

#include "BalanceLine.h"

#include <QByteArray>
#include <QString>
#include <functional>

class SerialPortList;
class Tsb_com;

// Receives the lines a chick balance streams, one 100 ms tick at a time, and watches the link: a
// balance silent for 5 s is reported once a second, as "Waage nicht gefunden" while its port is
// listed and "Comport nicht gefunden" when it is not. A port whose device fails or goes away is
// closed by the component, and opened again by the tick once the port has a device again.
class BalanceReceiver
{
public:
    // Ticks without a byte before the balance counts as silent.
    static constexpr int Watchdog = 50;
    // A tick that finds more than this waiting has fallen behind: the backlog is thrown away.
    static constexpr int MaxWaiting = 2000;
    // A line that grows longer than this without a line feed is no balance line; it is dropped.
    static constexpr int MaxLine = 256;

    BalanceReceiver(Tsb_com& com, SerialPortList& ports) : m_com(com), m_ports(ports) {}

    void setBalanceType(BalanceType type) { m_type = type; }

    // Reads what arrived and hands every complete line to `evaluate`, which tells whether it was a
    // weight line. Returns the German text of the link's trouble, or an empty text.
    QString tick(const std::function<bool(const QByteArray&)>& evaluate);

    // Reopens the port (for a new port number): a line begun on the old port is forgotten and the
    // data flag cleared.
    bool reopen();

    int watchdog() const { return m_watchdog; }
    void setWatchdog(int ticks) { m_watchdog = ticks; }
    // Set when a weight line arrived in the last tick.
    bool dataFlag() const { return m_dataFlag; }
    // Weight lines received since the port was last (re)opened.
    qint64 linesSinceOpen() const { return m_lines; }

private:
    Tsb_com& m_com;
    SerialPortList& m_ports;
    BalanceType m_type = BalanceType::Ds8;
    QByteArray m_line;
    bool m_overlong = false;
    int m_watchdog = Watchdog;
    bool m_dataFlag = false;
    qint64 m_lines = 0;
};
