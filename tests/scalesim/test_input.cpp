/*
 * Qt Test cases for the simulator's inputs: loading a scale state from a JSON series file and the
 * messages its parse errors carry, the repeatable demo flock and its memory image, edits to a
 * port-map INI file, and WirePacer, which releases bytes at a line's baud rate. The helpers in the
 * anonymous namespace read and write files in a temporary directory, with a marker text standing
 * for a file that does not exist, and turn a parse failure into its message. Each test makes its
 * own temporary directory, so no test depends on another's files or order.
 */
#include "DemoFlock.h"
#include "MemoryImage.h"
#include "PortMap.h"
#include "ScaleFixture.h"
#include "SeriesFile.h"
#include "WirePacer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ScaleSim;

namespace {

// Marker text for "no file": contents() returns it for a file it cannot open, and the port-map
// rows use it both for "write no file first" and for "expect no file afterwards".
QString nothing()
{
    return QStringLiteral("(no file)");
}

QString contents(const QString& path)
{
    QFile file(path);
    // Returning the marker instead of an empty string lets a missing file and an existing empty
    // file compare as different results.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : nothing();
}

void write(const QString& path, const QString& text)
{
    QFile file(path);
    // On failure QVERIFY records it and returns only from this helper, so the calling test keeps
    // running and then fails on the file's contents.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Parses the JSON and returns the message of the SeriesFile::Error it throws, or an empty string
// when parsing succeeds; any other exception type passes through to the test.
QString errorOf(const QByteArray& json)
{
    try {
        SeriesFile::parse(json);
    } catch (const SeriesFile::Error& error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class InputTest : public QObject
{
    Q_OBJECT

private slots:
    // One file with every top-level key, one series with all of its fields and two weighings, and
    // one series with only an id and a start.
    void seriesFileDescribesTheScale()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scale.json"));
        write(path, QStringLiteral(R"({
            "serial": "SN0815", "version": "V1.7.9", "clockOffset": -400, "zone": 3,
            "parameters": {"deviation": 7, "minimumWeight": 1500, "ad1kg": 4000000000},
            "series": [
                {"id": 12, "start": "2024-05-02T04:00:00Z", "zone": -5, "house": 4000000000,
                 "weighings": [{"t": 0, "g": 1510}, {"t": 14, "g": 3080, "k": 2}]},
                {"id": 13, "start": 1714700000}
            ]})"));

        // load reads the file from disk and yields the same ScaleState that parse gives for its
        // text.
        const ScaleState state = SeriesFile::load(path);
        QCOMPARE(state.serial, QStringLiteral("SN0815"));
        QCOMPARE(state.version, QStringLiteral("V1.7.9"));
        QCOMPARE(state.clockOffset, -400);
        QCOMPARE(state.zone, qint8(3));
        QCOMPARE(state.parameters.deviation, quint8(7));
        QCOMPARE(state.parameters.minimumWeight, quint16(1500));
        // 4000000000 is above the signed 32-bit maximum, so this checks that the value arrives
        // whole in an unsigned field; house below is checked the same way.
        QCOMPARE(state.parameters.ad1kg, 4000000000u);
        // kalXMax is absent from the file, so it must keep the value a default-constructed
        // ScaleParameters has.
        QCOMPARE(state.parameters.kalXMax, ScaleParameters().kalXMax);
        QCOMPARE(state.series.size(), 2);
        const ScaleSeries& first = state.series[0];
        QCOMPARE(first.id, quint16(12));
        // A start given as ISO date-time text with a trailing Z is turned into seconds since the
        // epoch in UTC.
        QCOMPARE(first.start, 1714622400);
        QCOMPARE(first.zone, qint8(-5));
        QCOMPARE(first.house, 4000000000u);
        // describe gives each weighing as "seconds grams xanimals": each t is added to the series
        // start, so t 14 lands 14 seconds after it, and a weighing without k counts as one animal.
        QCOMPARE(ScaleFixture::describe(first.weighings),
                 QStringList({"1714622400 1510 x1", "1714622414 3080 x2"}));
        // A numeric start is taken as seconds since the epoch unchanged.
        QCOMPARE(state.series[1].start, 1714700000);
        // A series without its own zone takes the scale's zone 3, and a series without weighings
        // gets an empty list instead of an error.
        QCOMPARE(state.series[1].zone, qint8(3));
        QVERIFY(state.series[1].weighings.isEmpty());
    }

    // Each row is malformed input and a fragment the error message must contain; the "not JSON"
    // row expects an empty fragment, so it only requires that some message came.
    void seriesFileErrorsNameTheCulprit_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("{\"serial\": ") << "";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "no JSON object";
        QTest::newRow("version letter") << QByteArray(R"({"version": "1.9.2"})") << "must start with V";
        QTest::newRow("zone out of range")
            << QByteArray(R"({"zone": 15})") << "\"zone\" must be a whole number";
        // Series are counted from 1 in messages, not from 0.
        QTest::newRow("missing id") << QByteArray(R"({"series": [{"start": 0}]})")
                                    << "series 1: \"id\" is missing";
        // A date-time text without a zone designator is rejected instead of being read as local
        // time.
        QTest::newRow("start without its zone")
            << QByteArray(R"({"series": [{"id": 1, "start": "2024-05-02T04:00:00"}]})")
            << "is not a date-time";
        // The first series is valid, so the message must name series 2, which shows the number
        // counts series in the file rather than failed ones.
        QTest::newRow("weight above 16 bits")
            << QByteArray(R"({"series": [{"id": 1, "start": 0},)"
                          R"({"id": 2, "start": 0, "weighings": [{"t": 0, "g": 65536}]}]})")
            << "series 2: \"g\" must be a whole number from 0 to 65535";
        // k counts animals on the scale, so 0 is rejected.
        QTest::newRow("no animals")
            << QByteArray(R"({"series": [{"id": 1, "start": 0, "weighings": [{"t": 0, "g": 5, "k": 0}]}]})")
            << "\"k\" must be a whole number from 1";
        // A fractional t is rejected, not truncated to 1.
        QTest::newRow("fractional time")
            << QByteArray(R"({"series": [{"id": 1, "start": 0, "weighings": [{"t": 1.5, "g": 5}]}]})")
            << "\"t\" must be a whole number";
    }
    void seriesFileErrorsNameTheCulprit()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const QString message = errorOf(json);
        // contains("") is true for any string, hence the separate emptiness check; on failure the
        // actual message is printed.
        QVERIFY2(!message.isEmpty() && message.contains(error), qPrintable(message));
    }

    void seriesFileThatCannotBeReadIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing.json"));
        // If load does not throw, this macro ends the test, so the catch block below is reached
        // only when an Error exists to inspect.
        QVERIFY_THROWS_EXCEPTION(SeriesFile::Error, SeriesFile::load(path));
        try {
            SeriesFile::load(path);
        } catch (const SeriesFile::Error& error) {
            QVERIFY(QString::fromStdString(error.what()).startsWith(path));
        }
    }

