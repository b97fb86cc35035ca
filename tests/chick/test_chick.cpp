// The chick weighing procedure without a window: balance lines, the stability filter, the weighing
// steps of the three modes and how finished series reach the database.
#include "ChickRig.h"
#include "chick/BalanceLine.h"
#include "chick/StabilityFilter.h"
#include "chick/ToneGenerator.h"
#include "data/SqlRunner.h"

#include <QtTest>
#include <cmath>

namespace {

// A balance as the box method sees it: it shows the load less the load it was tared at. Each command
// of a script changes the load and the balance answers with two settling readings and four stable
// ones: "put G" and "take G" put something on or take it off, "lift" takes everything off, "tare"
// is the window's "Tara", "keytare" the balance's own key, "finish" the button "Abschließen" and
// "ready" shows the empty pan until the procedure waits for chicks.
struct Pan
{
    // Pan keeps a reference to the rig, so the rig must outlive it.
    explicit Pan(ChickRig& rig) : rig(rig) {}

    // For each command that changes the load, the balance shows three things. First the midpoint
    // between the old and new readings, then the new reading plus 0.7, both unmarked, then four
    // marked readings of the new value. For example, "put 314" from empty feeds 157, 314.7 and
    // then 314 four times.
    void run(const QStringList& script)
    {
        for (const QString& command : script) {
            const QStringList words = command.split(' ');
            const double grams = words.value(1).toDouble();
            const double before = load - zero;
            if (words[0] == "put")
                load += grams;
            else if (words[0] == "take")
                load -= grams;
            else if (words[0] == "lift")
                load = 0;
            else if (words[0] == "finish" || words[0] == "ready") {
                // ready and finish change no load, so no readings follow them.
                if (words[0] == "ready")
                    rig.zeroUntilReady();
                else
                    rig.weighing.finish();
                continue;
            } else {
                // Only the window's tare tells the procedure. keytare just moves the zero, as the
                // balance's own key does.
                if (words[0] == "tare")
                    rig.weighing.tareSent();
                zero = load;
            }
            const double after = load - zero;
            rig.feed((before + after) / 2, 1, false);
            rig.feed(after + 0.7, 1, false);
            rig.feed(after, 4);
        }
    }

    ChickRig& rig;
    double load = 0;
    double zero = 0;
};

// What the receiver keeps of a line as the balance sends it.
QByteArray received(const QByteArray& raw, BalanceType type)
{
    // Characters that BalanceLine does not accept for this type are dropped before evaluation.
    QByteArray line;
    for (char c : raw)
        if (BalanceLine::accepts(c, type))
            line += c;
    return line;
}

} // namespace

class ChickTest : public QObject
{
    Q_OBJECT

private slots:
    void lineEvaluation_data();
    void lineEvaluation();
    void filterEdgeAndMean();
    void filterStartsUnstableAndRestarts();
    void mode0WeighsChicksOneByOne();
    void mode0TakesNoDriftOfTheEmptyPan();
    void mode1WeighsTheChicksTakenOutOfABox();
    void mode1GoesOnAfterTwoChicksAtOnce();
    void boxMethodWithAndWithoutTare();
    void failedStoreAtTheAutomaticEndWaitsForFinish();
    void logShowsWhatIsStored();
    void mode2RecordsNothing();
    void entriesMustBeNumbers();
    void finishNumbersSeriesAndWeights();
    void finishWithNothingRecorded();
    void storedSeriesJoinTheFlockInTheHouse();
    void failedStoreKeepsTheWeights();
    void fullSeriesStartsANewOne();
    void seriesNumbersStartAgainAfter1000();
    void toneSamples();
};

