/*
 * End-to-end tests of ScaleSimulator: each starts a simulator on a pseudo-terminal, plays the host
 * through SlaveLine, and compares the raw framed telegrams with expected hex bytes. They cover the
 * answer to each command, the failure modes (silence, spoiled checksums, dropped bytes, seeded
 * noise, hang-up after served pages), paced output, and the SCALE_SIM_EXECUTABLE command,
 * including the port-map binding it writes on start and removes on exit, even with several
 * processes started and ended together. exchange bundles start, send and receive for tests that
 * only need the bytes sent back.
 */
#include "DemoFlock.h"
#include "PortMap.h"
#include "ScaleFixture.h"
#include "ScaleSimulator.h"
#include "SlaveLine.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace ScaleSim;
using ScaleFixture::bytes;

// Registers FailureModes so it can be a QTest data column in hangsUpAfterServingPages_data.
Q_DECLARE_METATYPE(ScaleSim::FailureModes)

namespace {

const QByteArray VersionRequest = bytes("02 01 56 A7");
const QByteArray VersionAnswer = bytes("02 06 56 312E392E32 AA");
const QByteArray PageAnswerHeader = bytes("02 84 69");
// Page answer length: two header bytes, the command letter with a three-byte address, 128 data
// bytes and a checksum, 135 bytes in all.
constexpr int PageAnswerSize = 2 + 4 + 128 + 1;

// Builds a page request from the command letter and the address as three big-endian bytes; bits
// above the low 24 are not sent.
QByteArray pageRequest(quint32 address)
{
    QByteArray payload("i");
    payload.append(char(address >> 16)).append(char(address >> 8)).append(char(address));
    return Telegram::frame(payload);
}

// Returns an empty array when the file cannot be opened, so a removed map compares unequal to any
// expected contents.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Done = std::function<bool(const QByteArray&)>;

// A stop condition for receiveUntil that is met once at least size bytes have arrived.
Done atLeast(qsizetype size)
{
    return [size](const QByteArray& received) { return received.size() >= size; };
}

// Everything a scale with the given failures sends back for the requests.
QByteArray exchange(const ScaleState& state, const FailureModes& failures, int baud,
                    const QByteArray& requests, const Done& done)
{
    ScaleSimulator simulator(state);
    simulator.setFailures(failures);
    simulator.setBaud(baud);
    // A simulator that fails to start yields no bytes, so the caller's comparison fails instead of
    // waiting.
    if (!simulator.start())
        return {};
    SlaveLine line(simulator.slavePath());
    line.send(requests);
    return line.receiveUntil(done);
}

} // namespace

