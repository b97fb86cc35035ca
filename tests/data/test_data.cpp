/*
 * Tests Tdm, which opens the database named by a program home's settings, using homes made by
 * TempProgramHome. A connection either succeeds with the schema at DatabaseSchema::CurrentVersion,
 * upgrading an older file after keeping a backup copy, or it fails. On failure there is one error
 * dialog, collected here by DialogResponder, the file is left untouched, and later queries throw
 * KorvaError. Further tests cover adding shipped texts to a language file, storing a series with
 * its weighings in one step, the lookups that decide what a read-out fetches, the grid models and
 * their filters, archive and send flags, and the backup copy. Where a test opens its own named
 * SQLite connection, it closes it and drops every handle before QSqlDatabase::removeDatabase.
 */
#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/KorvaError.h"
#include "data/DatabaseSchema.h"
#include "data/HomeSeeder.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

class TestData : public QObject
{
    Q_OBJECT

private:
    // Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
    // empty one read alike.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Returns the value in the first column of the first row, or a null QVariant when the query
    // returns no row.
    static QVariant scalar(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q = runSql(db, {sql});
        return q.next() ? q.value(0) : QVariant();
    }

private Q_SLOTS:
    void freshHomeCarriesTheWholeSchema()
    {
        TempProgramHome home;
        // Named from the home, so that a copy of the home is a home of its own.
        QCOMPARE(home.settings().file().readString("DB", "path"), QString("korva.db"));
        // databasePath turns the relative key into the file inside the home.
        QCOMPARE(home.settings().databasePath(), home.filePath("korva.db"));
        QVERIFY(QFile::exists(home.filePath("Translator.sqlite")));
        DialogResponder dialogs;
        Tdm dm(home.home());
        QVERIFY(dm.connected());
        // A fresh home connects without showing any dialog.
        QVERIFY(dialogs.requests().isEmpty());
        QCOMPARE(dm.GetDatabaseVersion(), DatabaseSchema::CurrentVersion);
        const QStringList tables = dm.con().tables();
        for (const char* table : {"testseries", "measurements", "houseslist", "flocks", "statistic", "farms"})
            QVERIFY2(tables.contains(table), table);
        // The column is checked under the spelling the schema uses.
        QVERIFY(dm.con().record("statistic").contains("houeses_id"));

        // A series as the read-out stores it starts unsent and unarchived; a weighing without mt is
        // one bird.
        const quint32 id = dm.storeSeries(7, 3, QDateTime(QDate(2026, 1, 5), QTime(8, 0, 1)), "1111-2222",
                                          1767600001, -5, {});
        // The -5 passed is read back below as the series' timezone, and the returned id becomes
        // the weighing's testseries_id.
        QVERIFY(id > 0);
        runSql(dm.con(), {"INSERT INTO measurements (testseries_id, value) VALUES (:t, 1200)"}, {{":t", id}});
        QSqlQuery row =
            runSql(dm.con(), {"SELECT send, archiv_zaehler, timezone, date, houses_id FROM testseries"});
        QVERIFY(row.next());
        QCOMPARE(row.value("send").toInt(), 0);
        QCOMPARE(row.value("archiv_zaehler").toInt(), 0);
        QCOMPARE(row.value("timezone").toInt(), -5);
        QCOMPARE(row.value("date").toString(), QString("2026-01-05 08:00:01"));
        // The weighing inserted without mt reads back with mt 1.
        QCOMPARE(scalar(dm.con(), "SELECT mt FROM measurements").toInt(), 1);
    }

    void anOlderLanguageFileGetsTheNewTextsAndKeepsItsOwn()
    {
        TempProgramHome home;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old-language");
            db.setDatabaseName(home.filePath("Translator.sqlite"));
            QVERIFY(db.open());
            // These three steps make the file look older: one text missing, one text edited, and
            // one language table missing.
            runSql(db, {"DELETE FROM English WHERE Bezeichnung = 'Druckdatum'"});
            runSql(db, {"UPDATE English SET Translation = 'Read the scale now' WHERE Bezeichnung = "
                        "'Waageeinlesen'"});
            runSql(db, {"DROP TABLE \"Spanish - Español\""});
            db.close();
        }
        // Removed only after the block, once db is gone, since removing a connection that is still
        // held leaves it in use.
        QSqlDatabase::removeDatabase("old-language");

