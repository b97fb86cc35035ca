// The read-out end to end: the program's flow talks through a real pseudo-terminal to the
// simulated scale and stores into a real database file.
#include "DialogResponder.h"
#include "MemoryImage.h"
#include "SimulatedScale.h"
#include "SqlRows.h"
#include "TempProgramHome.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "scale/ReadoutFlow.h"
#include "scale/ScaleLink.h"
#include "serial/SerialPortList.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <future>
#include <thread>

using ScaleSim::ScaleSeries;
using ScaleSim::ScaleSimulator;
using ScaleSim::ScaleState;

// Registering these types lets the data-driven tests below put a Damage value or a whole
// ScaleSeries into a QTest column and read it back with QFETCH.
Q_DECLARE_METATYPE(ScaleSim::ScaleSeries::Damage)
Q_DECLARE_METATYPE(ScaleSim::ScaleSeries)

namespace {

// Seconds in one day; the start times below are written as march1 plus whole days or hours.
constexpr qint64 Day = 86400;
// A fixed midnight UTC as seconds since the epoch; every fixed start time in these tests is an
// offset from it, so the stored local times can be compared as exact strings.
const qint64 march1 = QDateTime(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();

// A series of `count` single birds, one every 20 s from `start`, weights 1000, 1001, …
ScaleSeries plainSeries(quint16 id, qint64 start, int count, quint32 house = 1, qint8 zone = 1)
{
    // The fields are id, start, zone, house and weighings, the same order markedSeries uses: its
    // zone 2 and house 4 show up as timezone "2" and houses_id "4" in the stored row.
    ScaleSeries s{id, start, zone, house, {}};
    for (int i = 0; i < count; ++i)
        s.weighings.append({start + 20 * i, quint16(1000 + i), 1});
    return s;
}

// Late in the UTC day, with two and three birds at once and a weighing after midnight UTC.
ScaleSeries markedSeries(quint16 id)
{
    // With zone 2 the scale's local time is two hours ahead, so this series is stored under the
    // next day at 01:58. The weighings at +150 s and +200 s also fall after midnight UTC.
    const qint64 start = march1 + 5 * Day - 120; // 2026-03-05 23:58:00 UTC
    return {id,
            start,
            2,
            4,
            {{start, 1500, 1},
             {start + 30, 3100, 2},
             {start + 60, 4650, 3},
             {start + 150, 1580, 3},
             {start + 200, 1620, 1}}};
}

// Answers like a person who takes a moment to read each question; the program keeps receiving
// meanwhile.
struct ReadingResponder : DialogResponder
{
    // Waiting with QTest::qWait keeps the event loop running, so serial data still arrives while
    // the question is open. The hook runs after the wait and before the base class picks the
    // answer.
    int showMessage(const DialogRequest& request) override
    {
        if (readingMs > 0)
            QTest::qWait(readingMs);
        if (beforeAnswer)
            beforeAnswer(request);
        return DialogResponder::showMessage(request);
    }
    // Zero answers at once without running the event loop.
    int readingMs = 0;
    // Something else happens while the question is on the screen.
    std::function<void(const DialogRequest&)> beforeAnswer;
};

// Another program holds the database file locked for a while, on a connection of its own.
class DatabaseLock
{
public:
    // The connection is added, used and removed inside the worker thread, because a QSqlDatabase
    // connection belongs to the thread that created it. The constructor blocks on the future until
    // BEGIN EXCLUSIVE has succeeded, so the file is locked once construction returns. Capturing
    // the promise by reference works only because the constructor does not return before
    // set_value.
    DatabaseLock(const QString& path, int holdMs)
    {
        std::promise<void> locked;
        std::future<void> taken = locked.get_future();
        m_thread = std::thread([path, holdMs, &locked] {
            const QString name = QStringLiteral("locker");
            {
                // The inner block destroys this handle before removeDatabase, so the named
                // connection is no longer in use when it is removed.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(path);
                // Failing to take the lock aborts the whole test run instead of letting the test
                // pass without a lock.
                if (!db.open() || !QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")))
                    qFatal("the database could not be locked");
                locked.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                QSqlQuery(db).exec(QStringLiteral("COMMIT"));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        taken.wait();
    }
    // Destruction waits until the worker has committed and released the file.
    ~DatabaseLock() { m_thread.join(); }

private:
    std::thread m_thread;
};

// Bundles one simulated scale, its program home and a scripted user, and runs any number of
// read-outs against them. The members are constructed in declaration order, so home exists before
// scale is built from it. Successive runs share only the files under home and the simulator's
// state.
struct Readout
{
    // The port number defaults to 7, which openedPortIsGivenTimeToConnect finds in the log as
    // COM7.
    explicit Readout(ScaleState state, int com = 7) : scale(home, std::move(state), com) {}

    // Runs one read-out as the window would, start to end.
    void run()
    {
        // Each run builds a fresh data module, port list, link and flow, so nothing carries over
        // in memory between read-outs. The timer is restarted right before activate, and result
        // and stored are read as soon as activate returns.
        Tdm dm(home.home());
        SerialPortList ports(home.filePath("comports.ini"));
        ScaleLink link(ports, dm.Protokoll1);
        ReadoutFlow flow(dm, link);
        flow.firstReadout = firstReadout;
        started.start();
        flow.activate();
        result = flow.result();
        stored = flow.stored();
        flow.close();
    }

    // Every query opens its own Tdm, so it sees only what the flow has written to the file. Tests
    // also use it to run statements without results, such as CREATE TRIGGER.
    QList<QStringList> rows(const QString& sql)
    {
        Tdm dm(home.home());
        return sqlRows(dm.con(), sql);
    }
    // Takes the first cell of the first row; an empty result yields 0 because the missing values
    // come back empty.
    int count(const QString& sql) { return rows(sql).value(0).value(0).toInt(); }

    // The requests the scale received that start with the command letter.
    QList<QByteArray> requests(char letter) const
    {
        // Scans every request the simulator has logged in this Readout's lifetime, across all
        // runs. The tests count list requests with 'G'.
        QList<QByteArray> found;
        for (const QByteArray& request : sim.received())
            if (request.startsWith(letter))
                found << request;
        return found;
    }

    QString logOfToday() const
    {
        // Today's log is Protokoll/P followed by the date as yyyyMMdd and .txt. A missing file
        // gives an empty string, so contains checks on it fail instead of erroring.
        QFile file(home.filePath("Protokoll/P" + QDate::currentDate().toString("yyyyMMdd") + ".txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TempProgramHome home;
    ReadingResponder dialogs;
    SimulatedScale scale;
    // A shorthand for the simulator inside scale; it is valid as long as scale lives.
    ScaleSimulator& sim = scale.sim;
    bool firstReadout = true;
    QElapsedTimer started; // from the start of the last read-out
    // Stays Running until run has been called.
    ReadoutFlow::Result result = ReadoutFlow::Result::Running;
    QList<StoredSeries> stored;
};

// The serial is what the dev_sn column must hold after storing. Old-firmware tests pass "V1.7.9"
// in place of the default version.
ScaleState scaleWith(QList<ScaleSeries> series, const QString& version = "V1.9.2")
{
    ScaleState state;
    state.serial = QStringLiteral("4711-0815");
    state.version = version;
    state.series = std::move(series);
    return state;
}

// Makes the database refuse to store the series with this scale number, as a full disk would.
void refuseToStore(Readout& r, int testseries_id)
{
    // The trigger aborts only inserts into testseries with this scale number, using SQLite's own
    // disk-full text, so the error message can be checked for it. The name "refuse" is what the
    // test later drops.
    r.rows(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON testseries WHEN NEW.testseries_id = %1 "
                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
               .arg(testseries_id));
}

} // namespace

class TestReadout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The C locale makes dates and times in dialog texts and the log predictable;
    // timesShowInTheSystemsLongTimeFormat switches away and back.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Answering mrAll, the third button "Ja alle", stores every series without a date question.
    void newScaleStoresEverySeriesExactly()
    {
        Readout r(scaleWith({plainSeries(1, march1 + 6 * 3600, 3), markedSeries(2),
                             plainSeries(3, march1 + 7 * Day, 700, 2)}));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.run();

        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(r.dialogs.requestsWithId("newScale").size(), 1);
        QCOMPARE(r.dialogs.requestsWithId("newScale")[0].buttonCaptions(),
                 QStringList({"Ja ab Datum", "Abbrechen", "Ja alle"}));
        QCOMPARE(r.dialogs.requestsWithId("stored").size(), 1);
        QCOMPARE(r.dialogs.requestsWithId("clock").size(), 0);
        QCOMPARE(r.stored.size(), 3);

        // The date column is UTC plus the series' zone: series 1 starts 06:00 UTC in zone 1,
        // giving 07:00; series 3 starts at midnight UTC, giving 01:00; series 2 in zone 2 moves to
        // the next day.
        QCOMPARE(r.rows("SELECT testseries_id, houses_id, date, dev_sn, UTC, timezone, send, archiv_zaehler "
                        "FROM testseries ORDER BY testseries_id"),
                 (QList<QStringList>{{"1", "1", "2026-03-01 07:00:00", "4711-0815",
                                      QString::number(march1 + 6 * 3600), "1", "0", "0"},
                                     {"2", "4", "2026-03-06 01:58:00", "4711-0815",
                                      QString::number(march1 + 5 * Day - 120), "2", "0", "0"},
                                     {"3", "2", "2026-03-08 01:00:00", "4711-0815",
                                      QString::number(march1 + 7 * Day), "1", "0", "0"}}));
        // Animals markers and the date block after midnight UTC, as local scale time.
        QCOMPARE(r.rows("SELECT m.number, m.value, m.mt, m.timestamp FROM measurements m JOIN testseries t "
                        "ON t._id = m.testseries_id WHERE t.testseries_id = 2 ORDER BY m._id"),
                 (QList<QStringList>{{"1", "1500", "1", "2026-03-06 01:58:00"},
                                     {"2", "3100", "2", "2026-03-06 01:58:30"},
                                     {"3", "4650", "3", "2026-03-06 01:59:00"},
                                     {"4", "1580", "3", "2026-03-06 02:00:30"},
                                     {"5", "1620", "1", "2026-03-06 02:01:20"}}));
        // A series over many pages arrives whole and in order.
        QCOMPARE(r.count("SELECT count(*) FROM measurements m JOIN testseries t ON t._id = m.testseries_id "
                         "WHERE t.testseries_id = 3"),
                 700);
        // Weights 1000 to 1699 with number reaching 700 show that no page was lost or repeated.
        QCOMPARE(
            r.rows("SELECT min(value), max(value), max(number) FROM measurements WHERE testseries_id = 3"),
            (QList<QStringList>{{"1000", "1699", "700"}}));
    }

    // mrYes chooses "Ja ab Datum", which asks for a starting date.
    void newScaleFromAnEnteredDate()
    {
        Readout r(scaleWith({plainSeries(1, march1, 5), plainSeries(2, march1 + 3 * Day, 5),
                             plainSeries(3, march1 + 6 * Day, 5)}));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrYes);
        // Not a date, then a date after the newest series, then one that stands.
        r.dialogs.answerTextsFor("sinceDate", {"irgendwann", "2026-04-01", "2026-03-04"});
        // The third date matches the day series 2 starts, three days after march1, so series 2 and
        // 3 are kept and series 1 is dropped. The date is therefore inclusive.
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(r.dialogs.requestsWithId("sinceDate").size(), 3);
        QCOMPARE(r.rows("SELECT testseries_id FROM testseries ORDER BY 1"),
                 (QList<QStringList>{{"2"}, {"3"}}));
    }

    // Four answers are scripted but only three are asked for: two future dates and an empty one
    // end the read-out, and the usable fourth date is never used.
    void threeUnusableDatesEndTheReadout()
    {
        Readout r(scaleWith({plainSeries(1, march1, 5)}));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrYes);
        r.dialogs.answerTextsFor("sinceDate", {"2027-01-01", "", "2027-01-02", "2026-03-01"});
        r.run();
        QCOMPARE(r.dialogs.requestsWithId("sinceDate").size(), 3);
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), 0);
        QVERIFY(r.result != ReadoutFlow::Result::Stored);
    }

    // The first run stores both series. The later runs must treat the scale as known because its
    // serial is in the database.
    void knownScaleFetchesOnlyWhatIsNew()
    {
        Readout r(scaleWith({plainSeries(1, march1, 5), plainSeries(2, march1 + Day, 5)}));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.run();
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), 2);

        // Nothing new: the date of the newest stored series is named.
        r.dialogs.clear();
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::NothingNew);
        const auto none = r.dialogs.requestsWithId("noNewData");
        QCOMPARE(none.size(), 1);
        QVERIFY(none[0].text.startsWith("Keine neuen Messdaten verfügbar! Der letzte Datensatz war am "));
        // The newest stored series starts a day after march1 at midnight UTC, which is 01:00:00 in
        // zone 1.
        QVERIFY(none[0].text.endsWith("01:00:00"));

        // A new series on the scale: asked once, stored, the old ones untouched.
        r.sim.state().series.append(markedSeries(3));
        r.dialogs.clear();
        r.dialogs.answerFor("saveNew", mrYes);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(r.dialogs.requestsWithId("saveNew").size(), 1);
        QCOMPARE(r.dialogs.requestsWithId("newScale").size(), 0);
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), 3);
        // Three series of five birds each; the old ten measurements are unchanged.
        QCOMPARE(r.count("SELECT count(*) FROM measurements"), 15);
        // The list was asked for from just after the newest stored series.
        QVERIFY(r.sim.received().contains(ScaleCommand::listSeries(quint32(march1 + Day + 1))));
    }

    // With this firmware version, a new scale is read only from 14 days before now, so the series
    // 30 days back is skipped and a note about updating is shown.
    void oldFirmwareReadsTheLastFortnight()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        Readout r(scaleWith({plainSeries(1, now - 30 * Day, 3), plainSeries(2, now - 3 * Day, 3)}, "V1.7.9"));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.run();
        QCOMPARE(r.dialogs.requestsWithId("updateNote").size(), 1);
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), 1); // only the one of the last 14 days
        bool fortnight = false;
        // Each 'G' request overwrites the flag, so the last list request decides. Its start time
        // is the 32-bit big-endian value after the command letter. It must be within 60 s of the
        // computer's local time minus 14 days.
        for (const QByteArray& request : r.sim.received()) {
            if (request.startsWith('G')) {
                const QDateTime local = QDateTime::currentDateTime();
                const qint64 expected = local.toSecsSinceEpoch() + local.offsetFromUtc() - 14 * Day;
                fortnight = qAbs(qint64(ScaleAnswer::be32(request, 1)) - expected) < 60;
            }
        }
        QVERIFY(fortnight);

        // The note belongs to the first read-out of a run only.
        r.sim.state().series.append(plainSeries(3, now - Day, 3));
        r.dialogs.clear();
        r.dialogs.answerFor("saveNew", mrYes);
        // firstReadout is copied into the flow by run; false stands for a later read-out in the
        // same program run.
        r.firstReadout = false;
        r.run();
        QCOMPARE(r.dialogs.requestsWithId("updateNote").size(), 0);
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), 2);
    }

    // The two rows let the simulator answer or ignore the second of two back-to-back list
    // requests.
    void oldFirmwareKnownScaleTakesTheFirstListEnd_data()
    {
        QTest::addColumn<bool>("ignoresRepeatedList");
        QTest::newRow("answers both list requests") << false;
        QTest::newRow("answers only the first") << true;
    }
    void oldFirmwareKnownScaleTakesTheFirstListEnd()
    {
        QFETCH(bool, ignoresRepeatedList);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        Readout r(scaleWith({plainSeries(1, now - 3 * Day, 3)}, "V1.7.9"));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.run();
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), 1);

        // A known scale is asked for its list twice in a row; whatever it answers, the list is
        // complete at its first end, and a series listed twice (the second list arrives while the
        // user reads the question) is stored once.
        r.sim.state().ignoresRepeatedList = ignoresRepeatedList;
        r.sim.state().series << plainSeries(2, now - 2 * Day, 4) << plainSeries(3, now - Day, 5);
        r.dialogs.clear();
        // A 300 ms reading pause on the saveNew question lets the answer to the second list
        // request arrive while the dialog is open.
        r.dialogs.readingMs = 300;
        r.dialogs.answerFor("saveNew", mrYes);
        r.dialogs.answerFor("communicationError", mrCancel);
        const qsizetype listsBefore = r.requests('G').size();
        r.run();
        // Exactly two list requests in this run, with no communication error. Counts of 3, 4 and 5
        // measurements show each series was stored once, with nothing duplicated.
        QCOMPARE(r.requests('G').size() - listsBefore, 2);
        QCOMPARE(r.dialogs.requestsWithId("communicationError").size(), 0);
        QCOMPARE(r.dialogs.requestsWithId("saveNew").size(), 1);
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(r.rows("SELECT t.testseries_id, count(m._id) FROM testseries t JOIN measurements m "
                        "ON m.testseries_id = t._id GROUP BY t._id ORDER BY 1"),
                 (QList<QStringList>{{"1", "3"}, {"2", "4"}, {"3", "5"}}));
    }

    // Each row gives a way the start block of series 2 can be damaged, with the dialog id and text
    // expected for it.
    void wrongOrMissingStartBlockEndsTheSeriesOnce_data()
    {
        QTest::addColumn<ScaleSeries::Damage>("damage");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong id") << ScaleSeries::Damage::WrongStartId << "wrongSeriesId"
                                  << "Fehler: Messreihen-ID des Startblocks falsch";
        QTest::newRow("no start block") << ScaleSeries::Damage::NoStartBlock << "startBlockMissing"
                                        << "Fehler: Startblock nicht gefunden";
    }
    void wrongOrMissingStartBlockEndsTheSeriesOnce()
    {
        QFETCH(ScaleSeries::Damage, damage);
        QFETCH(QString, dialog);
        QFETCH(QString, text);
        ScaleSeries damaged = plainSeries(2, march1 + Day, 50);
        damaged.damage = damage;
        Readout r(scaleWith({plainSeries(1, march1, 50), damaged, plainSeries(3, march1 + 2 * Day, 50)}));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.dialogs.answerFor("interrupted", mrCancel);
        r.run();

        QCOMPARE(r.dialogs.requestsWithId(dialog).size(), 1);
        QCOMPARE(r.dialogs.requestsWithId(dialog)[0].text, text);
        // The memory image lays out the series as the scale holds them; placement 1 is the damaged
        // second series. Its first page is requested exactly once and is the last request, so
        // series 3 is never read. Answering Cancel to "interrupted" ends with only series 1
        // stored.
        const ScaleSim::MemoryImage image(r.sim.state());
        const QByteArray firstPage = ScaleCommand::readPage(image.placements()[1].address);
        QCOMPARE(r.sim.received().count(firstPage), 1);
        // Nothing is asked after the refused page; the series before it is kept.
        QCOMPARE(r.sim.received().last(), firstPage);
        QCOMPARE(r.dialogs.requestsWithId("interrupted").size(), 1);
        QCOMPARE(r.result, ReadoutFlow::Result::Interrupted);
        QCOMPARE(r.rows("SELECT testseries_id FROM testseries"), (QList<QStringList>{{"1"}}));
    }

    // A scale with no series is enough here, because only the timing of the first request is
    // checked.
    void openedPortIsGivenTimeToConnect()
    {
        Readout r(scaleWith({}));
        QVERIFY(r.sim.start());
        qint64 firstRequestMs = -1;
        connect(&r.sim, &ScaleSimulator::requestReceived, this, [&] {
            if (firstRequestMs < 0)
                firstRequestMs = r.started.elapsed();
        });
        r.run();
        QCOMPARE(r.sim.received().value(0), ScaleCommand::readSerial());
        // 100 ms for the port to connect once it is open, and 100 ms before the serial number is
        // asked for.
        QVERIFY2(firstRequestMs >= 195, qPrintable(QString::number(firstRequestMs)));
        const QString log = r.logOfToday();
        // The message that the port exists and is open must come after the message that it can be
        // opened.
        QVERIFY(log.indexOf("3.Comport existiert und geöffnet COM7") >
                log.indexOf("Comport kann geöffnet werden COM7"));
    }

    // The simulator hangs up after three pages of series 2, the second of three series.
    void hangUpKeepsTheSeriesReadBeforeIt()
    {
        ScaleState state = scaleWith({plainSeries(1, march1, 100), plainSeries(2, march1 + Day, 200),
                                      plainSeries(3, march1 + 2 * Day, 100)});
        Readout r(state);
        ScaleSim::FailureModes failures;
        failures.hangupAfterPages = 3;
        failures.hangupSeriesId = 2;
        r.sim.setFailures(failures);
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.dialogs.answerFor("interrupted", mrCancel);
        r.dialogs.answerFor("communicationError", mrCancel);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Interrupted);
        QCOMPARE(r.dialogs.requestsWithId("interrupted").size(), 1);
        // The LEFT JOIN would show series 2 with zero measurements if its header had been written;
        // only series 1 with all 100 rows may remain.
        QCOMPARE(r.rows("SELECT t.testseries_id, count(m._id) FROM testseries t LEFT JOIN measurements m "
                        "ON m.testseries_id = t._id GROUP BY t._id"),
                 (QList<QStringList>{{"1", "100"}}));
    }

    // Every seventh answer is corrupted and noise is mixed in. Answering Ok retries, so the
    // read-out must still end Stored.
    void noiseAndChecksumErrorsAreSurvived()
    {
        Readout r(scaleWith({plainSeries(1, march1, 60), markedSeries(2)}));
        ScaleSim::FailureModes failures;
        failures.noise = true;
        failures.corruptEvery = 7;
        r.sim.setFailures(failures);
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.dialogs.answerFor("saveNew", mrYes);
        r.dialogs.answerFor("interrupted", mrOk); // try again
        r.dialogs.answerFor("communicationError", mrOk);
        r.dialogs.answerFor("noSerial", mrOk);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(
            r.rows("SELECT t.testseries_id, count(m._id), sum(m.value) FROM testseries t JOIN measurements m "
                   "ON m.testseries_id = t._id GROUP BY t._id ORDER BY 1"),
            (QList<QStringList>{{"1", "60", QString::number(60 * 1000 + 59 * 60 / 2)},
                                {"2", "5", QString::number(1500 + 3100 + 4650 + 1580 + 1620)}}));
    }

    // Every dialog is answered Cancel here, so the read-out can only end Stored if the noise,
    // including STX bytes, never forced a question.
    void noiseWithStxLosesNothing()
    {
        Readout r(scaleWith({plainSeries(1, march1, 300), plainSeries(2, march1 + Day, 300, 2)}));
        ScaleSim::FailureModes failures;
        failures.noise = true;
        failures.noiseSeed = 5;
        r.sim.setFailures(failures);
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.dialogs.answerFor("interrupted", mrCancel);
        r.dialogs.answerFor("communicationError", mrCancel);
        r.dialogs.answerFor("noSerial", mrCancel);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        // With seed 5 the simulator must really have sent more than five STX bytes as noise, or
        // the test would prove nothing.
        QVERIFY2(r.sim.noiseStxSent() > 5, qPrintable(QString::number(r.sim.noiseStxSent())));
        QCOMPARE(
            r.rows(
                "SELECT t.testseries_id, t.houses_id, count(m._id), sum(m.value), max(m.number) "
                "FROM testseries t JOIN measurements m ON m.testseries_id = t._id GROUP BY t._id ORDER BY 1"),
            (QList<QStringList>{{"1", "1", "300", QString::number(300 * 1000 + 299 * 300 / 2), "300"},
                                {"2", "2", "300", QString::number(300 * 1000 + 299 * 300 / 2), "300"}}));
    }

    void timesShowInTheSystemsLongTimeFormat()
    {
        // The US English locale gives a short date and a 12-hour time with seconds.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Readout r(scaleWith({plainSeries(1, march1 + 13 * 3600 + 5, 3)}));
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.run();
        r.dialogs.clear();
        r.run();
        // The locale is restored before the checks, because a failing QCOMPARE returns from this
        // function and would otherwise leave it set for later tests.
        QLocale::setDefault(QLocale::c());
        // Local time of the scale (zone +1), without the computer's zone name.
        const auto none = r.dialogs.requestsWithId("noNewData");
        QCOMPARE(none.size(), 1);
        // 13:00:05 UTC in zone 1 is 14:00:05, shown as 2:00:05 PM with no zone name.
        QVERIFY2(none[0].text.endsWith(" am 3/1/26 2:00:05 PM"), qPrintable(none[0].text));
        QVERIFY(r.logOfToday().contains("letzter Header gefunden 3/1/26 2:00:05 PM"));
    }

    void clockIsCheckedAgainstTheComputer_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("asked");
        // The rows lie on both sides of the five-minute limit named in the question: 200 s is not
        // asked about, 400 s is.
        QTest::newRow("200 s off") << qint64(200) << false;
        QTest::newRow("400 s off") << qint64(-400) << true;
    }
    void clockIsCheckedAgainstTheComputer()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, asked);
        ScaleState state = scaleWith({});
        state.clockOffset = offset;
        Readout r(state);
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("clock", mrYes);
        r.run();
        QCOMPARE(r.dialogs.requestsWithId("clock").size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(r.dialogs.requestsWithId("clock")[0].text,
                     QString("Differenz größer als 5 Min, Zeit neustellen?"));
            // QTRY_VERIFY keeps processing events until the simulator's clock is within 5 s, since
            // the clock may be set only after run returns.
            QTRY_VERIFY(qAbs(r.sim.state().clockOffset) < 5);
        }
        QCOMPARE(r.result, ReadoutFlow::Result::NoSeries); // a new scale without any series
    }

    void portSearchFindsTheScaleOnAnotherPort()
    {
        // The simulator listens on port 9 while the settings name COM3, so the first connection
        // fails and a port search follows.
        Readout r(scaleWith({plainSeries(1, march1, 4)}), 9);
        r.home.settings().setComPort("COM3");
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("newScale", mrAll);
        r.dialogs.answerFor("communicationError", mrOk);
        r.dialogs.answerFor("searching", mrOk);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        // The found port is saved as the bare number "9".
        QCOMPARE(r.home.settings().comPort(), QString("9"));
        QCOMPARE(r.dialogs.requestsWithId("searching").size(), 1);
    }

    // A series the database refuses (a full disk) stops the read-out there with a message naming
    // it; the series before it stay, and the next read-out fetches exactly the ones missing.
    void seriesThatCannotBeStoredStopsTheReadout_data()
    {
        QTest::addColumn<int>("refused");
        QTest::newRow("first") << 1;
        QTest::newRow("in the middle") << 3;
        QTest::newRow("last") << 5;
    }
    void seriesThatCannotBeStoredStopsTheReadout()
    {
        QFETCH(int, refused);
        QList<ScaleSeries> series;
        // Series id starts id days after march1 and has 10·id birds, so each series has a distinct
        // size.
        for (quint16 id = 1; id <= 5; ++id)
            series << plainSeries(id, march1 + id * Day, 10 * id);
        Readout r(scaleWith(series));
        QVERIFY(r.sim.start());
        refuseToStore(r, refused);
        r.dialogs.answerFor("newScale", mrAll);
        r.run();

        QCOMPARE(r.result, ReadoutFlow::Result::NotStored);
        QCOMPARE(r.dialogs.requestsWithId("stored").size(), 0);
        const auto told = r.dialogs.requestsWithId("notStored");
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].type, MsgType::Error);
        QVERIFY2(told[0].text.startsWith(
                     QStringLiteral("Die Messreihe konnte nicht gespeichert werden: Messreihen-ID %1, ")
                         .arg(refused)),
                 qPrintable(told[0].text));
        QVERIFY2(told[0].text.contains("database or disk is full"), qPrintable(told[0].text));
        QVERIFY(r.logOfToday().contains(QStringLiteral("Messreihe %1 nicht gespeichert: ").arg(refused)));
        // Only the series before the refused one are kept and reported, so for refused 1 nothing
        // is stored.
        QCOMPARE(r.stored.size(), refused - 1);
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), refused - 1);
        QCOMPARE(
            r.count("SELECT count(*) FROM testseries WHERE testseries_id >= " + QString::number(refused)), 0);

        // With the trigger gone, the next run is a known-scale read-out that must store exactly
        // the series that are still missing.
        r.rows("DROP TRIGGER refuse");
        r.dialogs.clear();
        r.dialogs.answerFor("saveNew", mrYes);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(r.rows("SELECT t.testseries_id, count(m._id) FROM testseries t JOIN measurements m "
                        "ON m.testseries_id = t._id GROUP BY t._id ORDER BY t.testseries_id"),
                 (QList<QStringList>{{"1", "10"}, {"2", "20"}, {"3", "30"}, {"4", "40"}, {"5", "50"}}));
    }

    // What is stored is decided by each series' identity, not by "newer than the newest": a hole an
    // older program left is filled, and a scale that numbers from 1 again after its memory was
    // cleared has new series, not old ones.
    void everySeriesNotStoredIsFetched_data()
    {
        // Each row lists what is already stored, what the scale holds, which series the read-out
        // must store and where its list request must start.
        QTest::addColumn<QList<int>>("storedBefore"); // scale numbers stored with the scale's start
        QTest::addColumn<QList<ScaleSeries>>("onScale");
        QTest::addColumn<QList<int>>("fetched");
        QTest::addColumn<qint64>("listFrom");
        const QList<ScaleSeries> five = {plainSeries(1, march1 + Day, 3), plainSeries(2, march1 + 2 * Day, 3),
                                         plainSeries(3, march1 + 3 * Day, 3),
                                         plainSeries(4, march1 + 4 * Day, 3),
                                         plainSeries(5, march1 + 5 * Day, 3)};
        // With 3 missing, the list starts one second after series 2, the last stored one before
        // the hole; with only 1 and 3 stored, it starts after series 1.
        QTest::newRow("one hole") << QList<int>{1, 2, 4, 5} << five << QList<int>{3} << march1 + 2 * Day + 1;
        QTest::newRow("a hole and new ones")
            << QList<int>{1, 3} << five << QList<int>{2, 4, 5} << march1 + Day + 1;
        QTest::newRow("no hole") << QList<int>{1, 2, 3} << five << QList<int>{4, 5} << march1 + 3 * Day + 1;
        // After the restart the scale's numbers 1 and 2 have new start times, nine and ten days
        // after march1. Both are fetched although numbers 1 to 5 are stored, and the list starts
        // after stored series 5.
        QTest::newRow("numbering restarted")
            << QList<int>{1, 2, 3, 4, 5}
            << QList<ScaleSeries>{plainSeries(1, march1 + 9 * Day, 3), plainSeries(2, march1 + 10 * Day, 3)}
            << QList<int>{1, 2} << march1 + 5 * Day + 1;
    }
    void everySeriesNotStoredIsFetched()
    {
        QFETCH(QList<int>, storedBefore);
        QFETCH(QList<ScaleSeries>, onScale);
        QFETCH(QList<int>, fetched);
        QFETCH(qint64, listFrom);
        Readout r(scaleWith(onScale));
        {
            Tdm dm(r.home.home());
            // Each pre-stored series has the scale's serial and the same start seconds, with local
            // time one hour later for zone 1 and a single measurement. storeSeries returning above
            // zero means it was written.
            for (int id : storedBefore) {
                const qint64 start = march1 + id * Day;
                const QDateTime local = QDateTime::fromSecsSinceEpoch(start + 3600, QTimeZone::utc());
                QVERIFY(dm.storeSeries(id, 1, local, "4711-0815", quint32(start), 1, {{1000, local, 1, 1}}) >
                        0);
            }
        }
        QVERIFY(r.sim.start());
        r.dialogs.answerFor("saveNew", mrYes);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QList<int> got;
        for (const StoredSeries& s : r.stored)
            got << s.testseries_id;
        QCOMPARE(got, fetched);
        QVERIFY(r.requests('G').contains(ScaleCommand::listSeries(quint32(listFrom))));
        QCOMPARE(r.count("SELECT count(*) FROM testseries"), storedBefore.size() + fetched.size());
    }

    // Another program holding the file for a few seconds is waited for: nothing is lost.
    void lockedDatabaseIsWaitedFor()
    {
        Readout r(scaleWith({plainSeries(1, march1, 20), plainSeries(2, march1 + Day, 20)}));
        QVERIFY(r.sim.start());
        std::unique_ptr<DatabaseLock> lock;
        r.dialogs.beforeAnswer = [&](const DialogRequest& request) {
            if (request.id == "newScale") // the lock outlasts the connection's busy timeout
                lock = std::make_unique<DatabaseLock>(r.home.settings().databasePath(), 7000);
        };
        r.dialogs.answerFor("newScale", mrAll);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        QCOMPARE(r.dialogs.requestsWithId("notStored").size(), 0);
        // Two series of 20 birds each: every measurement arrived despite the lock.
        QCOMPARE(r.count("SELECT count(*) FROM measurements"), 40);
    }

    // A series stored meanwhile by a read-out of the same scale through another port is not
    // stored a second time.
    void seriesIsNeverStoredTwice()
    {
        // Series 1 is stored in advance, so this is a known-scale read-out that lists series 2 and
        // 3.
        Readout r(scaleWith({plainSeries(1, march1, 4), plainSeries(2, march1 + Day, 4),
                             plainSeries(3, march1 + 2 * Day, 4)}));
        {
            Tdm dm(r.home.home());
            const QDateTime local = QDateTime::fromSecsSinceEpoch(march1 + 3600, QTimeZone::utc());
            QVERIFY(dm.storeSeries(1, 1, local, "4711-0815", quint32(march1), 1, {{1000, local, 1, 1}}) > 0);
        }
        QVERIFY(r.sim.start());
        // While the saveNew question is open, a second Tdm stores series 2, just as another
        // read-out would.
        r.dialogs.beforeAnswer = [&](const DialogRequest& request) {
            if (request.id != "saveNew")
                return;
            Tdm other(r.home.home());
            const QDateTime local = QDateTime::fromSecsSinceEpoch(march1 + Day + 3600, QTimeZone::utc());
            QVERIFY(
                other.storeSeries(
                    2, 1, local, "4711-0815", quint32(march1 + Day), 1,
                    {{1000, local, 1, 1}, {1001, local, 2, 1}, {1002, local, 3, 1}, {1003, local, 4, 1}}) >
                0);
        };
        r.dialogs.answerFor("saveNew", mrYes);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::Stored);
        // Only series 3 is stored by this read-out; series 2 is found already present and written
        // to the log.
        QCOMPARE(r.stored.size(), 1);
        QCOMPARE(r.rows("SELECT testseries_id, count(*) FROM testseries GROUP BY testseries_id ORDER BY 1"),
                 (QList<QStringList>{{"1", "1"}, {"2", "1"}, {"3", "1"}}));
        QVERIFY(r.logOfToday().contains("Messreihe 2 schon gespeichert"));
    }

    void missingScaleEndsWhenTheUserGivesUp()
    {
        // With no simulator started, the flow cannot reach the scale; answering Cancel to the
        // communication error ends the search.
        Readout r(scaleWith({}));
        // No simulator started: the port is not there.
        r.dialogs.answerFor("communicationError", mrCancel);
        r.run();
        QCOMPARE(r.result, ReadoutFlow::Result::NotFound);
        const auto asked = r.dialogs.requestsWithId("communicationError");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].buttonCaptions(), QStringList({"Ok", "Abbrechen"}));
        QCOMPARE(asked[0].type, MsgType::Warning);
    }
};

// Runs the test object with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestReadout)
#include "test_readout.moc"
