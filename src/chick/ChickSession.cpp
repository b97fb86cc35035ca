/*
 * Wires the balance's port list, serial component, receiver, store and weighing procedure
 * together, and keeps the [kern] settings in the program's ini file. Construction fixes the line
 * parameters, and start() reads the settings and resets the procedure. Each tick first advances
 * the procedure's countdowns, then feeds complete lines from the receiver into evaluateLine and
 * passes any link trouble, translated, to the status line. Port tests and switches reopen through
 * the receiver, so a half-read line from the old port is dropped.
 */
#include "ChickSession.h"

#include "data/Tdm.h"

namespace {

// Every key this file reads or writes lives in this section.
const QString Section = QStringLiteral("kern");

// Binary, DTR and RTS on: the balance needs no handshake, but some are powered from the modem lines.
constexpr quint32 BalanceLineFlags = 0x0001 | 0x0010 | 0x1000;

} // namespace

// Members are built in declaration order, so m_ports exists before m_com receives its address, and
// both exist before m_receiver. The translation lambda holds dm by reference, so dm must outlive
// the session.
ChickSession::ChickSession(Tdm& dm, ChickWeighing::Clock clock)
    : m_dm(dm), m_ports(dm.home().filePath(QStringLiteral("comports.ini"))), m_com(&m_ports),
      m_receiver(m_com, m_ports), m_store(dm.con()),
      m_weighing(
          m_store, dm.dialogs(), [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); },
          std::move(clock))
{
    // 9600 baud, 8 data bits, no parity.
    m_com.setBaud(9600);
    m_com.setBit(8);
    m_com.setParity('n');
    m_com.setFlags(BalanceLineFlags);
}

void ChickSession::start()
{
    const Settings settings = m_dm.settings();
    const IniFile& ini = settings.file();
    const BalanceType type =
        balanceTypeOf(ini.readString(Section, QStringLiteral("scale"), QStringLiteral("ds8")));
    m_weighing.setBalanceType(type);
    m_receiver.setBalanceType(type);
    bool ok = false;
    const int mode =
        ini.readString(Section, QStringLiteral("mode"), QStringLiteral("1")).trimmed().toInt(&ok);
    // A mode that is no number or lies outside 0 to 2, such as "7", becomes 1.
    m_weighing.setMode(ok && mode >= 0 && mode <= 2 ? mode : 1);
    m_weighing.setStability(storedStability());
    // restart keeps weights that were not yet stored and marks them as unstored.
    m_weighing.restart();
    // The port is only named here; the receiver's tick opens it once it finds it closed.
    m_com.setPort(storedPort());
    // The 5 s silence count starts now.
    m_receiver.setWatchdog(BalanceReceiver::Watchdog);
}

void ChickSession::stop()
{
    // Weights recorded but not yet stored would be lost with the window.
    if (!m_weighing.series().weights.isEmpty())
        m_weighing.finish();
    m_com.CloseCom();
}

void ChickSession::tick()
{
    // The procedure is ticked first, so its countdowns and tare wait drop before this tick's lines
    // are evaluated.
    m_weighing.tick();
    const QString trouble =
        m_receiver.tick([this](const QByteArray& line) { return m_weighing.evaluateLine(line); });
    if (!trouble.isEmpty())
        m_weighing.linkSilent(m_dm.Translator1.Uebersetzen(trouble));
}

bool ChickSession::tare()
{
    // If the write fails, no tare is marked pending.
    if (!m_com.write(QByteArrayLiteral("t")))
        return false;
    m_weighing.tareSent();
    return true;
}

int ChickSession::cycleMode()
{
    // Mode 2 wraps to 0.
    const int mode = (m_weighing.mode() + 1) % 3;
    m_weighing.setMode(mode);
    m_dm.settings().file().writeString(Section, QStringLiteral("mode"), QString::number(mode));
    return mode;
}

int ChickSession::storedStability() const
{
    bool ok = false;
    const int n = m_dm.settings()
                      .file()
                      .readString(Section, QStringLiteral("stabilkonst"), QStringLiteral("10"))
                      .trimmed()
                      .toInt(&ok);
    // "40" or "abc" both give 10.
    return ok && n >= 0 && n <= 32 ? n : 10;
}

int ChickSession::storedPort() const
{
    return SerialPortList::portNumberOf(
        m_dm.settings().file().readString(Section, QStringLiteral("comport"), QStringLiteral("1")));
}

bool ChickSession::writeSettings(const QString& stability, int port)
{
    IniFile ini = m_dm.settings().file();
    // The second write is skipped if the first fails.
    return ini.writeString(Section, QStringLiteral("stabilkonst"), stability) &&
           ini.writeString(Section, QStringLiteral("comport"), QString::number(port));
}

bool ChickSession::testPort(int port, const std::function<void(int ms)>& wait,
                            const std::function<void(bool passed, int left)>& progress)
{
    m_receiver.setWatchdog(BalanceReceiver::Watchdog);
    m_com.OpenCom();
    for (int attempt = 1; attempt <= PortTestAttempts; ++attempt) {
        m_com.setPort(port);
        m_receiver.reopen();
        // Only a line that arrives on the reopened port counts: a flag left from the port before
        // would pass any port.
        for (int i = 0; i < 6 && m_receiver.linesSinceOpen() == 0; ++i) {
            m_receiver.setWatchdog(BalanceReceiver::Watchdog);
            wait(100);
        }
        const bool passed = m_receiver.linesSinceOpen() > 0;
        if (passed)
            m_dm.settings().file().writeString(Section, QStringLiteral("comport"), QString::number(port));
        if (progress)
            progress(passed, PortTestAttempts - attempt);
        if (passed)
            return true;
    }
    // Back to the balance the settings name, so the window keeps weighing.
    switchPort(storedPort());
    return false;
}

void ChickSession::switchPort(int port)
{
    m_com.CloseCom();
    m_com.setPort(port);
    // reopen closes the port again, then clears the partial line, the data flag and the line count
    // before opening.
    m_receiver.reopen();
}