void ChickTest::lineEvaluation_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("weight");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ewj stable") << "ewj" << QByteArray("ST,+0012.34 g\r") << true << 12.34 << true
                                << "0012.34";
    QTest::newRow("ewj settling") << "ewj" << QByteArray("US,+0012.34 g\r") << true << 12.34 << false
                                  << "0012.34";
    QTest::newRow("ewj negative") << "ewj" << QByteArray("ST,-0000.30 g\r") << true << -0.3 << true
                                  << "-0000.30";
    // A second stability mark makes the line invalid.
    QTest::newRow("ewj mark twice") << "ewj" << QByteArray("ST,ST+0012.34 g") << false << 0.0 << false << "";
    QTest::newRow("ds8 stable") << "ds8" << QByteArray("12.5 g") << true << 12.5 << true << "12.5";
    QTest::newRow("ds8 settling") << "ds8" << QByteArray("12.5") << true << 12.5 << false << "12.5";
    // A type name with no rule of its own is read like ds8.
    QTest::newRow("other types read as ds8")
        << "kb" << QByteArray("  42.37 g") << true << 42.37 << true << "42.37";
    QTest::newRow("negative") << "ds8" << QByteArray("-126.00 g") << true << -126.0 << true << "-126.00";
    QTest::newRow("two points") << "ds8" << QByteArray("1.2.3 g") << false << 0.0 << false << "";
    // A weight needs exactly one decimal point.
    QTest::newRow("no point") << "ds8" << QByteArray("123 g") << false << 0.0 << false << "";
    QTest::newRow("two minus signs") << "ds8" << QByteArray("--1.5 g") << false << 0.0 << false << "";
    QTest::newRow("unit twice") << "ds8" << QByteArray("1.5 g g") << false << 0.0 << false << "";
    // A lone point is accepted as 0 with no mark, and is shown as typed.
    QTest::newRow("point alone") << "ds8" << QByteArray(".") << true << 0.0 << false << ".";
}

void ChickTest::lineEvaluation()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, raw);
    QFETCH(bool, accepted);
    const BalanceType balance = balanceTypeOf(type);
    const auto reading = BalanceLine::evaluate(received(raw, balance), balance);
    QCOMPARE(reading.has_value(), accepted);
    if (!reading)
        return;
    QFETCH(double, weight);
    QFETCH(bool, marked);
    QFETCH(QString, shown);
    QCOMPARE(reading->weight, weight); // exact: the digits are read one by one
    QCOMPARE(reading->marked, marked);
    QCOMPARE(reading->shown, shown);
}

void ChickTest::filterEdgeAndMean()
{
    struct Case
    {
        QList<double> readings;
        bool stable;
        double mean;
    };
    // In the stable case the highest and lowest readings differ by 0.19 g; in both unstable cases
    // they differ by 0.2 g. The mean covers all ten readings even when unstable: 9 × 40.1 + 39.9 =
    // 400.8, divided by 10 gives 40.08.
    const QList<Case> cases{
        {{40.0, 40.19, 40.1, 40.05, 40.0, 40.19, 40.1, 40.05, 40.0, 40.12}, true, 40.08},
        {{40.0, 40.2, 40.1, 40.1, 40.1, 40.1, 40.1, 40.1, 40.1, 40.1}, false, 40.1},
        {{40.1, 40.1, 40.1, 40.1, 40.1, 40.1, 40.1, 40.1, 40.1, 39.9}, false, 40.08},
    };
    for (const Case& c : cases) {
        StabilityFilter filter(10);
        StabilityFilter::Result result{};
        for (double r : c.readings)
            result = filter.add(r);
        QCOMPARE(result.stable, c.stable);
        QVERIFY2(std::abs(result.mean - c.mean) < 1e-9, qPrintable(QString::number(result.mean, 'f', 12)));
    }
}

