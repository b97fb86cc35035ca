/*
 * Tests that a flock checked into a house collects the weighing series of its period and keeps one
 * statistic row per weighed day. They also cover how saving, updating, refusing, checking out
 * first, moving a series and deleting keep those rows and each series' flock link in step, as well
 * as the houses list, typed house numbers and record-sheet pastes. Each test builds its own
 * FlockFixture, so no state carries over between tests. Series are written first, then the flock
 * is stored through FlockCheckin or FlockStore, and the result is read back through dayRows,
 * flockById or plain SQL counts. Every dialog goes through the fixture's responder, whose recorded
 * texts and requests are compared as well.
 */
#include "FlockFixture.h"
#include "core/KorvaError.h"
#include "data/DayStatistics.h"
#include "data/SeriesMaintenance.h"
#include "data/SqlRunner.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockStore.h"
#include "flocks/HousesList.h"
#include "flocks/RecordSheet.h"

#include <QtTest>
#include <cmath>

namespace {

// A fixed day, so the dates that the SQL checks read back as text, such as "2026-04-01" for the
// check-in, are known in advance.
const QDate day1(2026, 4, 1);

// A series time on the given day at a full hour. Hours 0 and 23 are used below to probe both edges
// of a day.
QDateTime at(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0));
}

// The hatch date lies one day before the check-in, so it passes the hatch-after-check-in check.
// Leaving out the check-out gives an open flock that claims every later series of its house.
FlockMasterData master(const QDate& checkin = day1, std::optional<QDate> checkout = std::nullopt)
{
    return {"Ross 308 Frühjahr", "Brüterei Nord", "Masthähnchen", checkin.addDays(-1), checkin, checkout};
}

} // namespace

class TestFlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale to C, so the short dates and numbers built into the expected
    // messages match whatever the test machine uses.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Weights 1000, 1100, 1200 and 1300 give a mean of 1150 and squared deviations of 22500 + 2500
    // + 2500 + 22500 = 50000. The ±10 % band, 1035 to 1265, holds 1100 and 1200, which makes the
    // uniformity 2 / 4 = 50 %.
    void twoSeriesOfOneDayFormOneRow()
    {
        FlockFixture f;
        f.addSeries(3, at(day1, 6), "1000 1100");
        f.addSeries(3, at(day1, 14), "1200 1300");
        f.addSeries(4, at(day1, 7), "5000");            // another house
        f.addSeries(3, at(day1.addDays(1), 6), "1400"); // another day

        // btn_SpeichernClick is the path that shows messages through the responder, which is why
        // the success text can be checked afterwards.
        FlockCheckin checkin(f.dm);
        QCOMPARE(checkin.btn_SpeichernClick(3, master()), FlockCheckin::Outcome::Inserted);
        // The rows come back in date order: rows[0] is day1 with two series, and rows[1] is the
        // following day with one.
        const QList<DayRow> rows = dayRows(f.dm.con(), checkin.flockId());
        QCOMPARE(rows.size(), 2);
        const DayRow& r = rows[0];
        QCOMPARE(r.date, day1);
        // sumUp is set on a day built from more than one series. rows[1] has a single series and
        // checks that it stays unset.
        QVERIFY(r.sumUp);
        QCOMPARE(r.count, 4);
        QCOMPARE(r.min, 1000);
        QCOMPARE(r.max, 1300);
        QCOMPARE(r.avg, 1150.0);
        QCOMPARE(r.sd, 129.1); // √(50000 / 3) = 129.099…
        // 129.1 / 1150 = 0.11226…, stored as 11.23.
        QCOMPARE(r.cv, 11.23); // per cent, as stored
        QCOMPARE(r.uniformity, 50.0);
        QVERIFY(!rows[1].sumUp);
        QCOMPARE(f.responder.texts(), QStringList{"Sie haben erfolgreich Ihre Herdenstammdaten gespeichert"});
        // Every series of the house belongs to the flock now, the other house's to none.
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id = (SELECT _id FROM flocks)"), 3);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NULL"), 1);
        // The statistic column really is spelled houeses_id. flocks_id is 1 because this is the
        // first flock in a fresh store.
        QCOMPARE(f.count("SELECT count(*) FROM statistic WHERE houeses_id = 3 AND flocks_id = 1"), 2);
    }

    void dayValues_data()
    {
        QTest::addColumn<QString>("weights");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("avg");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<double>("sd");
        QTest::addColumn<double>("cv");
        QTest::addColumn<double>("uniformity");

        // Mean 1000, so the band runs from 900 to 1100 inclusive and holds three of the five
        // weights: 60 %. The squared deviations add up to 200000, and 200000 / 4 = 50000 gives a
        // deviation of 223.61.
        QTest::newRow("±10 % bounds count as uniform")
            << "900 1000 1100 1300 700" << 5 << 1000.0 << 700 << 1300 << 223.61 << 22.36 << 60.0;
        QTest::newRow("two decimals")
            << "1000 1001 1001" << 3 << 1000.67 << 1000 << 1001 << 0.58 << 0.06 << 100.0;
        QTest::newRow("one weight") << "1000" << 1 << 1000.0 << 1000 << 1000 << 0.0 << 0.0 << 100.0;
        // Even though both weights sit exactly on the mean, an average of at most 1 g reports a
        // uniformity of 0.
        QTest::newRow("average at most 1") << "1 1" << 2 << 1.0 << 1 << 1 << 0.0 << 0.0 << 0.0;
        // An empty series gives all zeros and, as dayValues checks, no stored row.
        QTest::newRow("no weights") << "" << 0 << 0.0 << 0 << 0 << 0.0 << 0.0 << 0.0;
        // 3000 g for three birds counts as three birds of 1000 g each, so the four birds are equal
        // and the deviation is 0.
        QTest::newRow("several birds a weighing")
            << "3000x3 1000" << 4 << 1000.0 << 1000 << 1000 << 0.0 << 0.0 << 100.0;
        // 1000 g for three birds is 333.33… g a bird: kept as 333 g, counted exactly (cut to 333 g
        // the deviation would read 7.47).
        QTest::newRow("three birds of 1000 g")
            << "1000x3 340 350" << 5 << 338.0 << 333 << 350 << 7.3 << 2.16 << 100.0;
        // 110 birds averaging 18501 / 110 g: the band ends at exactly 185.01 g. Two birds of 185.5 g
        // lie outside it (cut to 185 g they were counted inside: 100 %), and 185.5 g is kept as 186.
        QTest::newRow("two birds of 185.5 g above the band's edge of 185.01 g")
            << "371x2 " + QString("168 ").repeated(98) + QString("167 ").repeated(6) +
                   QString("166 ").repeated(4)
            << 110 << 168.19 << 166 << 186 << 2.41 << 1.43 << 98.18;
        // 11 birds averaging 1855 / 11 g: the band ends at exactly 185.5 g, and the edge belongs to it.
        QTest::newRow("two birds of 185.5 g on the band's edge")
            << "371x2 " + QString("165 ").repeated(8) + "164" << 11 << 168.64 << 164 << 186 << 8.34 << 4.95
            << 100.0;
        // 33 × 100 g and 7 × 101 g: the mean is exactly 100.175, which a double holds as 100.17499…
        QTest::newRow("half a hundredth on the mean")
            << QString("100 ").repeated(33) + QString("101 ").repeated(7) << 40 << 100.18 << 100 << 101
            << 0.38 << 0.38 << 100.0;
        // 117 × 1512 g and 83 × 1513 g: exactly 1512.415, held as 1512.41499…
        QTest::newRow("the same on a large mean")
            << QString("1512 ").repeated(117) + QString("1513 ").repeated(83) << 200 << 1512.42 << 1512
            << 1513 << 0.49 << 0.03 << 100.0;
    }

    // computeDay works out the day from the stored series, apart from the stored row. The test
    // then checks that the row written at check-in reads back the same.
    void dayValues()
    {
        QFETCH(QString, weights);
        QFETCH(int, count);
        FlockFixture f;
        f.addSeries(1, at(day1, 8), weights);
        FlockCheckin checkin(f.dm);
        QCOMPARE(checkin.store(1, master()), FlockCheckin::Outcome::Inserted);
        const DayRow r = computeDay(f.dm.con(), checkin.flockId(), day1);
        QTEST(r.count, "count");
        QTEST(r.avg, "avg");
        QTEST(r.min, "min");
        QTEST(r.max, "max");
        QTEST(r.sd, "sd");
        QTEST(r.cv, "cv");
        QTEST(r.uniformity, "uniformity");
        // A zero deviation must come out as +0, not −0.
        QVERIFY(!std::signbit(r.sd));
        // A day without weights keeps no row; the stored row reads back as computed, its smallest
        // and largest weight as whole numbers in the integer columns.
        const QList<DayRow> rows = dayRows(f.dm.con(), checkin.flockId());
        QCOMPARE(rows.size(), count > 0 ? 1 : 0);
        if (count == 0)
            return;
        QCOMPARE(rows[0].avg, r.avg);
        QCOMPARE(rows[0].uniformity, r.uniformity);
        QCOMPARE(rows[0].max, r.max);
        // SQLite's typeof shows the storage class, so this checks that the smallest and largest
        // weight are written as integers and not as reals.
        QCOMPARE(f.value("SELECT typeof(smin) || ' ' || typeof(smax) FROM statistic").toString(),
                 QString("integer integer"));
    }

    // roundTo2 rounds to hundredths with halves away from zero. A decimal half held a hair below
    // in binary still rounds up, while 2.004999 still rounds down.
    void roundingTakesHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("100.175, a hair below in binary") << 100.175 << 100.18;
        QTest::newRow("1512.415, a hair below in binary") << 1512.415 << 1512.42;
        QTest::newRow("0.125") << 0.125 << 0.13;
        QTest::newRow("-0.125") << -0.125 << -0.13;
        QTest::newRow("just below a half") << 2.004999 << 2.0;
        // Rounding up can carry into the units: 9.995 becomes 10.0.
        QTest::newRow("carry into the units") << 9.995 << 10.0;
        // −0.001 rounds to zero, and the check below requires that zero to be +0.
        QTest::newRow("a tiny negative is zero, not -0") << -0.001 << 0.0;
    }

    void roundingTakesHalvesAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundTo2(value), rounded);
        // A result may only carry a sign bit when the expected value is itself negative.
        QVERIFY(!std::signbit(roundTo2(value)) || rounded < 0);
        // roundedQuotient rounds an integer quotient: 4007 / 40 = 100.175 exactly and becomes
        // 100.18, 1 / 8 = 0.125 becomes 0.13, and negatives mirror this.
        QCOMPARE(roundedQuotient(4007, 40), 100.18); // 100.175 exactly
        QCOMPARE(roundedQuotient(-4007, 40), -100.18);
        QCOMPARE(roundedQuotient(1, 8), 0.13);
    }

    // The only series lies a day before the check-in. The flock is stored open under house number
    // 2, but it claims no series and writes no rows.
    void checkinAfterAllSeriesWritesNoRows()
    {
        FlockFixture f;
        f.addSeries(2, at(day1, 6), "1000");
        QCOMPARE(FlockCheckin(f.dm).store(2, master(day1.addDays(1))), FlockCheckin::Outcome::Inserted);
        QCOMPARE(f.count("SELECT count(*) FROM flocks WHERE number = 2 AND check_out IS NULL"), 1);
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 0);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NOT NULL"), 0);
    }

    // Of the four series, only the one at 23:00 on the check-in day and the one at 23:00 on the
    // check-out day fall inside the flock. The day before and 00:00 after check-out stay out,
    // which leaves two rows and two linked series.
    void checkinFromItsDayOnWithCheckoutAtOnce()
    {
        FlockFixture f;
        f.addSeries(2, at(day1.addDays(-1), 6), "900");
        f.addSeries(2, at(day1, 23), "1000");
        f.addSeries(2, at(day1.addDays(30), 23), "1800"); // the check-out day counts
        f.addSeries(2, at(day1.addDays(31), 0), "1900");  // the day after does not
        QCOMPARE(FlockCheckin(f.dm).store(2, master(day1, day1.addDays(30))),
                 FlockCheckin::Outcome::Inserted);
        // April 1 plus 30 days is May 1, stored as an ISO date.
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), QString("2026-05-01"));
        QCOMPARE(f.value("SELECT check_in FROM flocks").toString(), QString("2026-04-01"));
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 2);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NOT NULL"), 2);
        // Once the flock has a check-out, the house has no open flock left.
        QVERIFY(!openFlock(f.dm.con(), 2));
    }

    // Saving again for a house with an open flock asks the "flock-update" question. Answered with
    // yes, the flock is updated in place and the day is computed again, taking in the series added
    // at 18:00.
    void savingTwiceUpdatesTheOpenFlock()
    {
        FlockFixture f;
        f.addSeries(5, at(day1, 6), "1000 1200");
        FlockCheckin checkin(f.dm);
        QCOMPARE(checkin.btn_SpeichernClick(5, master()), FlockCheckin::Outcome::Inserted);
        f.addSeries(5, at(day1, 18), "1100"); // weighed again later that day
        // Clears the first save's success message, so that only the second save's two requests are
        // counted.
        f.responder.clear();
        f.responder.answerFor("flock-update", mrYes);
        FlockMasterData changed = master();
        changed.name = "Umbenannt";
        QCOMPARE(checkin.btn_SpeichernClick(5, changed), FlockCheckin::Outcome::Updated);

        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
        QCOMPARE(f.value("SELECT description FROM flocks").toString(), QString("Umbenannt"));
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 1);
        // The day now holds 1000, 1200 and 1100, so three birds from two series, which also sets
        // sumUp.
        QCOMPARE(f.count("SELECT scount FROM statistic"), 3);
        QCOMPARE(f.count("SELECT sumUp FROM statistic"), 1);
        const QList<DialogRequest>& asked = f.responder.requests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text,
                 QString("Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie "
                         "die Daten wirklich aktualisieren?"));
        QCOMPARE(asked[0].buttonCaptions(), (QStringList{"Ja", "Nein"}));
        // No is the default button, so confirming the update takes an explicit choice.
        QCOMPARE(asked[0].defaultButton, MsgButton::No);
        QCOMPARE(asked[1].text, QString("Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert!"));
    }

    // The cancelled question leaves the stored name as it was.
    void declinedUpdateChangesNothingAndClaimsNothing()
    {
        FlockFixture f;
        f.addSeries(5, at(day1, 6), "1000");
        FlockCheckin(f.dm).store(5, master());
        f.responder.answerFor("flock-update", mrCancel);
        FlockMasterData changed = master();
        changed.name = "Umbenannt";
        QCOMPARE(FlockCheckin(f.dm).btn_SpeichernClick(5, changed), FlockCheckin::Outcome::NotConfirmed);
        QCOMPARE(f.value("SELECT description FROM flocks").toString(), master().name);
        // The direct store call recorded no dialog, so the single request left is the update
        // question.
        QCOMPARE(f.responder.requests().size(), 1); // the question only
    }

    // A house over two flocks: a series before the first, flock A with days, its check-out, a
    // series between the flocks, flock B with days. Then A's check-out moves and a day loses its
    // only series.
    void farmLifecycle()
    {
        FlockFixture f;
        // A is checked in on Jan 10 and out after 42 days, on Feb 21. Series fall at −3, 0, 20, 40
        // and 45 days from a; the days 0, 20 and 40 become A's three rows.
        const QDate a(2026, 1, 10), b(2026, 3, 1);
        const int early = f.addSeries(1, at(a.addDays(-3), 7), "40 42");
        f.addSeries(1, at(a, 7), "45 47");
        f.addSeries(1, at(a.addDays(20), 7), "900 950");
        const int lastOfA = f.addSeries(1, at(a.addDays(40), 7), "2500 2600");
        const int between = f.addSeries(1, at(a.addDays(45), 7), "3000");
        f.addSeries(2, at(a.addDays(20), 8), "777"); // another house in A's period

        FlockCheckin checkin(f.dm);
        QCOMPARE(checkin.store(1, {"A", "Nord", "Broiler", a.addDays(-1), a, a.addDays(42)}),
                 FlockCheckin::Outcome::Inserted);
        const int idA = checkin.flockId();
        // A's three days: a, a + 20 and a + 40. The series at a − 3 and a + 45 lie outside A's
        // period.
        QCOMPARE(dayRows(f.dm.con(), idA).size(), 3);

        // B arrives after A left: a new flock, A stays as it was.
        f.addSeries(1, at(b, 7), "44");
        f.addSeries(1, at(b.addDays(1), 7), "60 62");
        // B is open from Mar 1 and claims the series of Mar 1 and Mar 2.
        QCOMPARE(checkin.store(1, {"B", "Süd", "Pute", b, b, {}}), FlockCheckin::Outcome::Inserted);
        const int idB = checkin.flockId();
        QVERIFY(idB != idA);
        const FlockRow flockA = *flockById(f.dm.con(), idA);
        QCOMPARE(flockA.name, QString("A"));
        QCOMPARE(flockA.checkin, a);
        QCOMPARE(flockA.checkout, a.addDays(42));
        const QList<DayRow> daysA = dayRows(f.dm.con(), idA);
        QCOMPARE(daysA.size(), 3);
        QCOMPARE(daysA.last().avg, 2550.0);
        const QList<DayRow> daysB = dayRows(f.dm.con(), idB);
        QCOMPARE(daysB.size(), 2);
        QCOMPARE(daysB.first().date, b);
        QCOMPARE(daysB.first().avg, 44.0);
        // The series before A and the one between the flocks stay unlinked.
        QCOMPARE(
            f.count(QString("SELECT count(*) FROM testseries WHERE flocks_id IS NULL AND _id IN (%1, %2)")
                        .arg(early)
                        .arg(between)),
            2);
        // House 2's series lies inside A's dates but belongs to no flock, because flocks are kept
        // per house.
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE houses_id = 2 AND flocks_id IS NULL"), 1);
        // The flock window's order: the open flock first.
        QCOMPARE(flockRows(f.dm.con()).first().id, idB);
        QCOMPARE(currentFlock(f.dm.con(), 1)->id, idB);

        // Saving the house again now updates B, never A.
        FlockMasterData renamed{"B2", "Süd", "Pute", b, b, {}};
        // B is the open flock of house 1, so saving that house updates B, and A's name stays as it
        // was.
        QCOMPARE(checkin.store(1, renamed), FlockCheckin::Outcome::Updated);
        QCOMPARE(checkin.flockId(), idB);
        QCOMPARE(flockById(f.dm.con(), idA)->name, QString("A"));

        // A leaves earlier: its days after the new check-out go, their series belong to no flock.
        FlockMasterData shorter = masterDataOf(flockA);
        shorter.checkout = a.addDays(30);
        FlockStore(f.dm.con()).update(idA, shorter);
        QCOMPARE(dayRows(f.dm.con(), idA).size(), 2);
        QVERIFY(f.value(QString("SELECT flocks_id FROM testseries WHERE _id = %1").arg(lastOfA)).isNull());

        // Deleting the only series of a day removes that day's row; a day keeps its row while it
        // has weights.
        const int onlyOfDay = f.count(
            QString("SELECT _id FROM testseries WHERE flocks_id = %1 AND date LIKE '2026-03-02%'").arg(idB));
        // Deleting that series removes Mar 2's row and leaves Mar 1. A is not touched.
        SeriesMaintenance(f.dm).DeleteRow(onlyOfDay);
        QCOMPARE(dayRows(f.dm.con(), idB).size(), 1);
        QCOMPARE(dayRows(f.dm.con(), idA).size(), 2);
    }

    void refusedDatesStoreNothing_data()
    {
        QTest::addColumn<QDate>("hatch");
        QTest::addColumn<QDate>("checkin");
        QTest::addColumn<QDate>("checkout");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("message");
        // The test body first stores flock A from Jan 10 to Feb 20 in house 1. Each row then tries
        // a second flock in the same house that must be refused.
        const QDate in(2026, 5, 1);
        using R = FlockRefusal::Reason;
        // Formats dates in the default locale, which initTestCase set to C, the same way the
        // messages do.
        const auto shortDate = [](const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat); };
        QTest::newRow("check-out before check-in")
            << in << in << in.addDays(-1) << int(R::CheckoutBeforeCheckin)
            << "Das Check-Out-Datum liegt vor dem Check-In-Datum: " + shortDate(in.addDays(-1));
        QTest::newRow("hatch after check-in")
            << in.addDays(1) << in << QDate() << int(R::HatchAfterCheckin)
            << "Das Schlupfdatum liegt nach dem Check-In-Datum: " + shortDate(in.addDays(1));
        // Feb 10 falls inside A's Jan 10 to Feb 20, so the message names A and its period.
        QTest::newRow("check-in inside the earlier flock")
            << QDate(2026, 1, 20) << QDate(2026, 2, 10) << QDate() << int(R::Overlap)
            << QString(
                   "Check-In %1: Die Zeit der Herde überschneidet sich mit einer anderen Herde des Stalls "
                   "\"A\" (%2 - %3)")
                   .arg(shortDate(QDate(2026, 2, 10)), shortDate(QDate(2026, 1, 10)),
                        shortDate(QDate(2026, 2, 20)));
        // A's check-out day still belongs to A, as checkinFromItsDayOnWithCheckoutAtOnce showed,
        // so a check-in on that day overlaps.
        QTest::newRow("check-in on the earlier flock's check-out day")
            << QDate(2026, 2, 19) << QDate(2026, 2, 20) << QDate() << int(R::Overlap) << "";
        // Checking in on Jan 2 with no check-out would run past A's whole period.
        QTest::newRow("an open flock before the earlier one would swallow it")
            << QDate(2026, 1, 1) << QDate(2026, 1, 2) << QDate() << int(R::Overlap) << "";
        // Dates are accepted from 2000-01-01 to 2099-12-31. A hatch in 1900 is outside that range,
        // and so is a check-out in 9999.
        QTest::newRow("hatched in 1900")
            << QDate(1900, 1, 1) << in << QDate() << int(R::DateOutOfRange)
            << QString("Das Datum liegt nicht zwischen %1 und %2: %3")
                   .arg(shortDate(QDate(2000, 1, 1)), shortDate(QDate(2099, 12, 31)),
                        shortDate(QDate(1900, 1, 1)));
        QTest::newRow("checked out in 9999")
            << in << in << QDate(9999, 12, 31) << int(R::DateOutOfRange) << "";
    }

    void refusedDatesStoreNothing()
    {
        QFETCH(QDate, hatch);
        QFETCH(QDate, checkin);
        QFETCH(QDate, checkout);
        QFETCH(QString, message);
        FlockFixture f;
        f.addSeries(1, at(QDate(2026, 2, 15), 7), "1000");
        QCOMPARE(FlockCheckin(f.dm).store(
                     1, {"A", "Nord", "Broiler", QDate(2026, 1, 9), QDate(2026, 1, 10), QDate(2026, 2, 20)}),
                 FlockCheckin::Outcome::Inserted);
        f.responder.clear();
        FlockCheckin second(f.dm);
        const FlockMasterData data{
            "B", "Süd", "Pute", hatch, checkin, checkout.isValid() ? std::optional(checkout) : std::nullopt};
        // Where the message column is empty, only the refusal reason is checked.
        QCOMPARE(second.btn_SpeichernClick(1, data), FlockCheckin::Outcome::Refused);
        QTEST(int(second.refusal()->reason), "reason");
        if (!message.isEmpty())
            QCOMPARE(f.responder.texts(), QStringList{message});
        // After a refusal there is still one flock, and its single day row, from the Feb 15
        // series, is intact.
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 1);
    }

    // A farmer who forgot to check the old flock out: the check-in date tells which flock the data
    // are. House 2 holds "S2 26/07" since 25 Nov with 16 weighed days.
    void theCheckinDateNamesTheFlock_data()
    {
        QTest::addColumn<QDate>("in");
        QTest::addColumn<QDate>("checkout");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("openName"); // the open flock's name afterwards
        using O = FlockCheckin::Outcome;
        // The open flock's 16 weighed days run from Nov 25 to Dec 10.
        const QDate open(2026, 11, 25);
        // Refused, the window offers to check the old flock out first; the user cancels.
        QTest::newRow("a new flock while the old one is in")
            << QDate(2026, 12, 15) << QDate() << int(O::NotConfirmed) << "S2 26/07";
        QTest::newRow("a new flock checked in and out at once")
            << QDate(2026, 12, 15) << QDate(2026, 12, 20) << int(O::NotConfirmed) << "S2 26/07";
        // Oct 1 with a check-out on Nov 25 would take in the open flock's first day.
        QTest::newRow("an old flock that overlaps the open one")
            << QDate(2026, 10, 1) << open << int(O::Refused) << "S2 26/07";
        // A check-in on the open flock's own date is read as an edit of that flock. The update
        // question is answered with yes, so the new name replaces the old one.
        QTest::newRow("the open flock's own date corrects it")
            << open << QDate() << int(O::Updated) << "S2 26/08";
        // Oct 1 to Nov 10 fits before the open flock and claims the 10 earlier days, Oct 5 to Oct
        // 14.
        QTest::newRow("an old flock put back before the open one")
            << QDate(2026, 10, 1) << QDate(2026, 11, 10) << int(O::Inserted) << "S2 26/07";
    }

    void theCheckinDateNamesTheFlock()
    {
        QFETCH(QDate, in);
        QFETCH(QDate, checkout);
        QFETCH(QString, openName);
        FlockFixture f;
        const QDate open(2026, 11, 25);
        // These Oct 5 to Oct 14 series belong to no flock until the last data row puts a flock
        // over them.
        f.addDays(2, QDate(2026, 10, 5), 10); // an earlier flock's weighings
        f.addDays(2, open, 16);
        const int openId =
            FlockStore(f.dm.con()).insert(2, {"S2 26/07", "Nord", "Broiler", open.addDays(-1), open, {}});
        const int openDays = dayRows(f.dm.con(), openId).size();
        QCOMPARE(openDays, 16);

        f.responder.answerFor("flock-update", mrYes);
        FlockCheckin checkin(f.dm);
        const FlockMasterData data{"S2 26/08", "Süd",
                                   "Broiler",  in.addDays(-1),
                                   in,         checkout.isValid() ? std::optional(checkout) : std::nullopt};
        QTEST(int(checkin.btn_SpeichernClick(2, data)), "outcome");

        const FlockRow stored = *flockById(f.dm.con(), openId);
        QCOMPARE(stored.name, openName);
        QVERIFY(stored.open());
        QCOMPARE(stored.checkin, open);
        // In every case the open flock keeps its check-in, its 16 rows and its 16 series.
        QCOMPARE(dayRows(f.dm.con(), openId).size(), openDays);
        QCOMPARE(f.count(QString("SELECT count(*) FROM testseries WHERE flocks_id = %1").arg(openId)), 16);
        // Only rows refused for HouseOccupied went through the check-out-first offer. The other
        // refusals skip this block.
        if (checkin.refusal() && checkin.refusal()->reason == FlockRefusal::Reason::HouseOccupied) {
            QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
            // Refused in the window, the user is offered the way out; cancelled, nothing changes.
            const QList<DialogRequest> offers = f.responder.requestsWithId("flock-checkout-first");
            QCOMPARE(offers.size(), 1);
            QVERIFY2(offers[0].text.startsWith(
                         QString("Stall 2 hat noch die Herde \"S2 26/07\" seit %1: bitte zuerst auschecken")
                             .arg(shortDate(open))),
                     qPrintable(offers[0].text));
            // The offered check-out date is the day before the new flock's check-in.
            QCOMPARE(offers[0].inputText, shortDate(in.addDays(-1)));
        }
        // Only the Nov 10 row inserts a closed flock: it holds the 10 October days.
        if (checkout == QDate(2026, 11, 10)) {
            QCOMPARE(dayRows(f.dm.con(), checkin.flockId()).size(), 10);
            QVERIFY(!flockById(f.dm.con(), checkin.flockId())->open());
        }
    }

    // Offered to check the old flock out first, the user confirms a day: the old flock leaves on
    // that day, the new one comes in, in one step; a day that does not fit changes nothing.
    void checkingTheOldFlockOutFirst()
    {
        FlockFixture f;
        const QDate open(2026, 11, 25), next(2026, 12, 15);
        // The old flock's days are Nov 25 to Dec 10, and the new flock's days are Dec 15 and 16.
        // While it is open, the old flock holds all 18.
        f.addDays(2, open, 16);
        f.addDays(2, next, 2);
        const int oldId = FlockStore(f.dm.con()).insert(2, {"S2 26/07", "Nord", "Broiler", open, open, {}});
        const FlockMasterData data{"S2 26/08", "Süd", "Broiler", next.addDays(-1), next, std::nullopt};

        // One text is used per click, in this order, as the three outcomes below show.
        f.responder.answerTextsFor("flock-checkout-first", {shortDate(next), shortDate(open.addDays(-1)),
                                                            shortDate(QDate(2026, 12, 10))});
        FlockCheckin checkin(f.dm);
        // Dec 15 is the new flock's own check-in day, and a check-out day still belongs to the
        // flock, so the two would overlap.
        QCOMPARE(checkin.btn_SpeichernClick(2, data), FlockCheckin::Outcome::Refused); // the new flock's day
        QCOMPARE(checkin.refusal()->reason, FlockRefusal::Reason::Overlap);
        // Nov 24 lies before the old flock's check-in of Nov 25.
        QCOMPARE(checkin.btn_SpeichernClick(2, data), FlockCheckin::Outcome::Refused); // before its check-in
        QCOMPARE(checkin.refusal()->reason, FlockRefusal::Reason::CheckoutBeforeCheckin);
        // Neither refused answer changed the store: the old flock is still open and holds all 18
        // days.
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
        QVERIFY(flockById(f.dm.con(), oldId)->open());
        QCOMPARE(dayRows(f.dm.con(), oldId).size(), 18);

        // With Dec 10, the old flock is closed and keeps its 16 days, and the new flock takes Dec
        // 15 and 16, all in one save.
        QCOMPARE(checkin.btn_SpeichernClick(2, data), FlockCheckin::Outcome::Inserted);
        const FlockRow old = *flockById(f.dm.con(), oldId);
        QCOMPARE(old.checkout, QDate(2026, 12, 10));
        QCOMPARE(dayRows(f.dm.con(), oldId).size(), 16);
        QCOMPARE(dayRows(f.dm.con(), checkin.flockId()).size(), 2);
        QVERIFY(flockById(f.dm.con(), checkin.flockId())->open());
        QCOMPARE(f.responder.texts().last(),
                 QString("Sie haben erfolgreich Ihre Herdenstammdaten gespeichert"));
    }

    // A series stored while a flock is in its house counts in that flock's day at once, whichever
    // way it was stored; one before the flock, or in another house, joins none.
    void newSeriesJoinTheFlockOfTheirDay()
    {
        FlockFixture f;
        const QDate in(2026, 11, 25);
        f.addSeries(1, at(in, 6), "1000 1100");
        // The flock claims the series already stored on its check-in day, which gives one row.
        const int flock = FlockStore(f.dm.con()).insert(1, {"A", "Nord", "Broiler", in, in, {}});
        QCOMPARE(dayRows(f.dm.con(), flock).size(), 1);

        // A weight of 2000 and one of 2200 average to 2100.
        const QList<Tdm::MeasureRow> weights{{2000, at(in.addDays(3), 7), 1, 1},
                                             {2200, at(in.addDays(3), 7), 2, 1}};
        // The returned value is the new series' _id, used below to check its flock link.
        const quint32 read = f.dm.storeSeries(7, 1, at(in.addDays(3), 7), "1234-5678", 0, 1, weights);
        f.dm.storeSeries(8, 1, at(in.addDays(-1), 7), "1234-5678", 0, 1, weights); // before the flock
        f.dm.storeSeries(9, 3, at(in.addDays(3), 9), "1234-5678", 0, 1, weights);  // another house
        // Only the series in house 1 from the flock's check-in on adds a day. The one before the
        // flock and the one in house 3 do not.
        const QList<DayRow> days = dayRows(f.dm.con(), flock);
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[1].date, in.addDays(3));
        QCOMPARE(days[1].avg, 2100.0);
        QCOMPARE(f.value(QString("SELECT flocks_id FROM testseries WHERE _id = %1").arg(read)).toInt(),
                 flock);
        // The check-in-day series and the first series of day +3 are linked. The other two series
        // stay unlinked.
        QCOMPARE(f.count(QString("SELECT count(*) FROM testseries WHERE flocks_id = %1").arg(flock)), 2);

        // Weighed again the same day: the day's row takes both series.
        f.dm.storeSeries(10, 1, at(in.addDays(3), 16), "1234-5678", 0, 1,
                         {{2400, at(in.addDays(3), 16), 1, 1}});
        // The third series on the same day makes the row count 3 birds from two series.
        const DayRow again = dayRows(f.dm.con(), flock)[1];
        QCOMPARE(again.count, 3);
        QVERIFY(again.sumUp);
        QCOMPARE(again.max, 2400);
    }

    // A series stored under the wrong house moves: it leaves its flock's day (which is computed
    // again, or goes) and joins the flock of the new house by its day.
    void aMovedSeriesChangesFlock()
    {
        FlockFixture f;
        const QDate in(2026, 11, 25);
        // House 1's day in holds the series "both" and a series of 1300. The next day holds only
        // "alone".
        const int both = f.addSeries(1, at(in, 6), "1000 1100");
        f.addSeries(1, at(in, 9), "1300");
        const int alone = f.addSeries(1, at(in.addDays(1), 6), "1200");
        // A and B cover the same dates in houses 1 and 2.
        const int a = FlockStore(f.dm.con()).insert(1, {"A", "Nord", "Broiler", in, in, {}});
        const int b = FlockStore(f.dm.con()).insert(2, {"B", "Nord", "Broiler", in, in, {}});
        SeriesMaintenance maintenance(f.dm);
        // MoveRow returns the flock the series joins. A's day in is computed again from 1300
        // alone.
        QCOMPARE(maintenance.MoveRow(both, 2), b);
        // Moving its only series removes A's second day.
        QCOMPARE(maintenance.MoveRow(alone, 2), b);
        const QList<DayRow> daysA = dayRows(f.dm.con(), a);
        QCOMPARE(daysA.size(), 1);
        QCOMPARE(daysA[0].count, 1);
        QCOMPARE(daysA[0].max, 1300);
        const QList<DayRow> daysB = dayRows(f.dm.con(), b);
        QCOMPARE(daysB.size(), 2);
        QCOMPARE(daysB[0].count, 2);
        // B's rows are written under house 2.
        QCOMPARE(f.value(QString("SELECT houeses_id FROM statistic WHERE flocks_id = %1").arg(b)).toInt(), 2);
        // To a house without a flock that day: the series belongs to none.
        QCOMPARE(maintenance.MoveRow(alone, 5), 0);
        QCOMPARE(dayRows(f.dm.con(), b).size(), 1);
        QVERIFY(f.value(QString("SELECT flocks_id FROM testseries WHERE _id = %1").arg(alone)).isNull());
        // House 0 and an _id with no series are both refused by throwing KorvaError.
        QVERIFY_THROWS_EXCEPTION(KorvaError, maintenance.MoveRow(alone, 0));
        QVERIFY_THROWS_EXCEPTION(KorvaError, maintenance.MoveRow(99999, 2));
    }

    void reopeningAnEarlierFlockIsRefusedWhileALaterOneExists()
    {
        FlockFixture f;
        FlockStore flocks(f.dm.con());
        // A closed flock from day1 to day1 + 40 and an open one from day1 + 50 in the same house.
        const int a = flocks.insert(1, {"A", "Nord", "Broiler", day1, day1, day1.addDays(40)});
        flocks.insert(1, {"B", "Nord", "Broiler", day1.addDays(50), day1.addDays(50), {}});
        FlockMasterData reopened = masterDataOf(*flockById(f.dm.con(), a));
        reopened.checkout.reset();
        // A is checked with its own id. With no check-out, A would run over B, and the refusal
        // names B as the other flock.
        const auto refusal = flocks.check(1, reopened, a);
        QVERIFY(refusal);
        QCOMPARE(refusal->other.name, QString("B"));
        // Another house is no obstacle.
        QVERIFY(!flocks.check(2, reopened, 0));
    }

    void deletingAFlockKeepsItsSeries()
    {
        FlockFixture f;
        f.addSeries(1, at(day1, 7), "1000");
        // The first series falls in A's period and the second in B's.
        f.addSeries(1, at(day1.addDays(60), 7), "50");
        FlockStore flocks(f.dm.con());
        const int a = flocks.insert(1, {"A", "Nord", "Broiler", day1, day1, day1.addDays(40)});
        const int b = flocks.insert(1, {"B", "Nord", "Broiler", day1.addDays(60), day1.addDays(60), {}});
        // A target curve is linked to A so that the test can see it removed with A.
        runSql(f.dm.con(), {"INSERT INTO flock_targets (flock_id, curve_id) VALUES (:f, 1)"}, {{":f", a}});
        // Removing A leaves its series unlinked and removes its day row and its targets. B's row
        // is untouched.
        flocks.remove(a);
        QVERIFY(!flockById(f.dm.con(), a));
        QCOMPARE(f.count("SELECT count(*) FROM testseries"), 2);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NULL"), 1);
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 1);
        QCOMPARE(dayRows(f.dm.con(), b).size(), 1);
        QCOMPARE(f.count("SELECT count(*) FROM flock_targets"), 0);
    }

    // The messages are compared exactly as the program words them.
    void checksBeforeStoring_data()
    {
        QTest::addColumn<int>("house");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // House 0 stands for "no series selected", the NoHouse outcome.
        QTest::newRow("no series selected")
            << 0 << "Herde" << int(FlockCheckin::Outcome::NoHouse) << "Es befinden sich keine keine Daten";
        QTest::newRow("empty name") << 5 << "" << int(FlockCheckin::Outcome::MissingFields)
                                    << "Es wurden nicht alle Felder ausgefüllt";
    }

    void checksBeforeStoring()
    {
        QFETCH(int, house);
        QFETCH(QString, name);
        FlockFixture f;
        f.addSeries(5, at(day1, 6), "1000");
        FlockMasterData data = master();
        data.name = name;
        // Every refused case records one message and stores no flock.
        QTEST(int(FlockCheckin(f.dm).btn_SpeichernClick(quint32(house), data)), "outcome");
        QTEST(f.responder.texts().join('|'), "message");
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 0);
    }

    void failingSaveLeavesTheStoreAsItWas_data()
    {
        // Each row installs a trigger that aborts one insert of the save, either the flock itself
        // or a day row.
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("error");
        QTest::newRow("flock insert fails") << "CREATE TRIGGER no_flocks BEFORE INSERT ON flocks BEGIN "
                                               "SELECT RAISE(ABORT, 'house is locked'); END"
                                            << "house is locked";
        QTest::newRow("daily row fails")
            << "CREATE TRIGGER no_days BEFORE INSERT ON statistic BEGIN SELECT RAISE(ABORT, 'disk full'); END"
            << "disk full";
    }

    void failingSaveLeavesTheStoreAsItWas()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, error);
        FlockFixture f;
        f.addSeries(5, at(day1, 6), "1000");
        // The trigger is created through the series writer's connection. It lives in the database
        // file, so the data module's saves run into it.
        runSql(f.fx.db(), {sabotage});
        // Whichever insert fails, flock, day rows and series links are all left as before, and one
        // message carries the trigger's error text.
        QCOMPARE(FlockCheckin(f.dm).btn_SpeichernClick(5, master()), FlockCheckin::Outcome::Failed);
        QCOMPARE(f.responder.texts().size(), 1);
        QVERIFY2(f.responder.texts().first().contains(error), qPrintable(f.responder.texts().first()));
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 0);
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 0);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NOT NULL"), 0);
    }

    void housesAreLearnedOnce()
    {
        FlockFixture f;
        // Scale AAAA-0001 weighs in house 2 and then in house 3. BBBB-0002 weighs in house 7.
        f.addSeries(2, at(day1, 6), "1000", "AAAA-0001");
        f.addSeries(3, at(day1.addDays(1), 6), "1000", "AAAA-0001"); // the scale moved to house 3
        f.addSeries(7, at(day1, 6), "1000", "BBBB-0002");
        HousesList houses(f.dm);
        // The filter lists every house that has a series, house 2 included.
        QCOMPARE(houses.housesfilter(), (QStringList{"2", "3", "7"}));
        // There are three house–scale pairs but only two rows, one per scale, with AAAA at its
        // later house 3. A second call finds nothing new.
        QCOMPARE(houses.updatehouseslist(), 2);
        QCOMPARE(houses.updatehouseslist(), 0);
        const QList<HousesList::Entry> list = houses.entries();
        QCOMPARE(list.size(), 2);
        // BBBB's pair dates from day1 and AAAA's house-3 pair from day1 + 1, so BBBB's row comes
        // first.
        QCOMPARE(list[0].number, 7); // the older pair first
        QCOMPARE(list[0].dev_sn, QString("BBBB-0002"));
        QCOMPARE(list[1].number, 3);
        QCOMPARE(list[1].dev_sn, QString("AAAA-0001"));

        // The filter narrows the data module's fd_houseslist model to one house number. A number
        // with no row gives an empty model.
        houses.filterhouseslist("3");
        QCOMPARE(f.dm.fd_houseslist.rowCount(), 1);
        QCOMPARE(f.dm.fd_houseslist.value(0, "dev_sn").toString(), QString("AAAA-0001"));
        houses.filterhouseslist("9");
        QCOMPARE(f.dm.fd_houseslist.rowCount(), 0);
    }

    // A house is listed before any scale has weighed in it; its first scale then takes that row,
    // description and all, and a second scale gets a row of its own.
    void houseListedBeforeItsFirstWeighing()
    {
        FlockFixture f;
        f.addSeries(3, at(day1, 6), "1000", "AAAA-0001");
        HousesList houses(f.dm);
        houses.updatehouseslist();

        // The added row has no scale. Its description stays on the row when a scale arrives.
        const HousesList::Addition added = houses.addHouse(9, "Neubau Süd");
        QVERIFY(added.added);
        QCOMPARE(added.fault, NameFault::None);
        QVERIFY(houses.listed(9));
        QVERIFY(!houses.addHouse(9, "anders").added); // listed already: nothing changes
        // House 3 is already listed with its scale, so no second row is added.
        QVERIFY(!houses.addHouse(3).added);           // listed with its scale
        QVERIFY(houses.addHouse(12).added);
        // A house added without a description stores NULL, not an empty string.
        QCOMPARE(f.count("SELECT count(*) FROM houseslist WHERE number = 12 AND description IS NULL"), 1);
        QList<HousesList::Entry> list = houses.entries();
        QCOMPARE(list.size(), 3);
        // The entries are in the order 3, 9, 12.
        QCOMPARE(list[1].number, 9);
        QCOMPARE(list[1].dev_sn, QString(""));
        QCOMPARE(list[1].description, QString("Neubau Süd"));
        // The filter offers the listed houses too, and shows the row without a scale.
        QCOMPARE(houses.housesfilter(), (QStringList{"3", "9", "12"}));
        houses.filterhouseslist("9");
        QCOMPARE(f.dm.fd_houseslist.rowCount(), 1);
        QCOMPARE(f.dm.fd_houseslist.value(0, "dev_sn").toString(), QString(""));

        f.addSeries(9, at(day1.addDays(1), 6), "1000", "CCCC-0003");
        // CCCC is the first scale in house 9 and takes over the listed row, which keeps its
        // description.
        QCOMPARE(houses.updatehouseslist(), 1);
        f.addSeries(9, at(day1.addDays(2), 6), "1000", "DDDD-0004");
        // A second scale in the same house gets a fourth row. The list then ends with house 9 and
        // DDDD.
        QCOMPARE(houses.updatehouseslist(), 1);
        QCOMPARE(houses.updatehouseslist(), 0);
        list = houses.entries();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list[1].dev_sn, QString("CCCC-0003"));
        QCOMPARE(list[1].description, QString("Neubau Süd"));
        QCOMPARE(list[3].number, 9);
        QCOMPARE(list[3].dev_sn, QString("DDDD-0004"));
    }

    void houseDescriptionThatIsNoNameIsRefused_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<NameFault>("fault");
        QTest::newRow("escape") << "Stall\x1b[31m" << NameFault::ControlCharacter;
        QTest::newRow("line break") << "Stall\nNord" << NameFault::ControlCharacter;
        // A description made of blanks only is refused as Blank, and nothing is listed.
        QTest::newRow("spaces only") << "   " << NameFault::Blank;
    }
    void houseDescriptionThatIsNoNameIsRefused()
    {
        QFETCH(QString, description);
        FlockFixture f;
        const HousesList::Addition addition = HousesList(f.dm).addHouse(4, description);
        QVERIFY(!addition.added);
        QTEST(addition.fault, "fault");
        QCOMPARE(f.count("SELECT count(*) FROM houseslist"), 0);
    }

    void houseNumbersAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        // qint64 holds the whole quint32 range as well as −1 for a refused text.
        QTest::addColumn<qint64>("number"); // -1: refused
        QTest::newRow("one") << "1" << qint64(1);
        QTest::newRow("blanks around") << " 42 " << qint64(42);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        // 4294967295 is the largest quint32. One more is refused, not wrapped around.
        QTest::newRow("largest") << "4294967295" << qint64(4294967295);
        QTest::newRow("one too large") << "4294967296" << qint64(-1);
        QTest::newRow("far too large") << "123456789012345678901234567890" << qint64(-1);
        // 0 is refused even though it is well formed, because house numbers start at 1.
        QTest::newRow("zero is no house") << "0" << qint64(-1);
        QTest::newRow("negative") << "-3" << qint64(-1);
        QTest::newRow("plus sign") << "+5" << qint64(-1);
        QTest::newRow("decimal") << "1.5" << qint64(-1);
        QTest::newRow("blank inside") << "1 2" << qint64(-1);
        QTest::newRow("word") << "drei" << qint64(-1);
        // A digit from another script is refused: only ASCII digits count.
        QTest::newRow("other digits") << QString::fromUtf8("\u0663") << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void houseNumbersAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, number);
        const std::optional<quint32> parsed = typedHouseNumber(typed);
        QCOMPARE(parsed ? qint64(*parsed) : qint64(-1), number);
    }

    // What a paste or a cell edit turns into: one line per record, "date field=value …" in the
    // order the fields are named; or "bad TEXT" for a cell that is no value for its column.
    void sheetChanges_data()
    {
        // row and column mark where the paste starts. Column 0 is the date, and columns 1 to 7 are
        // the record fields in the order of allRecordFields.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("changes");
        // Cells are split by tabs and lines by \n or \r\n, and a trailing newline adds no row. An
        // empty cell names its field with no value, as in "culled=".
        QTest::newRow("3x3 block from a spreadsheet")
            << 1 << 1 << "1\t2\t0\n3\t\t4\r\n0\t1\t2\n"
            << "C"
            << QStringList{"2026-04-02 dead=1 culled=2 removed=0", "2026-04-03 dead=3 culled= removed=4",
                           "2026-04-04 dead=0 culled=1 removed=2"};
        // Pasting from column 5 fills feed_kg, water_l and note. "120,5" is read with the German
        // decimal comma.
        QTest::newRow("decimal comma of the locale, note at the end")
            << 0 << 5 << "120,5\t80\tFutter neu"
            << "de_DE" << QStringList{"2026-04-01 feed_kg=120.5 water_l=80 note=Futter neu"};
        // A decimal point is accepted even where the locale uses a comma.
        QTest::newRow("decimal point in a comma locale")
            << 0 << 4 << "2.25"
            << "de_DE" << QStringList{"2026-04-01 removed_kg=2.25"};
        QTest::newRow("beyond the last day and column is left out")
            << 2 << 6 << "10\tA\tB\n11\tC\n12\tD"
            << "C" << QStringList{"2026-04-03 water_l=10 note=A", "2026-04-04 water_l=11 note=C"};
        // The pasted date over column 0 is skipped, and the next cell fills dead.
        QTest::newRow("pasted onto the date column skips it") << 0 << 0 << "01.04.2026\t7"
                                                              << "C" << QStringList{"2026-04-01 dead=7"};
        // dead and culled hold whole birds, so "2.5" makes the whole change bad and no record is
        // listed.
        QTest::newRow("birds are whole") << 0 << 1 << "1\t2.5"
                                         << "C" << QStringList{"bad 2.5"};
        // The second line's empty cell and then "zwei" in culled: the word is reported as bad.
        QTest::newRow("a word in a number column") << 0 << 1 << "1\n\tzwei"
                                                   << "C" << QStringList{"bad zwei"};
    }
    void sheetChanges()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, locale);
        FlockRow flock;
        flock.checkin = day1;
        flock.checkout = day1.addDays(3);
        // A closed flock's sheet ends at its check-out, Apr 4, so a "today" of day1 + 30 still
        // gives 4 days.
        const QList<QDate> days = RecordSheet::days(flock, day1.addDays(30));
        QCOMPARE(days.size(), 4);
        const RecordSheet::Change change = RecordSheet::paste(days, row, column, text, QLocale(locale));
        QStringList lines;
        if (!change.bad.isEmpty())
            lines << "bad " + change.bad;
        for (qsizetype i = 0; i < change.records.size(); ++i) {
            QString line = change.records[i].date.toString(Qt::ISODate);
            for (const RecordField field : change.named[i]) {
                // The column is the field's index plus 1, because column 0 is the date.
                const int c = int(allRecordFields.indexOf(field)) + 1;
                // The cells are written in the C locale, so a pasted "120,5" reads back as 120.5.
                line += ' ' + recordFieldName(field) + '=' +
                        RecordSheet::cellText(change.records[i], c, QLocale::c());
            }
            lines << line;
        }
        QTEST(lines, "changes");
    }

    // A paste is stored whole or not at all, and clearing cells empties the fields (a day left
    // without any goes); the sheet of an open flock runs up to today.
    void sheetPasteAllOrNothing()
    {
        FlockFixture f;
        f.addSeries(2, at(day1, 6), "1000");
        FlockMasterData data = master();
        data.placed = 100;
        FlockCheckin checkin(f.dm);
        QCOMPARE(checkin.btn_SpeichernClick(2, data), FlockCheckin::Outcome::Inserted);
        const FlockRow flock = *flockById(f.dm.con(), checkin.flockId());
        // An open flock's sheet runs to the given today: Apr 1 to Apr 10, 10 days.
        const QList<QDate> days = RecordSheet::days(flock, day1.addDays(9));
        QCOMPARE(days.size(), 10);
        FlockRecords records(f.dm.con());

        // dead 5 and culled 1 on Apr 1, dead 60 on Apr 2 and dead 40 on Apr 3 add up to 106 by Apr
        // 3, more than the 100 placed.
        RecordSheet::Change block = RecordSheet::paste(days, 0, 1, "5\t1\n60\t\n40", QLocale::c());
        const std::optional<RecordRefusal> refusal = records.set(flock.id, block.records, block.named);
        QVERIFY(refusal);
        QCOMPARE(refusal->reason, RecordRefusal::Reason::MoreBirdsThanPlaced);
        QCOMPARE(refusal->date, day1.addDays(2));
        // refusalText takes a translation function. The identity lets the German text through
        // unchanged.
        QCOMPARE(RecordSheet::refusalText(*refusal, flock, [](const QString& t) { return t; }),
                 QString("Bis 3 Apr 2026 sind 106 Tiere tot, gemerzt oder ausgestallt, mehr als die 100 "
                         "eingestallten."));
        // The refused paste stores none of its three days, not even the two that fit.
        QCOMPARE(f.count("SELECT COUNT(*) FROM flock_records"), 0);

        // Apr 1 gets dead 5 and culled 1. Apr 2 gets dead 6, empty culled, removed and removed_kg,
        // and feed_kg 3.5 read with the German decimal comma.
        block = RecordSheet::paste(days, 0, 1, "5\t1\n6\t\t\t\t3,5", QLocale("de_DE"));
        QVERIFY(!records.set(flock.id, block.records, block.named));
        // Clearing Apr 1's dead and culled leaves that day without any field, so it goes. Apr 2
        // loses only dead.
        const RecordSheet::Change cleared = RecordSheet::clear(days, {{0, 1}, {0, 2}, {1, 1}});
        QVERIFY(!records.set(flock.id, cleared.records, cleared.named));
        // Only Apr 2 is left: dead is empty, and feed keeps 3.5.
        const QList<FlockRecord> stored = records.records(flock.id);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].date, day1.addDays(1));
        QCOMPARE(stored[0].dead, std::optional<int>());
        QCOMPARE(stored[0].feedKg, std::optional<double>(3.5));
    }

    void emptyDescriptionClears()
    {
        FlockFixture f;
        f.addSeries(2, at(day1, 6), "1000");
        HousesList houses(f.dm);
        houses.updatehouseslist();
        const int id = houses.entries().first().id;
        houses.setDescription(id, "Stall am Bach");
        QCOMPARE(houses.entries().first().description, QString("Stall am Bach"));
        // An empty description is stored as no description, which reads back as a null QString.
        houses.setDescription(id, QString(""));
        QCOMPARE(houses.entries().first().description, QString());
    }
};

// These tests draw no images and open no windows, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestFlocks)
#include "test_flocks.moc"
