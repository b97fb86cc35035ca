#pragma once

#include "BalanceReceiver.h"
#include "ChickSeriesStore.h"
#include "ChickWeighing.h"
#include "serial/SerialPortList.h"
#include "serial/Tsb_com.h"

#include <functional>

class Tdm;

// Everything the chick weighing window does apart from showing it: the balance's port, the receiver,
// the weighing procedure and the settings of section [kern]. The window's timer calls tick() every
// 100 ms; the configuration dialog works on the same session.
class ChickSession
{
public:
    static constexpr int PortTestAttempts = 20;

    explicit ChickSession(Tdm& dm, ChickWeighing::Clock clock = &QDateTime::currentDateTime);

    // Reads [kern] (port, stability constant, balance type, mode) and starts the procedure afresh
    // with the first series; the port is opened by the next tick.
    void start();
    // Stores the weights of an unfinished series and closes the port.
    void stop();
    void tick();

    // "Tara": the single byte t, without framing or line end.
    bool tare();
    // "0" → "1" → "2" → "0", written to [kern] mode.
    int cycleMode();

    // [kern] stabilkonst as the window uses it: a value that is no number from 0 to 32 counts as 10.
    int storedStability() const;
    int storedPort() const;
    bool writeSettings(const QString& stability, int port);

    // Tries the balance on `port` up to 20 times, each time reopening the port and waiting up to six
    // ticks (through `wait`, which must let the window's timer run) for a weight line. A port that
    // passes is written to [kern] comport at once; after 20 failures the component goes back to the
    // stored port. `progress` hears each attempt: passed or not, and the attempts left.
    bool testPort(int port, const std::function<void(int ms)>& wait,
                  const std::function<void(bool passed, int left)>& progress = {});

    // Gives the component a new port number and reopens it.
    void switchPort(int port);

    ChickWeighing& weighing() { return m_weighing; }
    BalanceReceiver& receiver() { return m_receiver; }
    Tsb_com& com() { return m_com; }
    SerialPortList& ports() { return m_ports; }

private:
    Tdm& m_dm;
    SerialPortList m_ports;
    Tsb_com m_com;
    BalanceReceiver m_receiver;
    ChickSeriesStore m_store;
    ChickWeighing m_weighing;
};