void ChickTest::filterStartsUnstableAndRestarts()
{
    StabilityFilter filter(10);
    for (int i = 0; i < 9; ++i)
        QVERIFY(!filter.add(50.0).stable); // zeros of the empty ring are still among the last ten
    QVERIFY(filter.add(50.0).stable);

    // All 32 slots: the zeros of the ring count until 32 readings have replaced them...
    filter.restart(32);
    for (int i = 0; i < 31; ++i)
        QVERIFY(!filter.add(50.0).stable);
    QVERIFY(filter.add(50.0).stable);
    // ...and one outlier among 32 readings is seen until it leaves the window.
    QVERIFY(!filter.add(51.0).stable);
    for (int i = 0; i < 31; ++i)
        QVERIFY(!filter.add(50.0).stable);
    QVERIFY(filter.add(50.0).stable);

    // One reading: every reading is its own mean and stable.
    filter.restart(1);
    const auto one = filter.add(12.3);
    QVERIFY(one.stable);
    QCOMPARE(one.mean, 12.3);
}

void ChickTest::mode0WeighsChicksOneByOne()
{
    ChickRig rig(0);
    rig.feed(0.0);
    // One empty reading gives state 1. Two more give state 2, because tare and house are still
    // empty.
    QCOMPARE(rig.weighing.state(), 1);
    QCOMPARE(rig.weighing.status(), QStringLiteral("Warten. Tara überprüfen"));
    rig.feed(0.0, 2);
    QCOMPARE(rig.weighing.state(), 2);
    QCOMPARE(rig.weighing.status(), QStringLiteral("Bitte Einstellungen ausfüllen"));
    QCOMPARE(rig.beeps, (QList<QPair<int, int>>{{1000, 80}, {1000, 80}}));

    QVERIFY(rig.weighing.setTareText(QStringLiteral("0")));
    QVERIFY(rig.weighing.setHouseText(QStringLiteral("7")));
    rig.feed(0.0);
    QCOMPARE(rig.weighing.state(), 3);
    // With the settings filled in, the next reading enters state 3.
    QCOMPARE(rig.weighing.brutto(), QStringLiteral(": 0.0g"));
    rig.beeps.clear();
    rig.feed(0.0);
    QCOMPARE(rig.weighing.status(), QStringLiteral("Bitte heben Sie ein Tier an um die Wiegung zu starten"));
    QCOMPARE(rig.beeps, (QList<QPair<int, int>>{{800, 50}, {1200, 150}, {800, 50}, {1200, 150}}));

    rig.beeps.clear();
    // Unmarked readings never count as a chick, however steady they are.
    rig.feed(38.0, 3, false); // settling: nothing yet
    QVERIFY(rig.weighing.series().weights.isEmpty());
    rig.feed(42.37);
    QCOMPARE(rig.weighing.series().weights, QList<double>{42.37});
    QCOMPARE(rig.weighing.status(), QStringLiteral("Kuken Nr. 1 gewogen"));
    QCOMPARE(rig.weighing.log(), (QStringList{QStringLiteral("Startdatum: 14/12/26 09:30"), "1. 42.37"}));
    // A recorded chick is confirmed with a 1000 Hz, 200 ms beep.
    QCOMPARE(rig.beeps, (QList<QPair<int, int>>{{1000, 200}}));

    // The chick stays on, a second one joins: nothing counts until the pan is back near zero.
    rig.feed(42.37, 3);
    rig.feed(84.1, 3);
    QCOMPARE(rig.weighing.series().weights.size(), 1);
    rig.feed(3.0); // within 5 g of the reference
    QCOMPARE(rig.weighing.state(), 3);
    // The reading back near zero ends with a short 700 Hz beep.
    QCOMPARE(rig.beeps.last(), (QPair<int, int>{700, 10}));
    rig.feed(39.8);
    rig.feed(0.0);
    rig.feed(41.05);
    QCOMPARE(rig.weighing.series().weights, (QList<double>{42.37, 39.8, 41.05}));
    QCOMPARE(rig.weighing.log().last(), QStringLiteral("3. 41.05"));
    QCOMPARE(rig.weighing.status(), QStringLiteral("Kuken Nr. 3 gewogen"));
    QCOMPARE(rig.weighing.series().house, 7);
    // (42.37 + 39.8 + 41.05) / 3 = 41.07, shown as 41.1. The net is the sum, 123.22, shown as
    // 123.2.
    QCOMPARE(rig.weighing.average(), QStringLiteral(": 41.1g"));
    QCOMPARE(rig.weighing.net(), QStringLiteral(": 123.2g"));
    QVERIFY(rig.stored().isEmpty());
}

