// The chick weighing end to end: the session reads a simulated balance through a real pseudo-
// terminal and stores into a real database file; the port test of the configuration finds it.
#include "BalanceSimulator.h"
#include "DialogResponder.h"
#include "RawPty.h"
#include "TempProgramHome.h"
#include "chick/ChickSession.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <termios.h>
#include <unistd.h>

using ScaleSim::BalanceSimulator;

namespace {

// Number under which the simulator lists its pseudo-terminal in comports.ini and which the
// settings point at. The port-search tests compare the stored comport against it.
constexpr int BalancePort = 5;

// A session on a fresh home with its 100 ms timer running, as the window drives it.
struct Station
{
    // Members are built before this body runs, so dm and the session already exist when the
    // balance section of the settings is written here; go() starts them afterwards.
    explicit Station(BalanceSimulator::Format format, const QString& type, int stability, int mode = 0)
        : sim(format)
    {
        sim.setRate(40);
        sim.setSettleLines(6);
        sim.setNoise(3.0);
        // The simulator enters its pseudo-terminal in the home's comports.ini as COM5, the same
        // number written to the "kern" comport key below.
        sim.setPortMap(home.filePath("comports.ini"), BalancePort);
        IniFile ini = home.settings().file();
        ini.writeString("kern", "comport", QString::number(BalancePort));
        ini.writeString("kern", "stabilkonst", QString::number(stability));
        ini.writeString("kern", "scale", type);
        ini.writeString("kern", "mode", QString::number(mode));
        timer.setInterval(100);
        // The lambda captures this, so a Station must stay where it was built: copying or moving
        // it would leave the timer ticking into the old session.
        QObject::connect(&timer, &QTimer::timeout, [this] { session.tick(); });
    }

    // The simulator is started first so its port is listed before the session opens it. The timer
    // starts last, so no tick reaches a session that has not been started.
    void go()
    {
        // QVERIFY returns only from go(), not from the calling test, so a failed start shows as a
        // failure while the caller still runs on.
        QVERIFY(sim.start());
        session.start();
        timer.start();
    }

    // Declaration order is construction order: dm takes its path from home, and session takes dm.
    // Destruction runs in reverse, so the timer is gone before the session it calls into.
    TempProgramHome home;
    DialogResponder responder;
    BalanceSimulator sim;
    Tdm dm{home.home()};
    ChickSession session{dm};
    QTimer timer;
};

// Returns the values of every measurement whose series has dev_sn 'Kern440', ordered by
// measurement number. series is optional; it receives the testseries_id of the last row read and
// is left untouched when the query yields nothing.
QList<double> storedWeights(const Tdm& dm, int* series = nullptr)
{
    // The JOIN drops measurements that have no matching series row.
    QSqlQuery q = runSql(dm.con(), {QStringLiteral("SELECT t.testseries_id, m.value FROM measurements m "
                                                   "JOIN testseries t ON t._id = m.testseries_id "
                                                   "WHERE t.dev_sn = 'Kern440' ORDER BY m.number")});
    QList<double> weights;
    while (q.next()) {
        if (series)
            *series = q.value(0).toInt();
        weights.append(q.value(1).toDouble());
    }
    return weights;
}

// A pseudo-terminal nobody writes to, listed as COM<com>.
struct SilentPort
{
    SilentPort(const QString& map, int com)
    {
        line.setPortMap(map, com);
        line.open();
    }
    // B9600 is the termios 9600 baud constant.
    Pty::RawPty line{B9600};
};

} // namespace

class ChickLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void mode0SeriesLandsInTheDatabase_data();
    void mode0SeriesLandsInTheDatabase();
    void tareByteReachesTheBalance();
    void silentBalanceIsReported();
    void balanceBackUnderItsNameIsOpenedAgain();
    void portTestFindsTheBalance();
    void portTestGivesUpOnASilentPort();
    void simulatorRunsAScriptAndCommands();
    void cliReadsASettledWeight();
};

// Format goes in as an int, so the data column needs no registered enum type; the test casts it
// back. Stability 10 and stability 0 are both run for ds8.
void ChickLinkTest::mode0SeriesLandsInTheDatabase_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("stability");
    QTest::newRow("ds8, the window's filter over 10") << int(BalanceSimulator::Format::Ds8) << "ds8" << 10;
    QTest::newRow("ds8, the balance's mark") << int(BalanceSimulator::Format::Ds8) << "ds8" << 0;
    QTest::newRow("ewj, the balance's mark") << int(BalanceSimulator::Format::Ewj) << "ewj" << 0;
}

