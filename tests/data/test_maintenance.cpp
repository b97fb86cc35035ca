/*
 * Exercises SeriesMaintenance against a fresh database in a temporary program home, seeded by
 * SeriesFixture and plain SQL. DialogResponder stands in for the user: each test queues answers
 * per dialog id, then reads back the recorded requests to check their texts, buttons and defaults.
 * Row counts taken through runSql show what each deletion, archive, wipe or backup actually
 * changed. Every test builds its own Fixture or home, so no state carries over from one test to
 * the next.
 */
#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/KorvaError.h"
#include "data/DayStatistics.h"
#include "data/SeriesMaintenance.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

// Returns the first column of the first row, or a null QVariant when the query yields no row.
QVariant scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q = runSql(db, {sql});
    return q.next() ? q.value(0) : QVariant();
}

// The table argument is pasted into the SQL as is, so a caller may append a WHERE clause, as the
// next-day check does; -1 means the count query returned no row.
int count(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery q = runSql(db, {"SELECT count(*) FROM " + table});
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT

private:
    // Two series of two weighings, and a house, a flock and a day row that must survive deletions.
    struct Fixture
    {
        // Members are built in declaration order, so home exists before dm is built from its
        // folder, and maintenance is built after dm.
        Fixture() : dm(home.home())
        {
            // The fixture writes into the same korva.db that dm opened, so the series added here
            // are visible through dm.con().
            SeriesFixture fx(home.filePath("korva.db"));
            // first and second keep the _id values of series 12 and 13, each holding two
            // weighings, four measurements in all.
            first = fx.add({.number = 12, .weighings = {{1000}, {1100}}});
            second = fx.add({.number = 13, .weighings = {{1200}, {1300}}});
            runSql(dm.con(), {"INSERT INTO houseslist (number, dev_sn) VALUES (1, '1234-5678')"});
            runSql(dm.con(), {"INSERT INTO flocks (number, description) VALUES (1, 'A')"});
            // The house, flock and day rows have no ties to the series; the delete-all test checks
            // that they outlive the series.
            runSql(dm.con(), {"INSERT INTO statistic (date, houeses_id) VALUES ('2026-03-02', 1)"});
        }
        TempProgramHome home;
        DialogResponder dialogs;
        Tdm dm;
        SeriesMaintenance maintenance{dm};
        int first = 0;
        int second = 0;
    };

private Q_SLOTS:
    // Each row passes a language number to deleteSeries; QTEST compares the second question
    // against the "question" column of that row.
    void deletingOneSeriesAsksTwice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("German") << 1 << "Sind Sie Sich sicher, dass Sie die Messreihe Nr. 12 löschen wollen?";
        QTest::newRow("English") << 2 << "Sind Sie Sich sicher, dass Sie die Messreihe Nr. 12 ?";
    }
    // With both questions answered "Ja", only series 12 goes: one testseries row and two
    // measurements stay, all of series 13.
    void deletingOneSeriesAsksTwice()
    {
        QFETCH(int, language);
        Fixture f;
        f.dialogs.answerFor("deleteSeries", mrYes);
        f.dialogs.answerFor("deleteSeriesSure", mrYes);
        QVERIFY(f.maintenance.deleteSeries(f.first, language));
        const auto first = f.dialogs.requestsWithId("deleteSeries");
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].type, MsgType::Warning);
        // The third button, "Ja Alle", is the path that removes every series, as the delete-all
        // test uses it.
        QCOMPARE(first[0].buttonCaptions(), QStringList({"Ja", "Nein", "Ja Alle"}));
        // The question names the series: number, day, house and birds.
        QCOMPARE(first[0].text, "Wollen Sie die ausgewählte Messreihe wirklich löschen? Sie können auch ALLE "
                                "Messreihen aus der Datenbank löschen!\nMessreihen-Nr 12, 02.03.2026, "
                                "Stall-Nr 1, Anzahl 2");
        QTEST(f.dialogs.requestsWithId("deleteSeriesSure")[0].text, "question");
        QCOMPARE(count(f.dm.con(), "testseries"), 1);
        QCOMPARE(count(f.dm.con(), "measurements"), 2);
        QVERIFY(f.dm.TestseriesExists(13, "1234-5678"));
    }

    // Nothing is deleted unless every question in the chain is answered "Ja"; stopping at any step
    // leaves all rows.
    void answersOtherThanYesDeleteNothing()
    {
        Fixture f;
        // Enter answers every question of a series deletion with "Nein".
        QVERIFY(!f.maintenance.deleteSeries(f.first, 1));
        // "Ja" to the first question leads to deleteSeriesSure, which is left to the default
        // "Nein".
        f.dialogs.answerFor("deleteSeries", mrYes);
        QVERIFY(!f.maintenance.deleteSeries(f.first, 1));
        // "Ja Alle" leads to deleteAllSure instead, again left to the default.
        f.dialogs.answerFor("deleteSeries", mrAll);
        QVERIFY(!f.maintenance.deleteSeries(f.first, 1));
        // Every question asked so far must have "Nein" as its default button, so pressing Enter
        // never deletes.
        for (const char* id : {"deleteSeries", "deleteSeriesSure", "deleteAllSure"})
            for (const DialogRequest& r : f.dialogs.requestsWithId(id))
                QCOMPARE(r.buttons[r.defaultIndex()].result, int(mrNo));
        QCOMPARE(count(f.dm.con(), "testseries"), 2);
        f.dialogs.answerFor("deleteSeries", mrYes);
        f.dialogs.answerFor("deleteSeriesSure", mrNo);
        QVERIFY(!f.maintenance.deleteSeries(f.first, 1));
        f.dialogs.answerFor("deleteSeries", mrNo);
        QVERIFY(!f.maintenance.deleteSeries(f.first, 1));
        // Clearing the recorded requests lets the next check prove that an id of 0 or an unknown
        // id asks nothing at all.
        f.dialogs.clear();
        QVERIFY(!f.maintenance.deleteSeries(0, 1));            // nothing selected: not even a question
        QVERIFY(!f.maintenance.deleteSeries(f.first + 99, 1)); // gone meanwhile: neither
        QVERIFY(f.dialogs.requests().isEmpty());
        // A weighing deletion follows the same two-question pattern; a "Nein" to the second keeps
        // all four measurements.
        f.dialogs.answerFor("deleteWeighing", mrYes);
        f.dialogs.answerFor("deleteWeighingSure", mrNo);
        QVERIFY(!f.maintenance.deleteWeighing(f.first, 1));
        QCOMPARE(count(f.dm.con(), "measurements"), 4);
    }

    // "Ja Alle" followed by "Ja" empties testseries and measurements in one call, whatever series
    // id is passed.
    void deletingAllKeepsHousesFlocksAndDays()
    {
        Fixture f;
        f.dialogs.answerFor("deleteSeries", mrAll);
        f.dialogs.answerFor("deleteAllSure", mrYes);
        QVERIFY(f.maintenance.deleteSeries(f.first, 2));
        QCOMPARE(count(f.dm.con(), "testseries"), 0);
        QCOMPARE(count(f.dm.con(), "measurements"), 0);
        QCOMPARE(count(f.dm.con(), "houseslist"), 1);
        QCOMPARE(count(f.dm.con(), "flocks"), 1);
        QCOMPARE(count(f.dm.con(), "statistic"), 1);
    }

    void deletingOneWeighing()
    {
        Fixture f;
        f.dialogs.answerFor("deleteWeighing", mrYes);
        f.dialogs.answerFor("deleteWeighingSure", mrYes);
        // Looks up the _id of the 1100 g weighing, the second one in series 12.
        QSqlQuery q = runSql(f.dm.con(), {"SELECT _id FROM measurements WHERE value = 1100"});
        QVERIFY(q.next());
        QVERIFY(f.maintenance.deleteWeighing(f.first, q.value(0).toInt()));
        // The weighing question offers "Abbrechen" where the series question offers "Ja Alle".
        QCOMPARE(f.dialogs.requestsWithId("deleteWeighing")[0].buttonCaptions(),
                 QStringList({"Ja", "Nein", "Abbrechen"}));
        QCOMPARE(count(f.dm.con(), "measurements"), 3);
    }

    // The trigger makes every delete on testseries abort with an SQL error.
    void aFailedSeriesDeletionLeavesTheWeighings()
    {
        Fixture f;
        runSql(f.dm.con(),
               {"CREATE TRIGGER keep BEFORE DELETE ON testseries BEGIN SELECT RAISE(ABORT, 'locked'); END"});
        // After DeleteRow throws, all four measurements and both series are still present.
        QVERIFY_THROWS_EXCEPTION(KorvaError, f.maintenance.DeleteRow(f.first));
        QCOMPARE(count(f.dm.con(), "measurements"), 4);
        QCOMPARE(count(f.dm.con(), "testseries"), 2);
    }

    // Deleting series or weighings computes the flock days they leave again; a day without weights
    // left loses its row, a row whose series were gone before stays.
    void deletionsRecomputeTheFlockDays()
    {
        TempProgramHome home;
        DialogResponder dialogs;
        Tdm dm(home.home());
        SeriesFixture fx(home.filePath("korva.db"));
        // Series 1 (1000, 1100 g at 06:00) and series 2 (1300 g at 15:00) share 2026-03-02; series
        // 3 (1500 g) is alone on the next day.
        const QDate day(2026, 3, 2);
        const int a =
            fx.add({.number = 1, .date = QDateTime(day, QTime(6, 0)), .weighings = {{1000}, {1100}}});
        fx.add({.number = 2, .date = QDateTime(day, QTime(15, 0)), .weighings = {{1300}}});
        const int c =
            fx.add({.number = 3, .date = QDateTime(day.addDays(1), QTime(6, 0)), .weighings = {{1500}}});
        runSql(dm.con(),
               {"INSERT INTO flocks (number, description, check_in) VALUES (1, 'A', '2026-03-01')"});
        runSql(dm.con(), {"UPDATE testseries SET flocks_id = 1"});
        // storeDay writes the statistic rows for both days; the 2026-02-20 row inserted next has
        // no series behind it.
        QVERIFY(storeDay(dm.con(), 1, 1, day));
        QVERIFY(storeDay(dm.con(), 1, 1, day.addDays(1)));
        runSql(
            dm.con(),
            {"INSERT INTO statistic (date, houeses_id, flocks_id, scount) VALUES ('2026-02-20', 1, 1, 9)"});
        SeriesMaintenance maintenance(dm);
        const auto day1 = [&](const char* column) {
            return scalar(dm.con(),
                          QString("SELECT %1 FROM statistic WHERE date = '2026-03-02'").arg(column));
        };
        // Three weights fall on the first day, so scount is 3 before any deletion.
        QCOMPARE(day1("scount").toInt(), 3);
        QCOMPARE(day1("sumUp").toInt(), 1);

        dialogs.answerFor("deleteSeries", mrYes);
        dialogs.answerFor("deleteSeriesSure", mrYes);
        // Deleting series 1 drops 1000 and 1100 g, leaving only 1300 g: scount becomes 1 and savg
        // becomes 1300.
        QVERIFY(maintenance.deleteSeries(a, 1));
        QCOMPARE(day1("scount").toInt(), 1);
        QCOMPARE(day1("savg").toDouble(), 1300.0);
        QCOMPARE(day1("sumUp").toInt(), 0);

        // The only weighing of the next day goes: so does its row.
        QSqlQuery w =
            runSql(dm.con(), {"SELECT _id FROM measurements WHERE testseries_id = :t"}, {{":t", c}});
        QVERIFY(w.next());
        const int weighing = w.value(0).toInt();
        // finish ends the open SELECT before the weighing is deleted on the same connection.
        w.finish();
        // The weighing was the only weight of 2026-03-03, so that day's row goes as well.
        maintenance.DeleteRowMeasure(weighing);
        QCOMPARE(count(dm.con(), "statistic WHERE date = '2026-03-03'"), 0);

        // "Ja Alle": every day that had series loses its row; the older row stays.
        dialogs.answerFor("deleteSeries", mrAll);
        dialogs.answerFor("deleteAllSure", mrYes);
        // c still exists because only its weighing was removed, so "Ja Alle" can start from it;
        // only the 2026-02-20 row and the flock remain.
        QVERIFY(maintenance.deleteSeries(c, 1));
        QCOMPARE(count(dm.con(), "statistic"), 1);
        QCOMPARE(scalar(dm.con(), "SELECT date FROM statistic").toString(), QString("2026-02-20"));
        QCOMPARE(count(dm.con(), "flocks"), 1);
    }

    void archivingBySerialNumber()
    {
        Fixture f;
        // The two texts answer the serial number prompt in turn: first a wrong serial, then the
        // one in houseslist.
        f.dialogs.answerTextsFor("archiveSerial", {"9999-0000", "1234-5678"});
        // A serial that matches no house archives nothing and shows a large message.
        QVERIFY(!f.maintenance.archiveOne());
        QCOMPARE(f.dialogs.requests().last().text, QString("Eingabe stimmt nicht mit Seriennummer überein"));
        QCOMPARE(f.dialogs.requests().last().kind, DialogRequest::Kind::LargeMessage);
        // The queued "Ja" confirms the second, matching attempt.
        f.dialogs.answer(mrYes);
        QVERIFY(f.maintenance.archiveOne());
        QCOMPARE(f.dialogs.requests().last().text, QString("Erfolgreich Archiviert"));
        // Both series belong to serial 1234-5678, so archiv_zaehler sums to 2 after one archive
        // run.
        QSqlQuery q = runSql(f.dm.con(), {"SELECT sum(archiv_zaehler) FROM testseries"});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    void debugWipeRestartsTheCounters()
    {
        Fixture f;
        // android_metadata is not one of the program's tables; the wipe must leave it untouched.
        runSql(f.dm.con(), {"CREATE TABLE android_metadata (locale TEXT)"});
        runSql(f.dm.con(), {"INSERT INTO android_metadata VALUES ('de_DE')"});
        f.maintenance.wipeAll();
        for (const char* table : {"testseries", "measurements", "houseslist", "flocks", "statistic"})
            QCOMPARE(count(f.dm.con(), table), 0);
        QCOMPARE(count(f.dm.con(), "android_metadata"), 1);
        SeriesFixture fx(f.home.filePath("korva.db"));
        // An _id of 1 shows the wipe also reset the key counters, which would otherwise continue
        // after the earlier series.
        QCOMPARE(fx.add({}), 1); // the next series gets _id 1
    }

    void backupAsksFirst()
    {
        Fixture f;
        // "Nein" returns false before any copy is made, so korva_kopie.db must not exist yet.
        f.dialogs.answerFor("backup", mrNo);
        QVERIFY(!f.maintenance.backup());
        QVERIFY(!QFile::exists(f.home.filePath("korva_kopie.db")));
        f.dialogs.answerFor("backup", mrYes);
        QVERIFY(f.maintenance.backup());
        QVERIFY(QFile::exists(f.home.filePath("korva_kopie.db")));
        QCOMPARE(f.dialogs.requestsWithId("backup")[0].text,
                 QString("Wollen Sie ein Backup Ihrer Daten erstellen?"));
    }
};

// Supplies a main with a QCoreApplication, which is all a database test needs; the moc include is
// required because the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"