void ChickTest::mode0TakesNoDriftOfTheEmptyPan()
{
    ChickRig rig(0);
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("1"));
    rig.zeroUntilReady();
    // Stable drifts of 0.02 and -0.04 g on the empty pan are not recorded.
    rig.feed(0.02, 20);
    rig.feed(-0.04, 20);
    QVERIFY(rig.weighing.series().weights.isEmpty());
    QCOMPARE(rig.weighing.state(), 3);
}

void ChickTest::mode1WeighsTheChicksTakenOutOfABox()
{
    ChickRig rig(1);
    rig.weighing.setTareText(QStringLiteral("150"));
    rig.weighing.setHouseText(QStringLiteral("3"));
    rig.zeroUntilReady();
    QCOMPARE(rig.weighing.state(), 3);

    // The chicks add up to 205.7 g, so the full box reads 355.7 g.
    const QList<double> chicks{41.2, 39.75, 44.0, 38.6, 42.15};
    double onPan = 150.0;
    for (double c : chicks)
        onPan += c;
    rig.feed(120.0, 2, false); // the box on its way down
    rig.feed(onPan, 3);
    // The first marked load becomes the reference; nothing is recorded for it.
    QCOMPARE(rig.weighing.reference(), onPan);
    QVERIFY(rig.weighing.series().weights.isEmpty());

    for (int i = 0; i < chicks.size(); ++i) {
        // The unmarked spike from a hand does not count.
        rig.feed(onPan + 30.0, 1, false); // a hand in the box
        onPan -= chicks[i];
        rig.feed(onPan, 3);
        QCOMPARE(rig.weighing.series().weights.size(), i + 1);
        // Each weight is the drop from the previous stable load. It is compared within 1e-9
        // because the subtraction is done in doubles.
        QVERIFY(std::abs(rig.weighing.series().weights.last() - chicks[i]) < 1e-9);
        QCOMPARE(rig.weighing.state(), 3); // the series stays open while chicks are taken out
    }
    QVERIFY(rig.stored().isEmpty());
    // The net label counts the chicks left in the box against the entered tare.
    QCOMPARE(rig.weighing.net(), QStringLiteral(": 0.0g"));
    // 205.7 / 5 = 41.14, shown as 41.1.
    QCOMPARE(rig.weighing.average(), QStringLiteral(": 41.1g"));

    // A zero reading ends the box: the series is stored and the state becomes 5. The next reading
    // returns to state 1 with series number 2.
    rig.feed(0.0); // the box is lifted
    const auto stored = rig.stored();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].house, 3);
    QCOMPARE(stored[0].weights.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(stored[0].weights[i].first, i + 1);
        QCOMPARE(stored[0].weights[i].second, chicks[i]);
    }
    QCOMPARE(rig.weighing.state(), 5);
    rig.feed(0.0);
    QCOMPARE(rig.weighing.state(), 1);
    QCOMPARE(rig.weighing.seriesNumber(), 2);
}

void ChickTest::mode1GoesOnAfterTwoChicksAtOnce()
{
    ChickRig rig(1);
    rig.weighing.setTareText(QStringLiteral("150"));
    rig.weighing.setHouseText(QStringLiteral("3"));
    rig.zeroUntilReady();
    rig.feed(150.0 + 40.0 + 41.0 + 42.0 + 43.0, 3);
    rig.feed(150.0 + 41.0 + 42.0 + 43.0, 3);
    rig.feed(150.0 + 43.0, 3); // two at once: 83 g is no chick
    rig.feed(150.0, 3);
    // The drops are 40, 83 and 43 g. The 83 g drop is skipped, and the following drop still
    // counts.
    QCOMPARE(rig.weighing.series().weights, (QList<double>{40.0, 43.0}));
}