    void demoIsAPlausibleRepeatableFlock()
    {
        // Two ScaleStates built with the same arguments must give identical memory images; only
        // page 0x100 is compared.
        const ScaleState demo = DemoFlock::generate(5, QDate(2024, 5, 10));
        const MemoryImage image(demo);
        QCOMPARE(demo.series.size(), 11);
        QCOMPARE(image.page(0x100), MemoryImage(DemoFlock::generate(5, QDate(2024, 5, 10))).page(0x100));
        // Changing only the first argument must change the image, so the generated data depends on
        // it.
        QVERIFY(image.page(0x100) != MemoryImage(DemoFlock::generate(6, QDate(2024, 5, 10))).page(0x100));

        int crossingMidnight = 0;
        int multiBird = 0;
        int singleBirdSeries = 0;
        for (int i = 0; i < demo.series.size(); ++i) {
            const ScaleSeries& series = demo.series[i];
            QCOMPARE(series.id, quint16(101 + i));
            // Series ids run 101, 102, … in index order and their starts strictly increase.
            QVERIFY(i == 0 || series.start > demo.series[i - 1].start);
            QVERIFY(series.weighings.size() >= 100 && series.weighings.size() <= 400);
            // Every series begins with a weighing at its own start time.
            QCOMPARE(series.weighings.first().utc, series.start);
            QVERIFY(QDateTime::fromSecsSinceEpoch(series.start, Qt::UTC).date() >= QDate(2024, 5, 5));

            // Broilers of three to almost four weeks in house 1, two to almost three in house 2.
            const auto [low, high] = series.house == 1 ? std::pair(900, 1800) : std::pair(450, 1000);
            qint64 grams = 0;
            int birds = 0;
            for (const ScaleSeries::Weighing& weighing : series.weighings) {
                grams += weighing.grams;
                birds += weighing.animals;
                // A bool adds as 0 or 1, so this counts the weighings with more than one animal.
                multiBird += weighing.animals > 1;
                QVERIFY(weighing.animals >= 1 && weighing.animals <= 3);
            }
            // Series of single birds show spread and uniformity; one with a weighing of several
            // birds cannot.
            const bool single = birds == series.weighings.size();
            singleBirdSeries += single;
            // House 2 holds exactly the single-bird series; every house 1 series has at least one
            // weighing of several birds.
            QCOMPARE(single, series.house == 2);
            QVERIFY2(grams / birds >= low && grams / birds <= high,
                     qPrintable(QString::number(grams / birds)));

            // placements()[i] is used as the address of series i in the image, and readSeries
            // parses that series back out of the bytes.
            const ScaleFixture::Reading reading =
                ScaleFixture::readSeries(image, image.placements()[i].address);
            QCOMPARE(reading.id, series.id);
            QCOMPARE(reading.weighings.size(), series.weighings.size());
            // A reading with two date blocks is counted as a series that crosses midnight.
            crossingMidnight += reading.dateBlocks == 2;
        }
        // Exactly one of the 11 series crosses midnight, six are single-bird series, and so five
        // have multi-bird weighings.
        QCOMPARE(crossingMidnight, 1);
        QVERIFY(multiBird > 0);
        QCOMPARE(singleBirdSeries, 6);
        QCOMPARE(demo.series.last().house, quint32(2)); // the newest series shows its spread
        // The growth curve is pinned at 40 g on day 0 and 2500 g on day 35.
        QCOMPARE(DemoFlock::growthCurve(0), 40.0);
        QCOMPARE(DemoFlock::growthCurve(35), 2500.0);
    }

