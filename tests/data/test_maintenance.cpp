#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/KorvaError.h"
#include "data/SeriesMaintenance.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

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
        Fixture() : dm(home.home())
        {
            SeriesFixture fx(home.filePath("korva.db"));
            first = fx.add({.number = 12, .weighings = {{1000}, {1100}}});
            second = fx.add({.number = 13, .weighings = {{1200}, {1300}}});
            runSql(dm.con(), {"INSERT INTO houseslist (number, dev_sn) VALUES (1, '1234-5678')"});
            runSql(dm.con(), {"INSERT INTO flocks (number, description) VALUES (1, 'A')"});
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
    void deletingOneSeriesAsksTwice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("question");
        QTest::newRow("German") << 1 << "Sind Sie Sich sicher, dass Sie die Messreihe Nr. 12 löschen wollen?";
        QTest::newRow("English") << 2 << "Sind Sie Sich sicher, dass Sie die Messreihe Nr. 12 ?";
    }
    void deletingOneSeriesAsksTwice()
    {
        QFETCH(int, language);
        Fixture f;
        f.dialogs.answerFor("deleteSeries", mrYes);
        f.dialogs.answerFor("deleteSeriesSure", mrYes);
        QVERIFY(f.maintenance.deleteSeries(f.first, 12, language));
        const auto first = f.dialogs.requestsWithId("deleteSeries");
        QCOMPARE(first.size(), 1);
        QCOMPARE(first[0].type, MsgType::Warning);
        QCOMPARE(first[0].buttonCaptions(), QStringList({"Ja", "Nein", "Ja Alle"}));
        QTEST(f.dialogs.requestsWithId("deleteSeriesSure")[0].text, "question");
        QCOMPARE(count(f.dm.con(), "testseries"), 1);
        QCOMPARE(count(f.dm.con(), "measurements"), 2);
        QVERIFY(f.dm.TestseriesExists(13, "1234-5678"));
    }

    void answersOtherThanYesDeleteNothing()
    {
        Fixture f;
        f.dialogs.answerFor("deleteSeries", mrYes);
        f.dialogs.answerFor("deleteSeriesSure", mrNo);
        QVERIFY(!f.maintenance.deleteSeries(f.first, 12, 1));
        f.dialogs.answerFor("deleteSeries", mrNo);
        QVERIFY(!f.maintenance.deleteSeries(f.first, 12, 1));
        QVERIFY(!f.maintenance.deleteSeries(0, 0, 1)); // nothing selected: not even a question
        QCOMPARE(f.dialogs.requestsWithId("deleteSeries").size(), 2);
        f.dialogs.answerFor("deleteWeighing", mrYes);
        f.dialogs.answerFor("deleteWeighingSure", mrNo);
        QVERIFY(!f.maintenance.deleteWeighing(f.first, 1));
        QCOMPARE(count(f.dm.con(), "measurements"), 4);
    }

    void deletingAllKeepsHousesFlocksAndDays()
    {
        Fixture f;
        f.dialogs.answerFor("deleteSeries", mrAll);
        f.dialogs.answerFor("deleteAllSure", mrYes);
        QVERIFY(f.maintenance.deleteSeries(f.first, 12, 2));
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
        QSqlQuery q = runSql(f.dm.con(), {"SELECT _id FROM measurements WHERE value = 1100"});
        QVERIFY(q.next());
        QVERIFY(f.maintenance.deleteWeighing(f.first, q.value(0).toInt()));
        QCOMPARE(f.dialogs.requestsWithId("deleteWeighing")[0].buttonCaptions(), QStringList({"Ja", "Nein", "Abbrechen"}));
        QCOMPARE(count(f.dm.con(), "measurements"), 3);
    }

    void aFailedSeriesDeletionLeavesTheWeighings()
    {
        Fixture f;
        runSql(f.dm.con(), {"CREATE TRIGGER keep BEFORE DELETE ON testseries BEGIN SELECT RAISE(ABORT, 'locked'); END"});
        QVERIFY_THROWS_EXCEPTION(KorvaError, f.maintenance.DeleteRow(f.first));
        QCOMPARE(count(f.dm.con(), "measurements"), 4);
        QCOMPARE(count(f.dm.con(), "testseries"), 2);
    }

    void archivingBySerialNumber()
    {
        Fixture f;
        f.dialogs.answerTextsFor("archiveSerial", {"9999-0000", "1234-5678"});
        QVERIFY(!f.maintenance.archiveOne());
        QCOMPARE(f.dialogs.requests().last().text, QString("Eingabe stimmt nicht mit Seriennummer überein"));
        QCOMPARE(f.dialogs.requests().last().kind, DialogRequest::Kind::LargeMessage);
        f.dialogs.answer(mrYes);
        QVERIFY(f.maintenance.archiveOne());
        QCOMPARE(f.dialogs.requests().last().text, QString("Erfolgreich Archiviert"));
        QSqlQuery q = runSql(f.dm.con(), {"SELECT sum(archiv_zaehler) FROM testseries"});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
    }

    void debugWipeRestartsTheCounters()
    {
        Fixture f;
        runSql(f.dm.con(), {"CREATE TABLE android_metadata (locale TEXT)"});
        runSql(f.dm.con(), {"INSERT INTO android_metadata VALUES ('de_DE')"});
        f.maintenance.wipeAll();
        for (const char* table : {"testseries", "measurements", "houseslist", "flocks", "statistic"})
            QCOMPARE(count(f.dm.con(), table), 0);
        QCOMPARE(count(f.dm.con(), "android_metadata"), 1);
        SeriesFixture fx(f.home.filePath("korva.db"));
        QCOMPARE(fx.add({}), 1); // the next series gets _id 1
    }

    void backupAsksFirst()
    {
        Fixture f;
        f.dialogs.answerFor("backup", mrNo);
        QVERIFY(!f.maintenance.backup());
        QVERIFY(!QFile::exists(f.home.filePath("korva_kopie.db")));
        f.dialogs.answerFor("backup", mrYes);
        QVERIFY(f.maintenance.backup());
        QVERIFY(QFile::exists(f.home.filePath("korva_kopie.db")));
        QCOMPARE(f.dialogs.requestsWithId("backup")[0].text, QString("Wollen Sie ein Backup Ihrer Daten erstellen?"));
    }
};

QTEST_GUILESS_MAIN(TestMaintenance)
#include "test_maintenance.moc"