void ChickTest::boxMethodWithAndWithoutTare()
{
    const QString prompt = QStringLiteral("Bitte heben Sie ein Tier an");
    const QString tareWithTray = QStringLiteral(
        "Die Waage wurde mit Last tariert. Bitte beenden Sie die Messreihe mit „Abschließen“.");
    const QString tareTooHigh =
        QStringLiteral("Die Waage zeigt weniger als das Taragewicht. Bitte prüfen Sie das Taragewicht.");
    const QString tareAgain = QStringLiteral("Warten. Tara überprüfen");
    // stored lists the weights of each saved series, open lists the weights still in the running
    // series, and an empty status prefix matches any status line.
    struct Case
    {
        const char* name;
        QString tare;
        QStringList script;
        QList<QList<double>> stored;
        QString status; // the status line begins so
        QList<double> open = {};
    };
    // A 150 g box with chicks of 40, 42, 44 and 38 g weighs 314 g.
    const QList<Case> cases{
        {"untared balance",
         "150",
         {"ready", "put 314", "take 40", "take 42", "take 44", "lift"},
         {{40, 42, 44}},
         prompt},
        {"tared with the box by the window",
         "150",
         {"put 314", "tare", "take 40", "take 42", "take 44", "lift", "put 320", "tare", "take 41", "lift"},
         {{40, 42, 44}, {41}},
         tareAgain},
        {"tared with the box on the balance's key",
         "150",
         {"ready", "put 314", "keytare", "take 40", "take 42", "take 44", "lift", "put 320", "keytare",
          "take 41", "lift"},
         {{40, 42, 44}, {41}},
         tareAgain},
        {"tared by the window in the middle of a box",
         "150",
         {"ready", "put 314", "take 40", "tare", "take 42", "lift"},
         {{40, 42}},
         tareAgain},
        {"a lid put on and taken off",
         "150",
         {"ready", "put 314", "put 30", "take 30", "take 40", "put 30", "take 30", "lift"},
         {{40}},
         prompt},
        {"a chick put back and taken out again",
         "150",
         {"ready", "put 314", "take 40", "put 40", "take 40", "take 42", "lift"},
         {{40, 42}},
         prompt},
        {"two chicks at once, then one",
         "150",
         {"ready", "put 314", "take 82", "take 44", "lift"},
         {{44}},
         prompt},
        {"a tray lighter than a chick tared on the key",
         "40",
         {"ready", "put 160", "keytare", "take 40", "take 42", "lift"},
         {},
         tareWithTray,
         {40, 42}},
        {"...finished, taken off and tared",
         "40",
         {"ready", "put 160", "keytare", "take 40", "take 42", "lift", "finish", "tare", "put 78", "take 38",
          "lift"},
         {{40, 42}, {38}},
         prompt},
        {"Taragewicht above the box", "200", {"ready", "put 180", "take 40"}, {}, tareTooHigh},
        {"no box: the series ends with Abschließen",
         "0",
         {"ready", "put 80", "take 40", "lift", "finish"},
         {{40, 40}},
         ""},
    };
    // Each case gets a new rig, so the database and series numbers start fresh.
    for (const Case& c : cases) {
        ChickRig rig(1);
        rig.weighing.setTareText(c.tare);
        rig.weighing.setHouseText(QStringLiteral("3"));
        Pan pan(rig);
        pan.run(c.script);
        QList<QList<double>> stored;
        for (const ChickRig::StoredSeries& series : rig.stored()) {
            stored.append(QList<double>());
            for (const auto& weight : series.weights)
                stored.last().append(weight.second);
        }
        QVERIFY2(stored == c.stored, c.name);
        QVERIFY2(rig.weighing.series().weights == c.open, c.name);
        QVERIFY2(rig.weighing.status().startsWith(c.status),
                 qPrintable(QString::fromLatin1(c.name) + ": " + rig.weighing.status()));
        // None of these flows may raise a dialog.
        QVERIFY2(rig.responder.requests().isEmpty(), c.name);
    }
}