    // Each row gives the file before (or the marker for none), whether COM3 is bound to /dev/pts/9
    // or released, and the whole expected file after.
    void portMapKeepsOtherLines_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("after");
        const QString added = QStringLiteral("COM3=/dev/pts/9");
        // Adding to a missing file creates it holding only the Ports section and the new line.
        QTest::newRow("new file") << nothing() << true << "[Ports]\n" + added + "\n";
        QTest::newRow("section appended") << "[General]\nlang=de\n"
                                          << true << "[General]\nlang=de\n\n[Ports]\n" + added + "\n";
        // The new line goes after the section's last entry and before the blank line that
        // separates the next section.
        QTest::newRow("end of the section")
            << "[Ports]\nCOM1=/dev/ttyUSB0\n\n[Other]\nx=1\n"
            << true << "[Ports]\nCOM1=/dev/ttyUSB0\n" + added + "\n\n[Other]\nx=1\n";
        // Section and key match regardless of case and spaces around "="; the first COM3 line is
        // rewritten in place in the canonical spelling, and a later duplicate COM3 line is
        // dropped.
        QTest::newRow("replaced in place") << "[ports]\ncom3 = /dev/pts/2\nCOM4=/dev/pts/4\nCOM3=/dev/pts/5\n"
                                           << true << "[ports]\n" + added + "\nCOM4=/dev/pts/4\n";
        // The key is matched whole, so COM30 is not taken for COM3 and stays beside the new line.
        QTest::newRow("another port's digits") << "[Ports]\nCOM30=/dev/pts/7\n"
                                               << true << "[Ports]\nCOM30=/dev/pts/7\n" + added + "\n";
        QTest::newRow("removed") << "[Ports]\nCOM1=a\nCOM3=/dev/pts/9\n[X]\ny=2\n"
                                 << false << "[Ports]\nCOM1=a\n[X]\ny=2\n";
        // Removal deletes the line only while it still names this device; a binding to another
        // device is left alone.
        QTest::newRow("taken over by another device") << "[Ports]\nCOM3=/dev/pts/11\n"
                                                      << false << "[Ports]\nCOM3=/dev/pts/11\n";
        // Only lines inside the Ports section count, so COM3 in another section is never touched.
        QTest::newRow("other section") << "[Other]\nCOM3=/dev/pts/9\n[Ports]\n"
                                       << false << "[Other]\nCOM3=/dev/pts/9\n[Ports]\n";
        // Removing from a missing file succeeds and creates no file.
        QTest::newRow("no file to remove from") << nothing() << false << nothing();
    }
    void portMapKeepsOtherLines()
    {
        QFETCH(QString, before);
        QFETCH(bool, add);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("comports.ini"));
        if (before != nothing())
            write(path, before);
        const QString device = QStringLiteral("/dev/pts/9");
        // Both add and remove report success in every row, including rows where the file stays
        // unchanged.
        QVERIFY(add ? Pty::PortMap::add(path, 3, device) : Pty::PortMap::remove(path, 3, device));
        QTEST(contents(path), "after");
    }

    // Each row gives, per call, the elapsed milliseconds since restart (passed to take as
    // nanoseconds), the bytes waiting, and the bytes take must allow.
    void pacerHandsOutWhatTheLineCarried_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<QList<qint64>>("elapsedMs");
        QTest::addColumn<QList<qint64>>("pending");
        QTest::addColumn<QList<qint64>>("taken");
        // 115200 baud carry 11.52 bytes a millisecond; the fraction is kept for the next chunk.
        QTest::newRow("fractions carry over") << 115200 << QList<qint64>{1, 2, 3}
                                              << QList<qint64>{1000, 1000, 1000} << QList<qint64>{11, 12, 11};
        // 9600 baud is 0.96 bytes a millisecond: the total allowed is 0 at 1 ms, 1 at 1.92, 2 at
        // 2.88 and 3 at 3.84, so the calls get 0, 1, 1, 1.
        QTest::newRow("slow line") << 9600 << QList<qint64>{1, 2, 3, 4} << QList<qint64>{9, 9, 9, 9}
                                   << QList<qint64>{0, 1, 1, 1};
        // Only 5 bytes wait in the first millisecond; the unused allowance is not saved up, so the
        // second call gets 11 rather than the 18 a carried allowance would give.
        QTest::newRow("idle time earns nothing")
            << 115200 << QList<qint64>{1, 2} << QList<qint64>{5, 1000} << QList<qint64>{5, 11};
        // Baud 0 means unpaced: everything waiting is handed out at once, even at time 0.
        QTest::newRow("unpaced") << 0 << QList<qint64>{0, 0} << QList<qint64>{500, 7}
                                 << QList<qint64>{500, 7};
    }
    void pacerHandsOutWhatTheLineCarried()
    {
        QFETCH(int, baud);
        QFETCH(QList<qint64>, elapsedMs);
        QFETCH(QList<qint64>, pending);
        WirePacer pacer(baud);
        // restart sets the time origin in nanoseconds that later take and dueAt calls count from.
        pacer.restart(0);
        QList<qint64> taken;
        for (int i = 0; i < elapsedMs.size(); ++i)
            taken << pacer.take(elapsedMs[i] * 1000000, pending[i]);
        QTEST(taken, "taken");
    }

    // Takes every 7 ms up to 994 ms with far more waiting than the line can carry, so rounding
    // must lose nothing over 142 calls.
    void pacerKeepsTheLineRateOverTime()
    {
        WirePacer pacer(115200);
        pacer.restart(0);
        qint64 sent = 0;
        for (qint64 ms = 7; ms <= 1000; ms += 7)
            sent += pacer.take(ms * 1000000, 1000000);
        // 11520 bytes a second over 0.994 s is 11450.88, so exactly 11450 bytes.
        QCOMPARE(sent, 11520 * 994 / 1000);
    }

    // The simulator wakes exactly when an answer's last byte is due: not a nanosecond earlier, or the
    // byte is not there yet; not later, or the simulated line is slower than the real one. An answer
    // that starts later (the request is still on the line) is due that much later.
    void pacerNamesWhenTheLastByteIsDue()
    {
        for (const int baud : {9600, 115200}) {
            for (const qint64 pending : {1, 7, 65, 135}) {
                for (const qint64 startNs : {qint64(0), qint64(300000)}) {
                    WirePacer early(baud);
                    early.restart(startNs);
                    // Part of a millisecond's allowance is spent, so dueAt below starts from a
                    // pacer that is not on a byte boundary.
                    early.take(startNs + 250000, 1000); // leaves part of a byte's time in hand
                    // take changes the pacer, so a copy lets one probe run just before the due
                    // time and the other exactly at it, both from the same state.
                    WirePacer due = early;
                    const qint64 at = early.dueAt(pending);
                    QVERIFY(at > startNs + 250000);
                    // One nanosecond before the due time at least one byte is still held back.
                    QVERIFY2(early.take(at - 1, pending) < pending, qPrintable(QString::number(baud)));
                    QCOMPARE(due.take(at, pending), pending);
                }
            }
            WirePacer ahead(baud);
            // Origin at 5 ms: time before the origin earns nothing, and the due time counts the
            // line time from the origin, not from 0.
            ahead.restart(5000000);
            QCOMPARE(ahead.take(4999999, 10), 0);
            QCOMPARE(ahead.dueAt(3), 5000000 + ahead.lineNs(3));
        }
        // 7 bytes of 10 bits each at 115200 baud take 607638.9 ns, rounded to 607639.
        QCOMPARE(WirePacer(115200).lineNs(7), 607639);
        // An unpaced line costs no time.
        QCOMPARE(WirePacer(0).lineNs(100), 0);
    }
};

// Runs every slot of InputTest with the given command line and returns QTest's result, 0 when all
// passed.
int runInputTest(int argc, char* argv[])
{
    InputTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_input.moc"
