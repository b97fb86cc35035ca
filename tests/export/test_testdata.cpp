/*
 * Checks the two test-data generators against the rows they write: GaussTestData stores one series
 * per past day with weights that grow, and TestData stores a single series from entered values or
 * at random. Each test builds a fresh program home, a Tdm on it and a seeded RandomSource, and
 * passes the fixed clock now. Every series is then read back with its weighings through
 * storedSeries. Dialog-driven entry points are fed queued answers by DialogResponder, whose
 * recorded requests show which prompts were asked and which errors were shown.
 */
#include "DialogResponder.h"
#include "TempProgramHome.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "export/GaussTestData.h"
#include "export/RandomSource.h"
#include "export/TestData.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>

namespace {

// One testseries row with its measurement columns collected into parallel lists; index i of each
// list belongs to the same weighing.
struct StoredSeries
{
    // The table's own testseries_id column, not the _id key that is used to join the measurements.
    int testseries_id;
    qint64 house;
    QString date;
    QString serial;
    qint64 utc;
    int timezone;
    int send;
    QList<int> values;
    QStringList stamps;
    QList<int> numbers;
    QList<int> mt;
};

// Series come in _id order, each followed by a second query for its measurements bound to that
// _id, so both levels keep insertion order.
QList<StoredSeries> storedSeries(const QSqlDatabase& db)
{
    QList<StoredSeries> list;
    QSqlQuery s =
        runSql(db, {"SELECT _id, testseries_id, houses_id, date, dev_sn, UTC, timezone, send FROM testseries "
                    "ORDER BY _id"});
    while (s.next()) {
        StoredSeries row{s.value(1).toInt(),
                         s.value(2).toLongLong(),
                         s.value(3).toString(),
                         s.value(4).toString(),
                         s.value(5).toLongLong(),
                         s.value(6).toInt(),
                         s.value(7).toInt(),
                         {},
                         {},
                         {},
                         {}};
        QSqlQuery m =
            runSql(db,
                   {"SELECT value, timestamp, number, mt FROM measurements WHERE testseries_id = :t "
                    "ORDER BY _id"},
                   {{":t", s.value(0)}});
        while (m.next()) {
            row.values << m.value(0).toInt();
            row.stamps << m.value(1).toString();
            row.numbers << m.value(2).toInt();
            row.mt << m.value(3).toInt();
        }
        list << row;
    }
    return list;
}

// A fixed clock handed to the generators, so stored dates and stamps can be computed exactly.
const QDateTime now(QDate(2026, 6, 10), QTime(12, 0, 5));

// The stored local date read as UTC.
qint64 localAsUtc(const QString& text)
{
    const QDateTime local = QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss");
    return QDateTime(local.date(), local.time(), QTimeZone::utc()).toSecsSinceEpoch();
}

} // namespace