void ChickLinkTest::mode0SeriesLandsInTheDatabase()
{
    QFETCH(int, format);
    QFETCH(QString, type);
    QFETCH(int, stability);
    Station s(BalanceSimulator::Format(format), type, stability);
    s.go();
    ChickWeighing& w = s.session.weighing();
    w.setTareText(QStringLiteral("0"));
    w.setHouseText(QStringLiteral("4"));
    // The weighing must reach state 3 before the first chick goes on. Each QTRY below polls for up
    // to 10 s while the event loop keeps the timer and the simulator running.
    QTRY_COMPARE_WITH_TIMEOUT(w.state(), 3, 10000);

    const QList<double> chicks{42.37, 38.9, 45.12, 40.05};
    // One cycle per chick: place it, wait until the series holds i + 1 weights, lift it, then wait
    // for state 3 again before the next chick goes on.
    for (int i = 0; i < chicks.size(); ++i) {
        s.sim.place(chicks[i]);
        QTRY_COMPARE_WITH_TIMEOUT(w.series().weights.size(), i + 1, 10000);
        s.sim.lift();
        QTRY_COMPARE_WITH_TIMEOUT(w.state(), 3, 10000);
    }
    // Log lines read "<number>. <grams>" with two decimals, so the fourth chick, 40.05, gives "4.
    // 40.05".
    QCOMPARE(w.log().last(), QStringLiteral("4. 40.05"));
    w.finish();
    int series = 0;
    // finish() writes the series. The stored values must equal the placed weights exactly, and a
    // fresh home gives testseries_id 1.
    QCOMPARE(storedWeights(s.dm, &series), chicks);
    QCOMPARE(series, 1);
    // The whole run must pass without any dialog being asked.
    QVERIFY(s.responder.requests().isEmpty());
}