void ChickTest::failedStoreAtTheAutomaticEndWaitsForFinish()
{
    ChickRig rig(1);
    rig.weighing.setTareText(QStringLiteral("150"));
    rig.weighing.setHouseText(QStringLiteral("3"));
    rig.zeroUntilReady();
    Pan pan(rig);
    pan.run({"put 314", "tare", "take 40", "take 42"});
    // With the measurements table renamed, storing the series fails.
    runSql(rig.dm.con(), {QStringLiteral("ALTER TABLE measurements RENAME TO measurements_away")});
    pan.run({"lift"});
    // Thirty more readings of the shown weight.
    rig.feed(pan.load - pan.zero, 30);
    QCOMPARE(rig.responder.requests().size(), 1); // once, not with every reading
    QVERIFY(rig.responder.requests()[0].text.contains(QStringLiteral("measurements")));
    // The next box is not weighed into the series that waits.
    pan.run({"put 300", "tare", "take 41"});
    QCOMPARE(rig.weighing.series().weights, (QList<double>{40, 42}));
    QCOMPARE(rig.weighing.status(),
             QStringLiteral("Die Messreihe wurde nicht gespeichert. Bitte drücken Sie „Abschließen“."));
    QCOMPARE(rig.responder.requests().size(), 1);

    // With the table name restored, the waiting series can be stored by finish.
    runSql(rig.dm.con(), {QStringLiteral("ALTER TABLE measurements_away RENAME TO measurements")});
    rig.weighing.finish();
    const auto stored = rig.stored();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].weights, (QList<QPair<int, double>>{{1, 40.0}, {2, 42.0}}));
    // Weighing goes on with the next series.
    pan.run({"lift", "put 300", "tare", "take 41", "lift"});
    QCOMPARE(rig.stored().size(), 2);
    QCOMPARE(rig.stored()[1].weights, (QList<QPair<int, double>>{{1, 41.0}}));
}

void ChickTest::logShowsWhatIsStored()
{
    ChickRig rig(0);
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("1"));
    rig.zeroUntilReady();
    // 40.095 is a hair less in binary: printed to two decimals it reads 40.09, rounded 40.10.
    rig.weighing.evaluateLine("40.095g");
    QCOMPARE(rig.weighing.log().last(), QStringLiteral("1. 40.10"));
    rig.feed(0.0);
    rig.weighing.finish();
    // The stored weight is the same 40.1 the log shows.
    QCOMPARE(rig.stored()[0].weights, (QList<QPair<int, double>>{{1, 40.1}}));
}

void ChickTest::mode2RecordsNothing()
{
    ChickRig rig(2);
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("1"));
    rig.zeroUntilReady();
    // Mode 2 shows weights but keeps no series, log or database rows.
    for (double w : {42.0, 0.0, 300.0, 250.0, 0.0})
        rig.feed(w, 3);
    QVERIFY(rig.weighing.series().weights.isEmpty());
    QVERIFY(rig.weighing.log().isEmpty());
    QVERIFY(rig.stored().isEmpty());
}

void ChickTest::entriesMustBeNumbers()
{
    ChickRig rig(0);
    QVERIFY(rig.weighing.setTareText(QStringLiteral("150.5")));
    // A rejected entry leaves the previous value in place.
    QVERIFY(!rig.weighing.setTareText(QStringLiteral("150 g")));
    QCOMPARE(rig.weighing.tareText(), QStringLiteral("150.5"));
    QVERIFY(!rig.weighing.setHouseText(QStringLiteral("Stall 4")));
    // The house must be a whole number.
    QVERIFY(!rig.weighing.setHouseText(QStringLiteral("4.5")));
    QVERIFY(rig.weighing.houseText().isEmpty());
    rig.zeroUntilReady();
    QCOMPARE(rig.weighing.status(), QStringLiteral("Bitte Einstellungen ausfüllen"));
    // With the house empty, the procedure stays at state 2 and asks for the settings.
    QCOMPARE(rig.weighing.state(), 2);
}

