#include "FlockFixture.h"
#include "data/SqlRunner.h"
#include "data/DayStatistics.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/HousesList.h"

#include <QtTest>

namespace {

const QDate day1(2026, 4, 1);

QDateTime at(const QDate& day, int hour)
{
    return QDateTime(day, QTime(hour, 0));
}

FlockMasterData master(const QDate& checkin = day1, std::optional<QDate> checkout = std::nullopt)
{
    return {"Ross 308 Frühjahr", "Brüterei Nord", "Masthähnchen", checkin.addDays(-1), checkin, checkout};
}

} // namespace

class TestFlocks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void twoSeriesOfOneDayFormOneRow()
    {
        FlockFixture f;
        f.addSeries(3, at(day1, 6), "1000 1100");
        f.addSeries(3, at(day1, 14), "1200 1300");
        f.addSeries(4, at(day1, 7), "5000");            // another house
        f.addSeries(3, at(day1.addDays(1), 6), "1400"); // another day

        QCOMPARE(FlockCheckin(f.dm).btn_SpeichernClick(3, master()), FlockCheckin::Outcome::Inserted);
        const QList<DayRow> rows = dayRows(f.dm.con(), 3);
        QCOMPARE(rows.size(), 2);
        const DayRow& r = rows[0];
        QCOMPARE(r.date, day1);
        QVERIFY(r.sumUp);
        QCOMPARE(r.count, 4);
        QCOMPARE(r.min, 1000);
        QCOMPARE(r.max, 1300);
        QCOMPARE(r.avg, 1150.0);
        QCOMPARE(r.sd, 129.1); // √(50000 / 3) = 129.099…
        QCOMPARE(r.cv, 11.23); // per cent, as stored
        QCOMPARE(r.uniformity, 50.0);
        QVERIFY(!rows[1].sumUp);
        QCOMPARE(f.responder.texts(), QStringList{"Sie haben erfolgreich Ihre Herdenstammdaten gespeichert"});
        // Every series of the house belongs to the flock now, the other house's to none.
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id = (SELECT _id FROM flocks)"), 3);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NULL"), 1);
    }

    void dayValues_data()
    {
        QTest::addColumn<QString>("weights");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("avg");
        QTest::addColumn<double>("sd");
        QTest::addColumn<double>("cv");
        QTest::addColumn<double>("uniformity");

        QTest::newRow("±10 % bounds count as uniform")
            << "900 1000 1100 1300 700" << 5 << 1000.0 << 223.61 << 22.36 << 60.0;
        QTest::newRow("two decimals") << "1000 1001 1001" << 3 << 1000.67 << 0.58 << 0.06 << 100.0;
        QTest::newRow("one weight") << "1000" << 1 << 1000.0 << 0.0 << 0.0 << 100.0;
        QTest::newRow("average at most 1") << "1 1" << 2 << 1.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no weights") << "" << 0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("several birds a weighing") << "3000x3 1000" << 4 << 1000.0 << 0.0 << 0.0 << 100.0;
    }

    void dayValues()
    {
        QFETCH(QString, weights);
        FlockFixture f;
        f.addSeries(1, at(day1, 8), weights);
        const DayRow r = insertdaystat(f.dm.con(), 1, day1);
        QTEST(r.count, "count");
        QTEST(r.avg, "avg");
        QTEST(r.sd, "sd");
        QTEST(r.cv, "cv");
        QTEST(r.uniformity, "uniformity");
        QCOMPARE(dayRows(f.dm.con(), 1).size(), 1);
    }

    void roundingTakesHalvesAwayFromZero()
    {
        QCOMPARE(roundTo2(0.125), 0.13);
        QCOMPARE(roundTo2(-0.125), -0.13);
        QCOMPARE(roundTo2(2.004999), 2.0);
    }

    void checkinAfterAllSeriesWritesNoRows()
    {
        FlockFixture f;
        f.addSeries(2, at(day1, 6), "1000");
        QCOMPARE(FlockCheckin(f.dm).store(2, master(day1.addDays(1))), FlockCheckin::Outcome::Inserted);
        QCOMPARE(f.count("SELECT count(*) FROM flocks WHERE number = 2 AND check_out IS NULL"), 1);
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 0);
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NOT NULL"), 0);
    }

    void checkinFromItsDayOnWithCheckoutAtOnce()
    {
        FlockFixture f;
        f.addSeries(2, at(day1.addDays(-1), 6), "900");
        f.addSeries(2, at(day1, 23), "1000");
        QCOMPARE(FlockCheckin(f.dm).store(2, master(day1, day1.addDays(30))),
                 FlockCheckin::Outcome::Inserted);
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), QString("2026-05-01"));
        QCOMPARE(f.value("SELECT check_in FROM flocks").toString(), QString("2026-04-01"));
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 1);
        QVERIFY(!flockopen(f.dm.con(), 2));
    }

    void savingTwiceUpdatesTheOneFlock()
    {
        FlockFixture f;
        f.addSeries(5, at(day1, 6), "1000 1200");
        FlockCheckin checkin(f.dm);
        QCOMPARE(checkin.btn_SpeichernClick(5, master()), FlockCheckin::Outcome::Inserted);
        f.addSeries(5, at(day1, 18), "1100"); // weighed again later that day
        f.responder.clear();
        f.responder.answerFor("flock-update", mrOk);
        FlockMasterData changed = master();
        changed.name = "Umbenannt";
        QCOMPARE(checkin.btn_SpeichernClick(5, changed), FlockCheckin::Outcome::Updated);

        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
        QCOMPARE(f.value("SELECT description FROM flocks").toString(), QString("Umbenannt"));
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 1);
        QCOMPARE(f.count("SELECT scount FROM statistic"), 3);
        QCOMPARE(f.count("SELECT sumUp FROM statistic"), 1);
        const QList<DialogRequest>& asked = f.responder.requests();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].text,
                 QString("Es besteht schon ein Eintrag mit der Herde bei der Stallnummer. Wollen Sie "
                         "die Daten wirklich aktualisieren?"));
        QCOMPARE(asked[0].buttonCaptions(), QStringList{"OK"});
        QCOMPARE(asked[1].text, QString("Sie haben erfolgreich Ihre Herdenstammdaten aktualisiert!"));
    }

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
        QCOMPARE(f.responder.requests().size(), 1); // the question only
    }

    void checkedOutFlockKeepsItsRows()
    {
        FlockFixture f;
        f.addSeries(5, at(day1, 6), "1000");
        FlockCheckin(f.dm).store(5, master(day1, day1.addDays(2)));
        f.addSeries(5, at(day1.addDays(1), 6), "1100");
        QCOMPARE(FlockCheckin(f.dm).store(5, master(day1, day1.addDays(9))), FlockCheckin::Outcome::Updated);
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 1);
        QCOMPARE(f.value("SELECT check_out FROM flocks").toString(), QString("2026-04-03"));
    }

    void checksBeforeStoring_data()
    {
        QTest::addColumn<int>("house");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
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
        QTEST(int(FlockCheckin(f.dm).btn_SpeichernClick(quint32(house), data)), "outcome");
        QTEST(f.responder.texts().join('|'), "message");
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 0);
    }

    void failingSaveLeavesTheStoreAsItWas_data()
    {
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
        runSql(f.fx.db(), {sabotage});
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
        f.addSeries(2, at(day1, 6), "1000", "AAAA-0001");
        f.addSeries(3, at(day1.addDays(1), 6), "1000", "AAAA-0001"); // the scale moved to house 3
        f.addSeries(7, at(day1, 6), "1000", "BBBB-0002");
        HousesList houses(f.dm);
        QCOMPARE(houses.housesfilter(), (QStringList{"2", "3", "7"}));
        QCOMPARE(houses.updatehouseslist(), 2);
        QCOMPARE(houses.updatehouseslist(), 0);
        const QList<HousesList::Entry> list = houses.entries();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].number, 7); // the older pair first
        QCOMPARE(list[0].dev_sn, QString("BBBB-0002"));
        QCOMPARE(list[1].number, 3);
        QCOMPARE(list[1].dev_sn, QString("AAAA-0001"));

        houses.filterhouseslist("3");
        QCOMPARE(f.dm.fd_houseslist.rowCount(), 1);
        QCOMPARE(f.dm.fd_houseslist.value(0, "dev_sn").toString(), QString("AAAA-0001"));
        houses.filterhouseslist("9");
        QCOMPARE(f.dm.fd_houseslist.rowCount(), 0);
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
        houses.setDescription(id, QString(""));
        QCOMPARE(houses.entries().first().description, QString());
    }
};

QTEST_GUILESS_MAIN(TestFlocks)
#include "test_flocks.moc"