        addShippedTexts(home.home());
        TTranslator translator(home.filePath("Translator.sqlite"));
        translator.SprachenLaden();
        // The dropped language table is back, making five languages again.
        QCOMPARE(translator.languages().size(), 5);
        // The texts compared below are those of the English table changed above.
        translator.setSelectedIndex(2);
        translator.Laden();
        // The deleted text is restored from the shipped texts.
        QCOMPARE(translator.Uebersetzen("Druckdatum"), QString("Print date"));
        QCOMPARE(translator.Uebersetzen("Waage einlesen"), QString("Read the scale now")); // edited, kept

        QTemporaryDir none;
        // A home without a language file must not get one created.
        addShippedTexts(ProgramHome(none.path())); // no language file: stays without one
        QVERIFY(!QFile::exists(none.filePath("Translator.sqlite")));
    }

    void brokenDatabaseIsReportedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("content");
        // Rows: a path to no file, an empty path key, and a 4096-byte file that is not SQLite.
        QTest::newRow("missing file") << "nothere.db" << QByteArray();
        QTest::newRow("no path key") << "" << QByteArray();
        QTest::newRow("not a database") << "junk.db" << QByteArray(4096, 'x');
    }
    void brokenDatabaseIsReportedAndTheProgramGoesOn()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        TempProgramHome home;
        // An empty path is written as an empty value, which is the "no path key" case.
        const QString file = path.isEmpty() ? QString() : home.filePath(path);
        if (!content.isEmpty()) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        home.settings().file().writeString("DB", "path", file);

        DialogResponder dialogs;
        Tdm dm(home.home());
        QVERIFY(!dm.connected());
        // Exactly one dialog appears; it is an error, and its text is the one connectError keeps.
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].type, MsgType::Error);
        QCOMPARE(dialogs.requests()[0].text, dm.connectError());
        QVERIFY(!dm.connectError().isEmpty());
        // SQLite creates a file when opening a missing path, so the test checks that no such file
        // appeared.
        if (!path.isEmpty() && content.isEmpty())
            QVERIFY2(!QFile::exists(file), "a missing database must not be created empty");
        // Later queries fail with their own error instead of crashing.
        QVERIFY_THROWS_EXCEPTION(KorvaError, dm.Showtestseries());
        // Both calls must throw after a failed connection instead of crashing.
        QVERIFY_THROWS_EXCEPTION(KorvaError, dm.serialNumbers());
    }

    // A file the program does not understand is refused before anything touches it: no upgrade, no
    // backup copy, not a byte changed, and the message names the file.
    void fileItDoesNotUnderstandIsLeftAsItIs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("message"); // parts the message holds besides the file's path
        // For current version N, the message must name schema version N+1 and say the program
        // reads files up to N.
        QTest::newRow("newer schema version")
            << "newer"
            << QStringList{QString("schema version %1").arg(DatabaseSchema::CurrentVersion + 1),
                           QString("up to %1").arg(DatabaseSchema::CurrentVersion)};
        QTest::newRow("another program's SQLite file")
            << "foreign"
            << QStringList{"not a database of this program", "the tables testseries and measurements"};
        // The foreign rows drop the testseries and measurements tables from a copy of a fresh
        // database, one with user_version 0 and one with 3.
        QTest::newRow("another program's file at version 3")
            << "foreign v3" << QStringList{"not a database of this program"};
        QTest::newRow("a text file") << "text" << QStringList{"not a database of this program"};
    }
    void fileItDoesNotUnderstandIsLeftAsItIs()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, message);
        TempProgramHome home;
        const QString file = home.filePath("data/korva.db");
        QVERIFY(QDir().mkpath(home.filePath("data")));
        // 200 lines of text make a file that is not SQLite at all.
        if (kind == "text") {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            for (int i = 0; i < 200; ++i)
                text.write("Stall 3; 2026-05-01; 1830 g\n");
        } else {
            // The other kinds start from a copy of the home's fresh database.
            QVERIFY(QFile::copy(home.filePath("korva.db"), file));
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "prepare");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            if (kind == "newer") {
                runSql(db, {QString("PRAGMA user_version = %1").arg(DatabaseSchema::CurrentVersion + 1)});
            } else {
                for (const char* table : {"measurements", "testseries"})
                    runSql(db, {QString("DROP TABLE %1").arg(table)});
                runSql(db, {QString("PRAGMA user_version = %1").arg(kind == "foreign" ? 0 : 3)});
            }
            db.close();
            // The handle is dropped before the connection is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase("prepare");
        }
        home.settings().file().writeString("DB", "path", file);
        // The bytes and the folder listing are taken before connecting, so any upgrade, backup or
        // change would show as a difference.
        const QByteArray before = contents(file);
        const QStringList filesBefore = QDir(home.filePath("data")).entryList(QDir::Files);

        DialogResponder dialogs;
        {
            Tdm dm(home.home());
            QVERIFY(!dm.connected());
            QCOMPARE(dialogs.texts().size(), 1);
            const QString text = dialogs.texts()[0];
            // The message must start with the file's path and contain each expected part.
            QVERIFY2(text.startsWith(file), qPrintable(text));
            for (const QString& part : message)
                QVERIFY2(text.contains(part), qPrintable(text));
            QVERIFY_THROWS_EXCEPTION(KorvaError, dm.Showtestseries());
        }
        // No backup copy or other file may appear beside the database.
        QCOMPARE(QDir(home.filePath("data")).entryList(QDir::Files), filesBefore);
        QVERIFY(contents(file) == before);
    }

    // An empty file (touch korva.db) is a new database, as a missing one is when a home is seeded.
    void emptyFileBecomesAFreshDatabase()
    {
        TempProgramHome home;
        // A zero-byte file, as touch leaves it.
        const QString file = home.filePath("empty.db");
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        home.settings().file().writeString("DB", "path", file);

        DialogResponder dialogs;
        Tdm dm(home.home());
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        QVERIFY(dm.connected());
        QCOMPARE(dm.GetDatabaseVersion(), DatabaseSchema::CurrentVersion);
        // No table of the schema is missing.
        QCOMPARE(DatabaseSchema::missingTables(dm.con()), QStringList());
        QVERIFY(dm.storeSeries(1, 2, QDateTime(QDate(2026, 5, 1), QTime(6, 0)), "1111-2222", 0, 0,
                               {{1830, QDateTime(QDate(2026, 5, 1), QTime(6, 1)), 1, 1}}) > 0);
        // A new database needs no upgrade, so no backup file is written in the home.
        QCOMPARE(QDir(home.path()).entryList({"*backup*"}, QDir::Files), QStringList());
    }

    void lookupsDecideWhichSeriesToFetch()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        SeriesFixture fx(home.filePath("korva.db"));

        // "0000-0001" has no series, so each lookup takes its unknown-scale path.
        const QDateTime unknown = dm.get_datum("0000-0001");
        QVERIFY(dm.WaageNeu);
        // The date for an unknown scale must lie far in the past, and WaageNeu must be set after
        // the lookup.
        QVERIFY(unknown.date().year() < QDate::currentDate().year() - 218);
        // For an unknown scale, get_UNIXT gives 1 and get_last_id gives 0.
        QCOMPARE(dm.get_UNIXT("0000-0001"), 1);
        QVERIFY(dm.WaageNeu);
        QCOMPARE(dm.get_last_id("0000-0001"), 0);

        // Highest series number wins, not the newest row.
        fx.add({.sn = "1234-5678", .number = 12, .date = QDateTime(QDate(2026, 1, 1), QTime(7, 0))});
        // Series 5 is added later and carries the newer date, but series 12 has the higher number.
        fx.add({.sn = "1234-5678", .number = 5, .date = QDateTime(QDate(2026, 2, 1), QTime(7, 0))});
        QCOMPARE(dm.get_last_id("1234-5678"), 12);
        // The date returned is that of series 12, the highest number, and the scale now counts as
        // known.
        QCOMPARE(dm.get_datum("1234-5678"), QDateTime(QDate(2026, 1, 1), QTime(7, 0)));
        QVERIFY(!dm.WaageNeu);
        QCOMPARE(dm.get_UNIXT("1234-5678"), QDateTime(QDate(2026, 1, 1), QTime(7, 0)).toSecsSinceEpoch());
        // TestseriesExists matches on both the series number and the serial.
        QVERIFY(dm.TestseriesExists(5, "1234-5678"));
        QVERIFY(!dm.TestseriesExists(5, "1234-5679"));

        // A known scale whose last series carries no UTC time.
        runSql(dm.con(), {"UPDATE testseries SET UTC = NULL WHERE testseries_id = 12"});
        // With no UTC time on the last series, get_UNIXT gives 0, unlike the 1 for an unknown
        // scale, and the scale stays known.
        QCOMPARE(dm.get_UNIXT("1234-5678"), 0);
        QVERIFY(!dm.WaageNeu);
    }

    void aSeriesIsStoredWholeOrNotAtAll()
    {
        TempProgramHome home;
        DialogResponder dialogs;
        Tdm dm(home.home());
        const QDateTime start(QDate(2026, 2, 1), QTime(6, 0));
        // Each MeasureRow holds value, timestamp, number and mt, as the check below shows: the
        // weighing with number 2 reads mt 2.
        const QList<Tdm::MeasureRow> weighings{{1000, start, 1, 1}, {2600, start.addSecs(20), 2, 2}};
        QVERIFY(dm.storeSeries(5, 2, start, "1234-0000", 1769925600, 1, weighings) > 0);
        QCOMPARE(scalar(dm.con(), "SELECT count(*) FROM measurements").toInt(), 2);
        QCOMPARE(scalar(dm.con(), "SELECT mt FROM measurements WHERE number = 2").toInt(), 2);

        // A weighing the database refuses half-way leaves neither the series nor its first weighings.
        runSql(dm.con(), {"CREATE TRIGGER refuse BEFORE INSERT ON measurements WHEN NEW.value = 9999 "
                          "BEGIN SELECT RAISE(ABORT, 'disk full'); END"});
        // The trigger refuses the second row, with value 9999, after the series and the first
        // weighing have already gone in.
        const QList<Tdm::MeasureRow> broken{{1000, start, 1, 1}, {9999, start, 2, 1}, {1100, start, 3, 1}};
        // The failure returns 0 and shows one dialog holding the database's message.
        QCOMPARE(dm.storeSeries(6, 2, start, "1234-0000", 1769925700, 1, broken), 0u);
        QCOMPARE(dialogs.requests().size(), 1);
        QVERIFY(dialogs.requests()[0].text.contains("disk full"));
        // The counts stay at 1 and 2, so the new series and its first weighing were undone along
        // with the rest.
        QCOMPARE(scalar(dm.con(), "SELECT count(*) FROM testseries").toInt(), 1);
        QCOMPARE(scalar(dm.con(), "SELECT count(*) FROM measurements").toInt(), 2);
        QVERIFY(!dm.TestseriesExists(6, "1234-0000")); // so the next read-out fetches it again
    }

    void weighingsGridShowsOneBirdInTheDisplayUnit()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        SeriesFixture fx(home.filePath("korva.db"));
        // The first series has three weighings, of 2, 2 and 1 birds; the second, with number 2,
        // has none.
        const int id = fx.add({.weighings = {{2500, 2}, {2501, 2}, {1000, 1}}});
        const int empty = fx.add({.number = 2});

        dm.Measurements(id, 1.0, "g");
        QCOMPARE(dm.fd_measurements.rowCount(), 3);
        const int valueColumn = dm.fd_measurements.fieldIndex("value");
        // Each row shows the weight of one bird: 2500 over 2 birds reads 1250, and 2501 over 2
        // birds also reads 1250.
        QCOMPARE(dm.fd_measurements.value(0, "value").toInt(), 1250);
        QCOMPARE(dm.fd_measurements.value(1, "value").toInt(), 1250);
        // The displayed text of the single-bird row is 1000 for factor 1.0 and unit "g".
        QCOMPARE(dm.fd_measurements.data(dm.fd_measurements.index(2, valueColumn)).toString(),
                 QString("1000"));

        // With the C locale the decimal separator is '.', so the text checked below does not
        // depend on the machine's locale.
        QLocale::setDefault(QLocale::c());
        dm.Measurements(id, 0.00220462, "lbs");
        // 1000 times 0.00220462 is 2.20462, shown to three decimals as "2.205".
        QCOMPARE(dm.fd_measurements.data(dm.fd_measurements.index(2, valueColumn)).toString(),
                 QString("2.205"));

        dm.Measurements(empty, 0.00220462, "lbs");
        // A series without weighings leaves the grid empty, even right after one with rows.
        QCOMPARE(dm.fd_measurements.rowCount(), 0);
    }

    void filtersListAndOrderSeries()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        SeriesFixture fx(home.filePath("korva.db"));
        // The flock gets _id 1, which the update below assigns to both series of house 2.
        runSql(fx.db(), {"INSERT INTO flocks (number, description) VALUES (2, 'Herde A')"});
        fx.add(
            {.sn = "2222-0000", .house = 2, .number = 1, .date = QDateTime(QDate(2026, 1, 3), QTime(6, 0))});
        fx.add(
            {.sn = "1111-0000", .house = 1, .number = 1, .date = QDateTime(QDate(2026, 1, 5), QTime(6, 0))});
        fx.add(
            {.sn = "2222-0000", .house = 2, .number = 2, .date = QDateTime(QDate(2026, 1, 4), QTime(6, 0))});
        runSql(fx.db(), {"UPDATE testseries SET flocks_id = 1 WHERE houses_id = 2"});

        // Serial numbers and house numbers are each listed once, in ascending order.
        QCOMPARE(dm.serialNumbers(), QStringList({"1111-0000", "2222-0000"}));
        QCOMPARE(dm.houseNumbers(), QStringList({"1", "2"}));

        dm.Showtestseries();
        QCOMPARE(dm.fd_testseries.rowCount(), 3);
        // Series are listed newest first: 1111-0000 of 5 January leads, then series 2 of 2222-0000
        // from 4 January, which carries the flock's description.
        QCOMPARE(dm.fd_testseries.value(0, "dev_sn").toString(), QString("1111-0000")); // newest first
        QCOMPARE(dm.fd_testseries.value(1, "description").toString(), QString("Herde A"));

        dm.FilterBySerial("2222-0000");
        QCOMPARE(dm.fd_testseries.rowCount(), 2);
        // The serial view has no description column, so fieldIndex reports -1.
        QCOMPARE(dm.fd_testseries.fieldIndex("description"), -1); // no flock name in this view
        dm.FilterBySerial("");
        // With an empty serial the view shows every series, and 2222-0000 comes first.
        QCOMPARE(dm.fd_testseries.value(0, "dev_sn").toString(), QString("2222-0000")); // serial descending

        dm.FilterByHouse(2);
        QCOMPARE(dm.fd_testseries.rowCount(), 2);
        // The house view also lists the newest date first and carries the flock's description;
        // house -1 shows every house.
        QCOMPARE(dm.fd_testseries.value(0, "date(t.date)").toString(), QString("2026-01-04"));
        QCOMPARE(dm.fd_testseries.value(0, "description").toString(), QString("Herde A"));
        dm.FilterByHouse(-1);
        QCOMPARE(dm.fd_testseries.rowCount(), 3);
    }

    void archiveCountersAndUpdates()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        SeriesFixture fx(home.filePath("korva.db"));
        const int a = fx.add({.sn = "1111-0000"});
        fx.add({.sn = "2222-0000"});
        const int unset = fx.add({.sn = "2222-0000", .number = 2});
        // A NULL counter shows what the archive calls do to a series that was never counted.
        runSql(fx.db(), {"UPDATE testseries SET archiv_zaehler = NULL WHERE _id = :id"}, {{":id", unset}});

        dm.Archivieren("2222-0000");
        dm.AllesArchiviern();
        QSqlQuery q = runSql(dm.con(), {"SELECT _id, archiv_zaehler FROM testseries ORDER BY _id"});
        QList<QVariant> counters;
        while (q.next())
            counters << q.value(1);
        // Expected counters: 1111-0000 at 1; the first 2222-0000 series, archived on its own and
        // then with all, at 2; and the NULL counter still NULL.
        QCOMPARE(counters.value(0).toInt(), 1);
        QCOMPARE(counters.value(1).toInt(), 2);
        QVERIFY(counters.value(2).isNull());

        dm.SendCheck(a);
        // Only series a is marked as sent.
        QCOMPARE(scalar(dm.con(), "SELECT sum(send) FROM testseries").toInt(), 1);
        runSql(dm.con(), {"INSERT INTO flocks (number, description) VALUES (1, 'X')"});
        // Sets check_out on the flock just inserted, which reads back as "2026-04-01".
        dm.UpdateCheckOut(1, QDate(2026, 4, 1));
        QCOMPARE(scalar(dm.con(), "SELECT check_out FROM flocks").toString(), QString("2026-04-01"));
    }

    void olderFileIsUpgradedWithoutLoss_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("withMt");
        // Rows cover versions 0 to 2, with a measurements table that already holds an mt column or
        // not.
        QTest::newRow("version 0") << 0 << false;
        QTest::newRow("version 0 that has mt already") << 0 << true;
        QTest::newRow("version 1") << 1 << false;
        QTest::newRow("version 2") << 2 << true;
    }
    void olderFileIsUpgradedWithoutLoss()
    {
        QFETCH(int, version);
        QFETCH(bool, withMt);
        TempProgramHome home;
        const QString file = home.filePath("old.db");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            // The old file holds only the base tables, one series and one weighing of 1830, and
            // gets the row's user_version.
            runSql(db,
                   {"CREATE TABLE testseries (_id INTEGER PRIMARY KEY AUTOINCREMENT, testseries_id INTEGER, "
                    "houses_id INTEGER, date TEXT, dev_sn TEXT, UTC INTEGER, timezone INTEGER, flocks_id "
                    "INTEGER, farms_id INTEGER, archiv_zaehler INTEGER DEFAULT 0, send INTEGER DEFAULT 0, "
                    "comment TEXT, index_id INTEGER)"});
            runSql(db,
                   {QString("CREATE TABLE measurements (_id INTEGER PRIMARY KEY AUTOINCREMENT, testseries_id "
                            "INTEGER, value INTEGER, timestamp TEXT, number INTEGER%1)")
                        .arg(withMt ? ", mt INTEGER DEFAULT 1" : "")});
            runSql(db, {"CREATE TABLE farms (number INTEGER, description TEXT)"});
            runSql(db, {"CREATE TABLE flocks (_id INTEGER PRIMARY KEY AUTOINCREMENT, number INTEGER, "
                        "description TEXT)"});
            runSql(db, {"INSERT INTO testseries (testseries_id, houses_id, date, dev_sn) VALUES (4, 1, "
                        "'2019-05-01 07:00:00', 'AAAA-BBBB')"});
            runSql(db, {"INSERT INTO measurements (testseries_id, value, timestamp, number) VALUES (1, 1830, "
                        "'2019-05-01 07:01:00', 1)"});
            runSql(db, {QString("PRAGMA user_version = %1").arg(version)});
            db.close();
        }
        QSqlDatabase::removeDatabase("old");
        home.settings().file().writeString("DB", "path", file);

        DialogResponder dialogs;
        Tdm dm(home.home());
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        QCOMPARE(dm.GetDatabaseVersion(), DatabaseSchema::CurrentVersion);
        // A copy is kept beside the file, named from its base name and old version, e.g.
        // old-v2-backup.db for version 2.
        QVERIFY(QFile::exists(home.filePath(QString("old-v%1-backup.db").arg(version))));
        QSqlQuery q = runSql(dm.con(), {"SELECT value, mt FROM measurements"});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1830);
        // The weighing keeps its value and reads mt 1, whether or not the column existed before.
        QCOMPARE(q.value(1).toInt(), 1);
        dm.Measurements(1, 1.0, "g");
        QCOMPARE(dm.fd_measurements.value(0, "value").toInt(), 1830);

        // The tables added by later versions read exactly as those of a fresh home.
        TempProgramHome freshHome;
        Tdm fresh(freshHome.home());
        const auto tableSql = [](const QSqlDatabase& db) {
            QStringList sql;
            QSqlQuery t = runSql(db, {"SELECT sql FROM sqlite_master WHERE name IN ('growth_curves', "
                                      "'growth_curve_points', 'flock_targets', 'statistic', "
                                      "'statistic_distribution', 'statistic_distribution_follows', "
                                      "'flock_records', 'flock_records_day') ORDER BY name"});
            while (t.next())
                sql << t.value(0).toString().simplified();
            return sql;
        };
        // All eight tables added by later versions exist, with the same definitions a fresh home
        // creates.
        QCOMPARE(tableSql(dm.con()).size(), 8);
        QCOMPARE(tableSql(dm.con()), tableSql(fresh.con()));
        const auto placedColumn = [](const QSqlDatabase& db) {
            QSqlQuery c = runSql(db, {"SELECT type FROM pragma_table_info('flocks') WHERE name = 'placed'"});
            return c.next() ? c.value(0).toString() : QString("missing");
        };
        // The placed column added to flocks has the same type as in a fresh home.
        QCOMPARE(placedColumn(dm.con()), QString("INTEGER"));
        QCOMPARE(placedColumn(dm.con()), placedColumn(fresh.con()));
    }

    // A version 3 file keeps one flock per house and daily rows by house: each row goes to its
    // house's flock, rows of a house without a flock to none, and the table reads as a fresh one.
    void versionThreeDailyRowsJoinTheirHousesFlock()
    {
        TempProgramHome home;
        {
            // A first connection builds a current database in the home; the next block strips it
            // back to the version 3 shape.
            DialogResponder quiet;
            Tdm fresh(home.home());
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "v3");
            db.setDatabaseName(home.filePath("korva.db"));
            QVERIFY(db.open());
            // The index goes first, since SQLite refuses to drop a column that an index still
            // uses.
            runSql(db, {"DROP INDEX IF EXISTS statistic_flock"});
            runSql(db, {"ALTER TABLE statistic DROP COLUMN flocks_id"});
            runSql(db, {"INSERT INTO flocks (number, description, check_in) VALUES (1, 'A', '2026-01-10')"});
            // There are two daily rows for house 1 and one for house 2; the only flock has number
            // 1.
            runSql(
                db,
                {"INSERT INTO statistic (date, houeses_id, savg, scount) VALUES ('2026-01-10', 1, 45.5, 2), "
                 "('2026-01-11', 1, 50, 2), ('2026-01-11', 2, 70, 1)"});
            runSql(db, {"PRAGMA user_version = 3"});
            db.close();
        }
        QSqlDatabase::removeDatabase("v3");

        DialogResponder dialogs;
        Tdm dm(home.home());
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        QCOMPARE(dm.GetDatabaseVersion(), DatabaseSchema::CurrentVersion);
        QVERIFY(QFile::exists(home.filePath("korva-v3-backup.db")));
        // The rows of house 1 join flock 1, the row of house 2 gets no flock, and values such as
        // savg 45.5 are kept.
        QCOMPARE(scalar(dm.con(), "SELECT count(*) FROM statistic WHERE flocks_id = 1").toInt(), 2);
        QCOMPARE(scalar(dm.con(), "SELECT count(*) FROM statistic WHERE flocks_id IS NULL").toInt(), 1);
        QCOMPARE(scalar(dm.con(), "SELECT savg FROM statistic WHERE date = '2026-01-10'").toDouble(), 45.5);

        TempProgramHome freshHome;
        Tdm fresh(freshHome.home());
        const auto columns = [](const QSqlDatabase& db) {
            QStringList list;
            QSqlQuery q = runSql(db, {"PRAGMA table_info(statistic)"});
            // Each column is written as name, type and default joined by blanks, so a column
            // without a default ends in a blank, as in "flocks_id INTEGER ".
            while (q.next())
                list << QStringList{q.value("name").toString(), q.value("type").toString(),
                                    q.value("dflt_value").toString()}
                            .join(' ');
            return list;
        };
        QVERIFY(columns(dm.con()).contains("flocks_id INTEGER "));
        // The upgraded table matches a fresh one column by column, defaults included.
        QCOMPARE(columns(dm.con()), columns(fresh.con()));
    }

    void upgradeStopsWhenAStepIsMissing()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        try {
            // No upgrade step leads past the current version, so this call must throw the message
            // naming the missing step from N to N+1.
            dm.UpgradeDatabase(DatabaseSchema::CurrentVersion + 1);
            QFAIL("no step leads beyond the current version");
        } catch (const KorvaError& e) {
            QCOMPARE(e.message(), QString("Upgrade-Script v%1 -> v%2 is missing!")
                                      .arg(DatabaseSchema::CurrentVersion)
                                      .arg(DatabaseSchema::CurrentVersion + 1));
        }
    }

    void backupOverwritesTheOldCopy()
    {
        TempProgramHome home;
        const QString copy = home.filePath("korva_kopie.db");
        {
            // A stale file at the copy's name shows that the backup replaces it rather than
            // keeping it.
            QFile stale(copy);
            QVERIFY(stale.open(QIODevice::WriteOnly));
            stale.write("stale");
        }
        Tdm dm(home.home());
        SeriesFixture fx(home.filePath("korva.db"));
        fx.add({.weighings = {{1000}, {1100}}});
        // BackupDB is given the database's own name, and the copy is expected at korva_kopie.db in
        // the home.
        dm.BackupDB(dm.DatabaseName());

        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "copy");
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        // The copy opens as SQLite and holds both weighings, so the stale bytes were replaced.
        QCOMPARE(scalar(db, "SELECT count(*) FROM measurements").toInt(), 2);
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("copy");
    }
};

QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