void ChickTest::finishNumbersSeriesAndWeights()
{
    ChickRig rig(0);
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("12"));
    rig.zeroUntilReady();
    // 40.126 is stored as 40.13.
    for (double w : {40.126, 38.5, 43.0}) {
        rig.feed(w);
        rig.feed(0.0);
    }
    rig.weighing.finish();
    rig.zeroUntilReady();
    for (double w : {45.25, 41.0}) {
        rig.feed(w);
        rig.feed(0.0);
    }
    rig.weighing.finish();

    const auto stored = rig.stored();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[0].number, 1);
    QCOMPARE(stored[0].device, QStringLiteral("Kern440"));
    QCOMPARE(stored[0].house, 12);
    QCOMPARE(stored[0].weights,
             (QList<QPair<int, double>>{{1, 40.13}, {2, 38.5}, {3, 43.0}})); // two decimals are kept
    QCOMPARE(stored[1].number, 2);
    QCOMPARE(stored[1].weights, (QList<QPair<int, double>>{{1, 45.25}, {2, 41.0}}));
    // The series date is the time of its last weight.
    QSqlQuery last = runSql(rig.dm.con(),
                            {QStringLiteral("SELECT max(m.timestamp) FROM measurements m "
                                            "WHERE m.testseries_id = :t")},
                            {{QStringLiteral(":t"), stored[0].id}});
    QVERIFY(last.next());
    QCOMPARE(stored[0].date, last.value(0).toString());
}

// Day-old chicks weighed on their check-in day count in their flock's first day at once.
void ChickTest::storedSeriesJoinTheFlockInTheHouse()
{
    ChickRig rig(0);
    // Flock 12 is placed in house 12 and checked in on the same day as the rig's clock.
    runSql(rig.dm.con(),
           {QStringLiteral("INSERT INTO flocks (number, hatchdate, race, origin, check_in, description) "
                           "VALUES (12, '2026-12-13', 'Broiler', 'Nord', '2026-12-14', 'Neu')")});
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("12"));
    rig.zeroUntilReady();
    for (double w : {40.0, 42.0}) {
        rig.feed(w);
        rig.feed(0.0);
    }
    rig.weighing.finish();
    QSqlQuery day =
        runSql(rig.dm.con(), {QStringLiteral("SELECT s.date, s.scount, s.savg, t.flocks_id = s.flocks_id "
                                             "FROM statistic s, testseries t")});
    QVERIFY(day.next());
    QCOMPARE(day.value(0).toString(), QStringLiteral("2026-12-14"));
    QCOMPARE(day.value(1).toInt(), 2);
    // (40 + 42) / 2 = 41, over a single statistic row for the day.
    QCOMPARE(day.value(2).toDouble(), 41.0);
    QVERIFY(day.value(3).toBool());
    QVERIFY(!day.next());
}

void ChickTest::finishWithNothingRecorded()
{
    ChickRig rig(0);
    // Finishing with no weights still stores a series row with a date and moves the number on to
    // 2.
    rig.weighing.finish();
    const auto stored = rig.stored();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].number, 1);
    QVERIFY(stored[0].weights.isEmpty());
    QVERIFY(!stored[0].date.isEmpty());
    QCOMPARE(rig.weighing.seriesNumber(), 2);
}