void ChickLinkTest::tareByteReachesTheBalance()
{
    Station s(BalanceSimulator::Format::Ds8, QStringLiteral("ds8"), 10);
    s.go();
    s.sim.place(150.0);
    // Waiting for a first line ensures the port is open and streaming before the tare byte is
    // sent.
    QTRY_VERIFY_WITH_TIMEOUT(s.session.receiver().linesSinceOpen() > 0, 5000);
    QVERIFY(s.session.tare());
    QTRY_COMPARE_WITH_TIMEOUT(s.sim.taresReceived(), 1, 5000);
    // A received tare resets the simulator's target to zero, and the window's live weight then
    // shows "0.00g".
    QCOMPARE(s.sim.target(), 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(s.session.weighing().liveWeight(), QStringLiteral("0.00g"), 5000);
}

void ChickLinkTest::silentBalanceIsReported()
{
    Station s(BalanceSimulator::Format::Ds8, QStringLiteral("ds8"), 10);
    s.go();
    QTRY_VERIFY_WITH_TIMEOUT(s.session.receiver().linesSinceOpen() > 0, 5000);
    s.sim.stop(); // unplugged: the port leaves the list
    QTRY_COMPARE_WITH_TIMEOUT(s.session.weighing().status(), QStringLiteral("Comport nicht gefunden"), 8000);

    // A listed port that stays silent.
    SilentPort silent(s.home.filePath("comports.ini"), 6);
    // The watchdog is set after switchPort. The test expects the silent port to be reported within
    // 3000 ms.
    s.session.switchPort(6);
    s.session.receiver().setWatchdog(3);
    QTRY_COMPARE_WITH_TIMEOUT(s.session.weighing().status(), QStringLiteral("Waage nicht gefunden"), 3000);
}

// The balance's adapter is pulled and plugged in again under the same port: the dead descriptor is
// let go at once and the balance is read again as soon as it is back.
void ChickLinkTest::balanceBackUnderItsNameIsOpenedAgain()
{
    Station s(BalanceSimulator::Format::Ds8, QStringLiteral("ds8"), 10);
    s.go();
    QTRY_VERIFY_WITH_TIMEOUT(s.session.receiver().linesSinceOpen() > 0, 5000);
    s.sim.stop();
    // Within 1 s of the port vanishing, the session has closed its descriptor and reports the port
    // as missing.
    QTRY_VERIFY_WITH_TIMEOUT(!s.session.com().isOpen(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(s.session.weighing().status(), QStringLiteral("Comport nicht gefunden"), 1000);

    // This baseline means only lines read after the restart count. Asking for more than five more
    // needs a steady stream, not one stale line.
    const qint64 linesBefore = s.session.receiver().linesSinceOpen();
    QVERIFY(s.sim.start());
    QTRY_VERIFY_WITH_TIMEOUT(s.session.receiver().linesSinceOpen() > linesBefore + 5, 3000);
    QVERIFY(s.session.tare());
    QTRY_COMPARE_WITH_TIMEOUT(s.sim.taresReceived(), 1, 3000);
}

void ChickLinkTest::portTestFindsTheBalance()
{
    Station s(BalanceSimulator::Format::Ds8, QStringLiteral("ds8"), 10);
    // The settings point at port 9, so a stored 5 can only come from testPort.
    s.home.settings().file().writeString("kern", "comport", "9"); // not the balance's port
    s.go();
    QList<std::pair<bool, int>> attempts;
    // testPort takes the port, a wait function, and a callback for each attempt with (passed,
    // attempts left). Waiting through QTest::qWait keeps the event loop, and so the simulator,
    // running.
    const bool found = s.session.testPort(
        BalancePort, [](int ms) { QTest::qWait(ms); },
        [&](bool passed, int left) {
            attempts.append({passed, left});
            // Written at once, before the dialog could be cancelled.
            if (passed)
                QCOMPARE(s.home.settings().file().readString("kern", "comport"),
                         QString::number(BalancePort));
        });
    QVERIFY(found);
    // Exactly one callback: the first attempt passes with 19 left and the search stops there.
    QCOMPARE(attempts, (QList<std::pair<bool, int>>{{true, 19}}));
}

void ChickLinkTest::portTestGivesUpOnASilentPort()
{
    Station s(BalanceSimulator::Format::Ds8, QStringLiteral("ds8"), 10);
    s.go();
    QTRY_VERIFY_WITH_TIMEOUT(s.session.receiver().linesSinceOpen() > 0, 5000); // the balance was streaming
    SilentPort silent(s.home.filePath("comports.ini"), 6);
    QList<int> left;
    const bool found = s.session.testPort(
        6, [](int ms) { QTest::qWait(ms); },
        [&](bool passed, int l) {
            QVERIFY(!passed);
            left.append(l);
        });
    QVERIFY(!found);
    // A silent port uses up all 20 attempts, counting left from 19 down to 0.
    QCOMPARE(left.size(), 20);
    QCOMPARE(left.first(), 19);
    QCOMPARE(left.last(), 0);
    // A failed search leaves the stored port alone, and the session goes back to the balance's
    // port and reads it again.
    QCOMPARE(s.home.settings().file().readString("kern", "comport"), QString::number(BalancePort));
    // The window goes on with the balance of the settings.
    QCOMPARE(s.session.com().Port(), BalancePort);
    QTRY_VERIFY_WITH_TIMEOUT(s.session.receiver().linesSinceOpen() > 0, 5000);
}

void ChickLinkTest::simulatorRunsAScriptAndCommands()
{
    QTemporaryDir dir;
    QFile script(dir.filePath("chicks.json"));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Script steps: place 12.34 g, wait 0.6, then place 30 more.
    script.write(R"({"steps": ["place 12.34", "wait 0.6", "place 30"]})");
    script.close();
    QProcess sim;
    // The simulator prints its device path as the first line on stdout, which waitForReadyRead
    // waits for.
    sim.start(SCALE_SIM_EXECUTABLE,
              {"--balance", "ewj", "--rate", "50", "--settle", "2", "--script", script.fileName()});
    QVERIFY(sim.waitForReadyRead(5000));
    const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY2(device.startsWith("/dev/"), qPrintable(device));

    Tsb_com com;
    com.setDevicePath(device);
    QVERIFY(com.OpenCom());
    QByteArray received;
    // Polls in 20 ms waits for ms milliseconds and drains every byte that is available at each
    // pass.
    const auto readFor = [&](int ms) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            QTest::qWait(20);
            while (com.GetInCount() > 0)
                received.append(char(com.ReadChar()));
        }
    };
    readFor(1500);
    // Placements add up: 12.34 settles as +0012.34, and placing 30 on top settles as +0042.34.
    QVERIFY2(received.contains("ST,+0012.34  g\r\n"), received.constData());
    QVERIFY2(received.contains("ST,+0042.34  g\r\n"), received.right(200).constData());
    QVERIFY(received.contains("US,+00")); // settling after each change

    // The byte t tares; commands also come on standard input.
    QVERIFY(com.write("t"));
    // The tare is taken at 42.34 and lifting the 30 then leaves 12.34 - 42.34 = -30.00, which must
    // be the last settled line.
    sim.write("lift\n");
    received.clear();
    readFor(800);
    QVERIFY2(received.endsWith("ST,-0030.00  g\r\n"), received.right(200).constData());
    sim.write("quit\n");
    // "quit" on stdin must end the simulator with exit code 0.
    QVERIFY(sim.waitForFinished(5000));
    QCOMPARE(sim.exitCode(), 0);
}

void ChickLinkTest::cliReadsASettledWeight()
{
    Station s(BalanceSimulator::Format::Ds8, QStringLiteral("ds8"), 10);
    // go() is not called, so the session does not hold the port and the CLI opens it itself.
    QVERIFY(s.sim.start());
    s.sim.place(42.37);
    QProcess cli;
    // --home points the CLI at the same settings and comports.ini, so it finds the simulator
    // through COM5.
    cli.start(SCALE_CLI_EXECUTABLE, {"--home", s.home.path(), "balance", "--json"});
    // The balance streams from this event loop, so the command is waited for without blocking it.
    QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 15000);
    QCOMPARE(cli.exitCode(), 0);
    const QJsonObject answer = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();
    // The JSON answer carries the placed weight and the configured balance type.
    QCOMPARE(answer.value("weight").toDouble(), 42.37);
    QCOMPARE(answer.value("type").toString(), QStringLiteral("ds8"));

    // With the simulator stopped the port is gone, and the CLI must exit with 1 within 20 s.
    s.sim.stop();
    cli.start(SCALE_CLI_EXECUTABLE, {"--home", s.home.path(), "balance"});
    QTRY_COMPARE_WITH_TIMEOUT(cli.state(), QProcess::NotRunning, 20000);
    QCOMPARE(cli.exitCode(), 1);
}

QTEST_GUILESS_MAIN(ChickLinkTest)
#include "test_chick_link.moc"