class SimulatorTest : public QObject
{
    Q_OBJECT

private slots:
    // Each request is followed by a version request, so an answer that should not come would show up
    // before the version answer.
    void answersEveryCommand_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("serial number") << bytes("02 02 53 00 A9") << bytes("02 09 53 00 06 534E34373131 2E");
        QTest::newRow("version") << VersionRequest << VersionAnswer;
        QTest::newRow("serial number written")
            << bytes("02 09 53 01 06 414231323334 4E") << bytes("02 03 53 01 01 A6");
        QTest::newRow("parameters")
            << bytes("02 02 50 00 AC")
            << bytes("02 1B 50 00 A10E 1FB0 2710 0000 00 00 01 1E 01 00 000147AE 000030E5 0A "
                     "0014 95");
        QTest::newRow("parameters written")
            << bytes("02 0A 50 01 05 1E 01 01 00 02 05DC 9B") << bytes("02 02 50 01 AB");
        QTest::newRow("bluetooth init") << bytes("02 01 42 BB") << bytes("02 03 42 4F4B 1F");
        QTest::newRow("bluetooth test") << bytes("02 03 41 01 01 B8") << bytes("02 03 41 01 01 B8");
        // A full list comes as three telegrams with sub-codes 00, 01 and 02; the middle one holds
        // both series.
        QTest::newRow("series list") << bytes("02 05 47 00000000 B2")
                                     << bytes("02 02 47 00 B5"
                                              "02 23 47 01 02 0007 6632D776 02 000100 0004 00000003 0008 "
                                              "66335610 02 000180 0028 00000004 E5"
                                              "02 02 47 02 B3");
        // Given a start time, only the series starting at or after it are listed, here the second
        // one alone.
        QTest::newRow("series list from the second start")
            << bytes("02 05 47 66335610 B3")
            << bytes("02 02 47 00 B5 02 13 47 01 01 0008 66335610 02 000180 0028 00000004 EC 02 02 47 02 B3");
        QTest::newRow("data page")
            << bytes("02 04 69 000100 90")
            << bytes("02 84 69 000100 F0000007 F1024D84 A8BB05DC F2020000 A8BD0C1C A8BF0B54"
                     "F1024D85 F2010000 000205E6") +
                   QByteArray(92, char(0xFF)) + bytes("81");
        // An address past the memory is answered with 128 zero bytes, not refused.
        QTest::newRow("page beyond the memory")
            << bytes("02 04 69 000280 0F") << bytes("02 84 69 000280") + QByteArray(128, '\0') + bytes("8F");
        // Rows with an empty answer must produce nothing, so the version answer must be the first
        // bytes to arrive.
        QTest::newRow("unknown command") << bytes("02 01 5A A3") << QByteArray();
        QTest::newRow("unknown clock sub-code") << bytes("02 02 55 05 A2") << QByteArray();
        QTest::newRow("list request without a time") << bytes("02 03 47 0000 B4") << QByteArray();
        // A telegram whose checksum is off by one is ignored.
        QTest::newRow("wrong checksum") << bytes("02 01 56 A8") << QByteArray();
        // Bytes before a frame start are skipped and the following request is still answered.
        QTest::newRow("noise before a request") << bytes("00 FF 56 13") + VersionRequest << VersionAnswer;
    }
    void answersEveryCommand()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        ScaleSimulator simulator(ScaleFixture::twoSeries());
        // Baud 0 sends unpaced, so the test does not wait for the line rate.
        simulator.setBaud(0);
        QVERIFY2(simulator.start(), qPrintable(simulator.errorString()));
        SlaveLine line(simulator.slavePath());
        QVERIFY(line.isOpen());

        line.send(request + VersionRequest);
        // Comparing as spaced hex makes a failure print readable byte lists.
        QCOMPARE(line.receive(answer.size() + VersionAnswer.size()).toHex(' '),
                 (answer + VersionAnswer).toHex(' '));
    }

    void logsEveryRequestButAnswersNoneWhenSilent()
    {
        ScaleSimulator simulator(ScaleFixture::twoSeries());
        simulator.setFailures({.silent = true});
        QVERIFY(simulator.start());
        SlaveLine line(simulator.slavePath());

        // Four telegrams are sent, the last but one with a wrong checksum; only the three valid
        // ones are logged, the unknown command included.
        line.send(VersionRequest + bytes("02 01 5A A3 02 01 56 A8 02 02 53 00 A9"));
        QVERIFY(QTest::qWaitFor([&] { return simulator.received().size() == 3; }));
        QCOMPARE(simulator.received(), QList<QByteArray>({"V", "Z", bytes("5300")}));
        // Gives any stray answer 50 ms to arrive before checking that none did.
        QTest::qWait(50);
        QCOMPARE(line.receiveAvailable(), QByteArray());
    }

    void corruptsEveryNthChecksum()
    {
        const QByteArray spoiled = VersionAnswer.chopped(1) + bytes("AB");
        // With corruptEvery 2 only the second of three answers gets a spoiled checksum; 27 bytes
        // are three 9-byte answers.
        QCOMPARE(exchange(ScaleFixture::twoSeries(), {.corruptEvery = 2}, 0, VersionRequest.repeated(3),
                          atLeast(27)),
                 VersionAnswer + spoiled + VersionAnswer);
    }

    void dropsEveryNthByte()
    {
        // Bytes 4 and 8 of the answer, "1" and "2" of the version text, never arrive.
        QCOMPARE(exchange(ScaleFixture::twoSeries(), {.dropEvery = 4}, 0, VersionRequest, atLeast(7)),
                 bytes("02 06 56 2E392E AA"));
    }

    void noiseIsRepeatable_data()
    {
        QTest::addColumn<bool>("withoutStx");
        QTest::newRow("with STX") << false;
        QTest::newRow("without STX") << true;
    }
    void noiseIsRepeatable()
    {
        QFETCH(bool, withoutStx);
        // Enough answers that a stray STX among the noise bytes would not go unnoticed.
        constexpr int Answers = 300;
        // Runs a fresh simulator with the given noise seed and reads until every version answer
        // has come through the noise.
        const auto noisy = [&](quint32 seed) {
            return exchange(
                ScaleFixture::twoSeries(), {.noise = true, .noiseWithoutStx = withoutStx, .noiseSeed = seed},
                0, VersionRequest.repeated(Answers),
                [&](const QByteArray& received) { return received.count(VersionAnswer) == Answers; });
        };
        const QByteArray stream = noisy(7);
        QCOMPARE(stream.count(VersionAnswer), Answers);
        QVERIFY(stream.endsWith(VersionAnswer));
        // Removing every answer leaves only the noise, at least one byte per answer on average.
        const QByteArray noise = QByteArray(stream).replace(VersionAnswer, "");
        QVERIFY(noise.size() >= Answers);
        // Noise with STX holds it often enough that false frames are the rule, not a rare accident.
        QCOMPARE(noise.contains(Telegram::STX), !withoutStx);
        if (!withoutStx)
            QVERIFY(noise.count(Telegram::STX) > Answers / 4);
        // The same seed gives the same stream byte for byte; another seed changes it.
        QCOMPARE(noisy(7), stream);
        QVERIFY(noisy(8) != stream);
    }

    void hangsUpAfterServingPages_data()
    {
        QTest::addColumn<FailureModes>("failures");
        QTest::addColumn<int>("pagesServed");
        QTest::newRow("after one page of series 8")
            << FailureModes{.hangupAfterPages = 1, .hangupSeriesId = 8} << 2;
        QTest::newRow("after one page of any series") << FailureModes{.hangupAfterPages = 1} << 1;
        // A limit of 0 hangs up at the first page request.
        QTest::newRow("before the first page") << FailureModes{.hangupAfterPages = 0} << 0;
    }
    void hangsUpAfterServingPages()
    {
        QFETCH(FailureModes, failures);
        QFETCH(int, pagesServed);
        QTemporaryDir home;
        const QString map = home.filePath(QStringLiteral("comports.ini"));
        ScaleSimulator simulator(ScaleFixture::twoSeries());
        simulator.setFailures(failures);
        simulator.setPortMap(map, 4);
        QSignalSpy hungUp(&simulator, &ScaleSimulator::hungUp);
        QVERIFY(simulator.start());
        const QString device = simulator.slavePath();
        // Starting binds COM4 to the slave's path in the map file.
        QCOMPARE(fileContents(map), QStringLiteral("[Ports]\nCOM4=%1\n").arg(device).toUtf8());
        SlaveLine line(device);

        const quint32 pages[] = {0x100, 0x180, 0x200};
        for (int i = 0; i < pagesServed; ++i) {
            line.send(pageRequest(pages[i]));
            const QByteArray answer = line.receive(PageAnswerSize);
            QCOMPARE(answer.size(), PageAnswerSize);
            QCOMPARE(answer.left(6), PageAnswerHeader + bytes("00") + char(pages[i] >> 8) + char(pages[i]));
        }
        // The request after the last served page is the one that triggers the hang-up.
        line.send(pageRequest(pages[pagesServed]));
        QVERIFY(QTest::qWaitFor([&] { return simulator.hasHungUp(); }));

        // The hang-up is signalled once, sends no answer, removes the slave's node and the map
        // binding, leaving an empty Ports section.
        QCOMPARE(hungUp.count(), 1);
        QCOMPARE(line.receiveAvailable(), QByteArray());
        QVERIFY(line.isHungUp());
        QVERIFY(!QFile::exists(device));
        QCOMPARE(fileContents(map), QByteArray("[Ports]\n"));
    }

    void pacedOutputArrivesComplete()
    {
        // The demo's list and a full page, carried at the line's speed, arrive as they would unpaced.
        const ScaleState demo = DemoFlock::generate(3, QDate(2024, 5, 10));
        const QByteArray requests = Telegram::frame(bytes("4700000000")) + pageRequest(0x100);
        // 5 bytes open the list, 3 + 16 × 11 + 3 = 182 carry the 11 entries, 5 close it, and the
        // page answer is 135: 327 bytes.
        const qsizetype size = 5 + (3 + 16 * 11 + 3) + 5 + PageAnswerSize;
        const QByteArray unpaced = exchange(demo, {}, 0, requests, atLeast(size));
        QCOMPARE(unpaced.size(), size);
        // Pacing at DefaultBaud must change only timing, never the bytes or their order.
        QCOMPARE(exchange(demo, {}, ScaleSimulator::DefaultBaud, requests, atLeast(size)), unpaced);
    }

    void commandNoiseOptions_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("stx");
        QTest::newRow("--noise") << "--noise" << true;
        QTest::newRow("--noise-without-stx") << "--noise-without-stx" << false;
    }
    void commandNoiseOptions()
    {
        QFETCH(QString, option);
        QFETCH(bool, stx);
        constexpr int Answers = 60;
        QProcess command;
        // The command prints the slave's path as its first output line.
        command.start(QStringLiteral(SCALE_SIM_EXECUTABLE), {option, "--seed", "4", "--baud", "0"});
        QVERIFY(command.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return command.canReadLine(); }));
        const QString device = QString::fromLocal8Bit(command.readLine()).trimmed();
        QByteArray noise;
        {
            // The line is closed in this block before the process is terminated.
            SlaveLine line(device);
            line.send(VersionRequest.repeated(Answers));
            noise = line.receiveUntil([&](const QByteArray& r) { return r.count(VersionAnswer) == Answers; });
        }
        command.terminate();
        QVERIFY(command.waitForFinished());
        QCOMPARE(noise.count(VersionAnswer), Answers);
        noise.replace(VersionAnswer, "");
        QVERIFY(noise.size() >= Answers);
        QCOMPARE(noise.contains(Telegram::STX), stx);
    }

    void commandServesUntilTerminated()
    {
        QTemporaryDir home;
        const QString map = home.filePath(QStringLiteral("comports.ini"));
        QProcess command;
        // Demo data with an overridden serial, unpaced, binding COM5 in a map in the temporary
        // home.
        command.start(QStringLiteral(SCALE_SIM_EXECUTABLE),
                      {"--demo", "--serial", "DEMO77", "--baud", "0", "--map", map, "--com", "5"});
        QVERIFY(command.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return command.canReadLine(); }));
        const QString device = QString::fromLocal8Bit(command.readLine()).trimmed();
        QVERIFY(device.startsWith(QStringLiteral("/dev/pts/")));
        QCOMPARE(fileContents(map), QStringLiteral("[Ports]\nCOM5=%1\n").arg(device).toUtf8());

        {
            SlaveLine line(device);
            line.send(bytes("02 02 53 00 A9"));
            QCOMPARE(line.receive(12), bytes("02 09 53 00 06 44454D4F3737 09"));
        }
        // On termination the process exits normally with code 0 and removes its binding from the
        // map.
        command.terminate();
        QVERIFY(command.waitForFinished());
        QCOMPARE(command.exitStatus(), QProcess::NormalExit);
        QCOMPARE(command.exitCode(), 0);
        QCOMPARE(fileContents(map), QByteArray("[Ports]\n"));
        // The summary printed on start names the serial, version, zone, clock offset and series
        // count.
        QVERIFY(
            command.readAllStandardOutput().contains("DEMO77, V1.9.2, zone 2, clock offset 0 s, 11 series"));
    }

    void simulatorsStartedTogetherKeepEveryBinding()
    {
        // As scripts/run.sh starts the scale and the balance, only more of them, at the same moment,
        // and ended at the same moment: no binding is lost, none stays behind.
        constexpr int Count = 6;
        // Three rounds, each with a fresh map, so a lost or leftover binding has several chances
        // to show.
        for (int round = 0; round < 3; ++round) {
            QTemporaryDir home;
            const QString map = home.filePath(QStringLiteral("comports.ini"));
            std::vector<std::unique_ptr<QProcess>> sims;
            for (int com = 1; com <= Count; ++com) {
                sims.push_back(std::make_unique<QProcess>());
                QStringList args{"--map", map, "--com", QString::number(com)};
                // Even COM numbers start in balance mode, so both kinds share the one map.
                if (com % 2 == 0)
                    args << "--balance"
                         << "ds8";
                sims.back()->start(QStringLiteral(SCALE_SIM_EXECUTABLE), args);
            }
            QStringList expected{QStringLiteral("[Ports]")};
            for (int com = 1; com <= Count; ++com) {
                QProcess& sim = *sims[com - 1];
                QVERIFY(QTest::qWaitFor([&] { return sim.canReadLine(); }, 10000));
                expected << QStringLiteral("COM%1=%2")
                                .arg(com)
                                .arg(QString::fromLocal8Bit(sim.readLine()).trimmed());
            }
            QStringList bound = QString::fromUtf8(fileContents(map)).split('\n', Qt::SkipEmptyParts);
            // Processes bind in any order, so entries after the section header are sorted before
            // comparing.
            std::sort(bound.begin() + 1, bound.end());
            std::sort(expected.begin() + 1, expected.end());
            QCOMPARE(bound, expected);

            for (auto& sim : sims)
                sim->terminate();
            for (auto& sim : sims)
                QVERIFY(sim->waitForFinished(10000));
            QCOMPARE(fileContents(map), QByteArray("[Ports]\n"));
            // After every process exits, the map is back to its empty section and no lock file
            // remains.
            QVERIFY(!QFile::exists(map + QStringLiteral(".lock")));
        }
    }
};

// Runs every slot of SimulatorTest with the given command line and returns QTest's result, 0 when
// all passed.
int runSimulatorTest(int argc, char* argv[])
{
    SimulatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_simulator.moc"