void ChickTest::failedStoreKeepsTheWeights()
{
    ChickRig rig(0);
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("1"));
    rig.zeroUntilReady();
    rig.feed(40.0);
    rig.feed(0.0);
    rig.feed(41.0);
    runSql(rig.dm.con(), {QStringLiteral("ALTER TABLE measurements RENAME TO measurements_away")});
    rig.weighing.finish();
    QCOMPARE(rig.responder.requests().size(), 1);
    QVERIFY(rig.responder.requests()[0].text.contains(QStringLiteral("measurements")));
    runSql(rig.dm.con(), {QStringLiteral("ALTER TABLE measurements_away RENAME TO measurements")});
    // A failed store leaves the database as it was and keeps the weights and the series number for
    // the next finish.
    QVERIFY(rig.stored().isEmpty()); // not even the series row
    QCOMPARE(rig.weighing.series().weights, (QList<double>{40.0, 41.0}));
    QCOMPARE(rig.weighing.seriesNumber(), 1);

    rig.weighing.finish();
    const auto stored = rig.stored();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].weights, (QList<QPair<int, double>>{{1, 40.0}, {2, 41.0}}));
}

void ChickTest::fullSeriesStartsANewOne()
{
    ChickRig rig(0);
    rig.weighing.setTareText(QStringLiteral("0"));
    rig.weighing.setHouseText(QStringLiteral("1"));
    rig.zeroUntilReady();
    for (int i = 0; i < ChickSeries::MaxWeights + 2; ++i) {
        // Weights cycle through 30 to 49 g, each followed by an empty pan. A full series is stored
        // on its own, and the last two weights open series 2.
        rig.feed(30.0 + (i % 20));
        rig.feed(0.0);
    }
    const auto stored = rig.stored();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0].weights.size(), ChickSeries::MaxWeights);
    QCOMPARE(stored[0].weights.last().first, ChickSeries::MaxWeights);
    QCOMPARE(rig.responder.requests().size(), 1); // the operator is told
    QCOMPARE(rig.weighing.seriesNumber(), 2);
    QCOMPARE(rig.weighing.series().weights.size(), 2);
}

void ChickTest::seriesNumbersStartAgainAfter1000()
{
    ChickRig rig(0);
    for (int i = 0; i < ChickWeighing::MaxSeries; ++i)
        rig.weighing.finish();
    QCOMPARE(rig.responder.requests().size(), 1); // the operator is told once
    // After MaxSeries finishes, the number goes back to 1. A stored series can therefore repeat an
    // earlier number.
    QCOMPARE(rig.weighing.seriesNumber(), 1);
    rig.weighing.finish();
    const auto stored = rig.stored();
    QCOMPARE(stored.size(), ChickWeighing::MaxSeries + 1);
    QCOMPARE(stored[ChickWeighing::MaxSeries - 1].number, ChickWeighing::MaxSeries);
    QCOMPARE(stored.last().number, 1);
}

void ChickTest::toneSamples()
{
    const QByteArray tone = ToneGenerator::samples(1000, 80, 8000);
    // 80 ms at 8000 samples per second is 640 samples of two bytes each.
    QCOMPARE(tone.size(), 640 * 2);
    const auto* s = reinterpret_cast<const qint16*>(tone.constData());
    // 1000 Hz at 8000 samples a second: eight samples a period, so sample 2 (a quarter period) of a
    // period outside the fade is the crest and sample 4 crosses zero.
    QVERIFY(s[8 * 10 + 2] > 16000);
    QVERIFY(std::abs(s[8 * 10 + 4]) < 10);
    QCOMPARE(s[0], qint16(0));        // faded in...
    QVERIFY(std::abs(s[639]) < 2000); // ...and out
    // A zero frequency or a zero length gives no samples.
    QVERIFY(ToneGenerator::samples(0, 80).isEmpty());
    QVERIFY(ToneGenerator::samples(700, 0).isEmpty());
    // 10 ms giving 441 samples means the default rate is 44100 per second.
    QCOMPARE(ToneGenerator::samples(700, 10).size(), 441 * 2);
}

// No QApplication is needed: the procedure runs without a window.
QTEST_GUILESS_MAIN(ChickTest)
#include "test_chick.moc"