class TestTestData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gaussCreatesADailyHistory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mean");
        QTest::addColumn<double>("step"); // the daily rate's rise
        // The rate is 1 on the first day and rises by step on each later day.
        QTest::newRow("broilers") << "M" << 1000 << 0.001;
        // A lower-case kind has to behave like "M".
        QTest::newRow("broilers, small m") << "m" << 1000 << 0.001;
        QTest::newRow("laying hens") << "L" << 1000 << 0.00001;
        QTest::newRow("laying hens past 2 kg: the rate stays 1") << "L" << 5000 << 0.0;
        QTest::newRow("broilers past 10 kg: the rate stays 1") << "M" << 20000 << 0.0;
        QTest::newRow("other kind: no growth") << "X" << 1000 << 0.0;
    }
    void gaussCreatesADailyHistory()
    {
        QFETCH(QString, kind);
        QFETCH(int, mean);
        QFETCH(double, step);
        // Factors compound: a weight w on day one becomes int(w × secondDay) on day two and int(w
        // × secondDay × thirdDay) on day three, about 1.001 w and 1.003 w for step 0.001.
        const double secondDay = 1 + step;
        const double thirdDay = secondDay + step;
        TempProgramHome home;
        Tdm dm(home.home());
        RandomSource random(7);
        // Three series of two weighings each, house 12, then the serial, mean and kind.
        const auto result = GaussTestData(dm, random).generate({3, 2, 12, "1234-5678", mean, kind}, now);
        QCOMPARE(result.size(), 3);

        const QList<StoredSeries> s = storedSeries(dm.con());
        QCOMPARE(s.size(), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(s[r].testseries_id, r);
            QCOMPARE(s[r].house, 12);
            QCOMPARE(s[r].serial, QString("1234-5678"));
            QCOMPARE(s[r].send, 0);
            // Series r is dated 3 − r days before now, so the last one falls on the day before
            // now.
            QCOMPARE(s[r].date, sqlDateTime(now.addDays(r - 3)));
            QCOMPARE(s[r].numbers, QList<int>({1, 2}));
            // Weighings are stamped 30 and 60 seconds after the series time.
            QCOMPARE(s[r].stamps, QStringList({sqlDateTime(now.addDays(r - 3).addSecs(30)),
                                               sqlDateTime(now.addDays(r - 3).addSecs(60))}));
            QVERIFY(s[r].timezone >= -5 && s[r].timezone <= 5);
            // One timezone for the whole flock, within −5 to 5 hours.
            QCOMPARE(s[r].timezone, s[0].timezone);
            QCOMPARE(s[r].utc, localAsUtc(s[r].date) - 3600 * s[r].timezone);
        }
        for (int j = 0; j < 2; ++j) {
            const double first = s[0].values[j];
            // A loose bound of 6 × 0.2 × mean around the mean, which is 1200 for a mean of 1000.
            QVERIFY2(std::abs(first - mean) < 6 * 0.2 * mean, qPrintable(QString::number(first)));
            // The same weighing index carries its weight from day to day, scaled only by the rate.
            QCOMPARE(s[1].values[j], int(first * secondDay));
            QCOMPARE(s[2].values[j], int(first * secondDay * thirdDay));
        }
    }

    void enteredSeriesSpreadsAboveTheStart_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("spread");
        QTest::addColumn<int>("highest");
        // For start 1000 and spread 2 the weights are 1000 + 2k for k from 0 to 99, so the highest
        // is 1198 and there are 100 distinct values.
        QTest::newRow("1000, spread 2") << 1000 << 2 << 1198;
        // Start 9 is below 10, so even with spread 5 every weight stays 9 and only one value is
        // seen.
        QTest::newRow("below 10: all equal") << 9 << 5 << 9;
    }
    void enteredSeriesSpreadsAboveTheStart()
    {
        QFETCH(int, start);
        QFETCH(int, spread);
        QFETCH(int, highest);
        TempProgramHome home;
        Tdm dm(home.home());
        RandomSource random(11);
        const GeneratedSeries g =
            TestData(dm, random).store(EnteredSeries{1000, 42, 7, "9999-0001", start, spread, 3}, now);
        QVERIFY(g.id > 0);
        QCOMPARE(g.weighings, 1000);

        const StoredSeries s = storedSeries(dm.con()).first();
        QCOMPARE(s.testseries_id, 42);
        QCOMPARE(s.house, 7);
        QCOMPARE(s.serial, QString("9999-0001"));
        QCOMPARE(s.date, sqlDateTime(now));
        QCOMPARE(s.utc, localAsUtc(s.date) - 3600 * s.timezone);
        QSet<int> seen;
        for (int i = 0; i < s.values.size(); ++i) {
            QVERIFY(s.values[i] >= start && s.values[i] <= highest);
            QCOMPARE((s.values[i] - start) % spread, 0);
            QCOMPARE(s.numbers[i], i + 1);
            QCOMPARE(s.mt[i], 3);
            // Entered weighings are stamped one second apart, starting at now.
            QCOMPARE(s.stamps[i], sqlDateTime(now.addSecs(i)));
            seen << s.values[i];
        }
        // Every step of the spread is drawn, the lowest and the highest included.
        QCOMPARE(seen.size(), (highest - start) / spread + 1);
    }

    void randomSeriesHasARandomScale()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        RandomSource random(3);
        // 500 weighings from start 1000; the second call leaves out the start weight.
        TestData(dm, random).store(RandomSeries{500, 1000}, now);
        TestData(dm, random).store(RandomSeries{10, std::nullopt}, now);
        const QList<StoredSeries> s = storedSeries(dm.con());
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0].testseries_id, 1);
        // The house is drawn below 1000000, and the serial is two four-digit parts with no leading
        // zero.
        QVERIFY(s[0].house >= 0 && s[0].house < 1000000);
        QVERIFY2(QRegularExpression("^[1-9]\\d{3}-[1-9]\\d{3}$").match(s[0].serial).hasMatch(),
                 qPrintable(s[0].serial));
        QCOMPARE(s[0].values.size(), 500);
        double sum = 0;
        for (int v : s[0].values) {
            // Each weight is the start plus six draws of 0 to 99, so it is at most 1000 + 594.
            QVERIFY(v >= 1000 && v <= 1000 + 6 * 99);
            sum += v;
        }
        // The sum of six draws centres on start + 6 * 49.5.
        QVERIFY(std::abs(sum / 500 - 1297) < 20);
        QCOMPARE(s[0].mt, QList<int>(500, 1));
        // Without a start weight the series stays empty.
        QCOMPARE(s[1].values.size(), 0);
    }

    void sameSeedSameSeries()
    {
        QList<int> runs[2];
        for (auto& values : runs) {
            TempProgramHome home;
            Tdm dm(home.home());
            RandomSource random(2026);
            // Two series of 50 weighings give the 100 values compared below.
            GaussTestData(dm, random).generate({2, 50, 1, "1-1", 2000, "M"}, now);
            for (const StoredSeries& s : storedSeries(dm.con()))
                values += s.values;
        }
        QCOMPARE(runs[0].size(), 100);
        QCOMPARE(runs[0], runs[1]);
    }

    void promptsAskInOrderAndRefuseWhatIsNoNumber()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        RandomSource random(5);
        DialogResponder dialogs;
        // The fifth answer is no number, so the mean prompt fails and the kind prompt is never
        // reached.
        dialogs.answerTexts({"3", "2", "12", "1234-5678", "zehn"});
        QVERIFY(GaussTestData(dm, random).btngaustestdataClick(now).isEmpty());
        QStringList prompts;
        // Only text prompts are collected, so the closing error box stays out of the list.
        for (const DialogRequest& r : dialogs.requests())
            if (r.kind == DialogRequest::Kind::InputText) {
                prompts << r.text;
                QCOMPARE(r.title, QString("Daten"));
            }
        QCOMPARE(prompts, QStringList({"Anzahl der Hordenmessungen festlegen",
                                       "Anzahl der Wiegungen pro Horde festlegen", "StallNr Eingeben",
                                       "Seriennummer der Waage eingeben(XXXX-XXXX)", "Mittelwert Angeben"}));
        QCOMPARE(dialogs.requests().last().type, MsgType::Error);
        QVERIFY(dialogs.requests().last().text.contains("zehn"));
        QCOMPARE(storedSeries(dm.con()).size(), 0);

        // A house number outside 0 … 4294967295 is refused as well, a cancelled prompt ends quietly.
        dialogs.clear();
        dialogs.answerTexts({"1", "1", "-4"});
        QVERIFY(GaussTestData(dm, random).btngaustestdataClick(now).isEmpty());
        QCOMPARE(dialogs.requests().last().type, MsgType::Error);
        dialogs.clear();
        // std::nullopt answers the second prompt as cancelled; the run stops with no error box,
        // leaving exactly two requests.
        dialogs.answerTexts({"1", std::nullopt});
        QVERIFY(GaussTestData(dm, random).btngaustestdataClick(now).isEmpty());
        QCOMPARE(dialogs.requests().size(), 2);
        QCOMPARE(storedSeries(dm.con()).size(), 0);

        // All six answered: the flock is stored; blanks around a number are fine.
        dialogs.clear();
        // The blanks around " 4 " are accepted; the result holds one entry per stored series.
        dialogs.answerTexts({"2", " 4 ", "12", "1234-5678", "1500", "M"});
        QCOMPARE(GaussTestData(dm, random).btngaustestdataClick(now).size(), 2);
        QCOMPARE(storedSeries(dm.con()).size(), 2);
    }

    void testDataAsksRandomOrEntry()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        RandomSource random(5);
        DialogResponder dialogs;
        // mrNo picks the second button, "Eingabe".
        dialogs.answer(mrNo); // "Eingabe"
        dialogs.answerTexts({"4", "8", "3", "5555-6666", "1000", "2", "1"});
        const auto entered = TestData(dm, random).btntestdataClick(now);
        QVERIFY(entered && entered->weighings == 4);
        const DialogRequest& question = dialogs.requests().first();
        QCOMPARE(question.text, QString("Random oder eingabe?"));
        QCOMPARE(question.type, MsgType::Warning);
        QCOMPARE(question.buttonCaptions(), QStringList({"Random", "Eingabe"}));
        // Index 0 is the question and 1 to 7 are the seven prompts, so index 7 is the last one.
        QCOMPARE(dialogs.requests()[7].text, QString("Multitier"));

        dialogs.clear();
        dialogs.answer(mrYes); // "Random"
        // A cancelled start weight still stores a series, one with no weighings.
        dialogs.answerTexts({"5", std::nullopt});
        const auto randomOne = TestData(dm, random).btntestdataClick(now);
        QVERIFY(randomOne && randomOne->weighings == 0);
        QCOMPARE(dialogs.requests()[1].title, QString("Messdaten"));
        QCOMPARE(dialogs.requests()[1].text, QString("Messdaten Anzahl angeben"));
        QCOMPARE(dialogs.requests()[2].title, QString("Startwert"));
        QCOMPARE(dialogs.requests()[2].text, QString("Startwert eingeben"));

        dialogs.clear();
        dialogs.answer(mrYes);
        dialogs.answerTexts({"5", "viel"});
        // "viel" is no number, so nothing is stored and the two earlier series remain.
        QVERIFY(!TestData(dm, random).btntestdataClick(now));
        QCOMPARE(storedSeries(dm.con()).size(), 2);
    }

    void aSeriesIsStoredWithItsWeightsOrNotAtAll()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        // Any insert of weighing number 3 is aborted, so a five-weighing series fails partway.
        runSql(dm.con(), {"CREATE TRIGGER full BEFORE INSERT ON measurements WHEN NEW.number = 3 "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"});
        RandomSource random(1);
        // Created before the store so that the failure message is recorded.
        DialogResponder dialogs;
        const GeneratedSeries g = TestData(dm, random).store(EnteredSeries{5, 1, 1, "1-1", 1000, 1, 1}, now);
        // An id of 0 reports the failure; the series row and its first two weighings are gone too,
        // so a series is stored whole or not at all.
        QCOMPARE(g.id, 0u);
        QCOMPARE(storedSeries(dm.con()).size(), 0);
        QSqlQuery weighings = runSql(dm.con(), {"SELECT count(*) FROM measurements"});
        QVERIFY(weighings.next());
        QCOMPARE(weighings.value(0).toInt(), 0);
        QVERIFY(dialogs.texts().join('\n').contains("disk full"));
        // The flock goes on after a refused day.
        const auto flock = GaussTestData(dm, random).generate({2, 2, 1, "1-1", 1000, "M"}, now);
        QCOMPARE(flock.size(), 2);
        QCOMPARE(storedSeries(dm.con()).size(), 2);
    }
};

// Runs this class with the given arguments; the result is non-zero when any test fails.
int runTestDataTests(int argc, char** argv)
{
    TestTestData test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_testdata.moc"
