/*
 * Drives the command-line program in-process against a throwaway home directory and checks houses,
 * flocks, daily records, figures, charts and series moves through their exit status, stdout,
 * stderr and JSON. Each test builds a fresh FlockFixture, seeds weighing series or days directly,
 * then runs commands through cli(), which points every run at that fixture's home. Later runs read
 * back what earlier ones stored, so the order of calls inside a test matters. In these tests, exit
 * status 1 means a refused change or an unknown house or flock, and 2 means arguments that do not
 * parse or are missing.
 */
#include "CliRun.h"
#include "FlockFixture.h"
#include "cli/CliApp.h"
#include "core/AppFonts.h"
#include "data/SqlRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = CliRun;

// Runs one command against the fixture's home, so every invocation in a test sees the same
// database. Prepending the path first and then "--home" yields the order "--home <path> ..." ahead
// of the caller's arguments.
Run cli(const FlockFixture& f, QStringList arguments)
{
    arguments.prepend(f.home.path());
    arguments.prepend("--home");
    return runCliInProcess(arguments);
}

// Check-in of flock "Herbst" into house 3 used as a base by many tests. Tests edit it by index: 2
// is the house number, 4 the name, 10 the hatch date and 12 the check-in date. The last element
// "--json" is dropped where text output is wanted.
const QStringList checkin3{"flock",  "checkin", "3",       "--name",     "Herbst",    "--origin",   "Nord",
                           "--race", "Pute",    "--hatch", "2026-03-01", "--checkin", "2026-03-02", "--json"};

} // namespace

class TestFlocksCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests. It fixes the default locale to C so printed numbers such as
    // "1500.00" use a decimal point whatever the machine's locale, and installs the application
    // fonts before any chart is drawn.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    // Series already exist for house 3, but the house list stays empty until "--refresh". A second
    // refresh must not add the same house twice.
    void housesAreListedAndLearned()
    {
        FlockFixture f;
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000", "AAAA-0001");
        // Without --refresh the list is read as stored, so the seeded series alone add no house.
        QCOMPARE(cli(f, {"houses", "--json"}).json().array().size(), 0);
        const Run run = cli(f, {"houses", "--refresh", "--json"});
        QCOMPARE(run.status, 0);
        const QJsonArray list = run.json().array();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0]["number"].toInt(), 3);
        QCOMPARE(list[0]["dev_sn"].toString(), QString("AAAA-0001"));
        // A repeated refresh of an already learned house leaves one row, not two.
        QCOMPARE(cli(f, {"houses", "--refresh", "--json"}).json().array().size(), 1);
    }

    // Each row gives the arguments after "houses add", the expected exit status, and the start of
    // what the command must print. Success rows are checked on stdout, refused rows on stderr.
    void houseIsAddedBeforeItsFirstWeighing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // the start of what the command prints, stdout or stderr
        QTest::newRow("with a name") << QStringList{"7", "--name", "Neubau Süd"} << 0 << "house 7 added\n";
        QTest::newRow("without a name") << QStringList{"7"} << 0 << "house 7 added\n";
        QTest::newRow("listed already")
            << QStringList{"3", "--name", "Neubau"} << 0 << "house 3 is listed already; nothing changed\n";
        // Zero, negative and non-numeric house numbers are all refused with status 1 and the text
        // quoted back.
        QTest::newRow("house 0") << QStringList{"0"} << 1 << "\"0\" is no house number";
        QTest::newRow("negative") << QStringList{"-3"} << 1 << "\"-3\" is no house number";
        QTest::newRow("no number") << QStringList{"sieben"} << 1 << "\"sieben\" is no house number";
        // The escape character in the name is echoed as "\e" in the message, not written raw.
        QTest::newRow("name with an escape")
            << QStringList{"7", "--name", "Neu\x1b[2Jbau"} << 1
            << "--name \"Neu\\e[2Jbau\" holds a control character; a name takes none\n";
        QTest::newRow("name of spaces")
            << QStringList{"7", "--name", "  "} << 1 << "--name \"  \" is nothing but spaces\n";
    }
    // House 3 is learned by a refresh first, so the "listed already" row hits an existing house.
    // Every other row tries house 7.
    void houseIsAddedBeforeItsFirstWeighing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, said);
        FlockFixture f;
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000", "AAAA-0001");
        QCOMPARE(cli(f, {"houses", "--refresh", "--json"}).status, 0);
        const Run run = cli(f, QStringList{"houses", "add"} + arguments);
        QCOMPARE(run.status, status);
        // Success text goes to stdout and refusals to stderr. The message shown on failure joins
        // both streams.
        QVERIFY2((status == 0 ? run.out : run.err).startsWith(said), qPrintable(run.out + run.err));
        const QJsonArray houses = cli(f, {"houses", "--json"}).json().array();
        // Only the rows whose text ends in "added\n" store a house. "listed already" ends in
        // "nothing changed\n", so it expects one house.
        const bool added = said.endsWith("added\n");
        QCOMPARE(houses.size(), added ? 2 : 1);
        // The refreshed house 3 keeps its scale serial and gains no description, even when "add 3
        // --name" was given.
        QCOMPARE(houses[0]["dev_sn"].toString(), QString("AAAA-0001"));
        QCOMPARE(houses[0]["description"].toString(), QString());
        if (added) {
            QCOMPARE(houses[1]["number"].toInt(), 7);
            QCOMPARE(houses[1]["dev_sn"].toString(), QString(""));
            // For "without a name" the arguments hold one element, so value(2) returns an empty
            // string, matching the empty description.
            QCOMPARE(houses[1]["description"].toString(), arguments.value(2));
            // A listed house is known: its days are asked for without an error.
            QCOMPARE(cli(f, {"flock", "days", "7", "--json"}).json().array().size(), 0);
        }
    }

    // A check-in into a house nothing knows yet lists the house with it; a refused one stores
    // neither.
    void checkinAddsAnUnknownHouse()
    {
        // Nothing is seeded, so house 9 is known neither by series nor by the house list.
        FlockFixture f;
        QStringList into9 = checkin3;
        into9[2] = "9";
        QStringList refused = into9;
        // Index 10 is the hatch date. Moving it to 03-05, after the 03-02 check-in, makes the
        // check-in fail.
        refused[10] = "2026-03-05"; // hatched after the check-in
        const Run no = cli(f, refused);
        QCOMPARE(no.status, 1);
        QVERIFY2(no.err.startsWith("--hatch 2026-03-05"), qPrintable(no.err));
        // The refused check-in must leave both tables empty. Adding the two counts checks both at
        // once.
        QCOMPARE(f.count("SELECT count(*) FROM houseslist") + f.count("SELECT count(*) FROM flocks"), 0);

        const Run in = cli(f, into9);
        QCOMPARE(in.status, 0);
        QCOMPARE(in.json()["outcome"].toString(), QString("inserted"));
        QCOMPARE(in.json()["number"].toInt(), 9);
        // The JSON reply reports that the house was created along with the flock.
        QVERIFY(in.json()["houseAdded"].toBool());
        const QJsonArray houses = cli(f, {"houses", "--json"}).json().array();
        QCOMPARE(houses.size(), 1);
        QCOMPARE(houses[0]["number"].toInt(), 9);
        // A house added by a check-in has no scale, so its dev_sn is empty.
        QCOMPARE(houses[0]["dev_sn"].toString(), QString(""));

        // The house is known now: checking in again updates its flock and adds no second row.
        into9.removeLast(); // text output
        const Run again = cli(f, into9);
        QCOMPARE(again.status, 0);
        // The same house and check-in date update the flock stored first, so the text names the
        // _id from the first run.
        QCOMPARE(again.out,
                 QString("flock %1 of house 9 updated, 0 daily rows\n").arg(in.json()["_id"].toInt()));
        QCOMPARE(f.count("SELECT count(*) FROM houseslist"), 1);
    }

    // Two series on 03-02 at 06:00 and 16:00 fall on the check-in day. The series on 03-01 comes
    // before the 03-02 check-in and is left out, so the flock has one day.
    void checkinDaysListAndCheckout()
    {
        FlockFixture f;
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000 1100");
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(16, 0)), "1200 1300");
        f.addSeries(3, QDateTime(QDate(2026, 3, 1), QTime(6, 0)), "500"); // before the check-in

        const Run in = cli(f, checkin3);
        QCOMPARE(in.status, 0);
        QCOMPARE(in.json()["outcome"].toString(), QString("inserted"));
        // Only 03-02 counts: the 500 g series of 03-01 lies before the check-in.
        QCOMPARE(in.json()["days"].toInt(), 1);
        // Saving again updates the flock without asking.
        QStringList again = checkin3;
        // Index 4 is the name. The same house and check-in date again give "updated", not a second
        // flock.
        again[4] = "Winter";
        QCOMPARE(cli(f, again).json()["outcome"].toString(), QString("updated"));

        const QJsonArray days = cli(f, {"flock", "days", "3", "--json"}).json().array();
        QCOMPARE(days.size(), 1);
        const QJsonObject day = days[0].toObject();
        QCOMPARE(day["date"].toString(), QString("2026-03-02"));
        // The four weights 1000, 1100, 1200 and 1300 of both series make up the day. Their mean is
        // 1150.
        QCOMPARE(day["count"].toInt(), 4);
        QCOMPARE(day["avg"].toDouble(), 1150.0);
        // Deviations of ±50 and ±150 give squares summing to 50000. Dividing by n−1 = 3 and taking
        // the root gives about 129.1, and 129.1 / 1150 is 11.23 %.
        QCOMPARE(day["cv"].toDouble(), 11.23);
        // Two of the four weights, 1100 and 1200, lie within 1035–1265, which is ±10 % of 1150.
        // Two of four is 50 %.
        QCOMPARE(day["uniformity"].toDouble(), 50.0);
        QCOMPARE(day["sumUp"].toInt(), 1);

        const QJsonArray flocks = cli(f, {"flock", "list", "--json"}).json().array();
        QCOMPARE(flocks.size(), 1);
        QCOMPARE(flocks[0]["name"].toString(), QString("Winter"));
        // A flock not yet checked out carries a JSON null checkout, not an empty string.
        QVERIFY(flocks[0]["checkout"].isNull());
        const int id = flocks[0]["_id"].toInt();
        // The flock is addressed by its _id from the list, and the date is a bare positional
        // argument.
        QCOMPARE(cli(f, {"flock", "checkout", QString::number(id), "2026-04-20"}).status, 0);
        QCOMPARE(cli(f, {"flock", "list", "--json"}).json().array()[0].toObject()["checkout"].toString(),
                 QString("2026-04-20"));
    }

    // A flock of 2,000 birds: records merged day by day, read back as JSON and CSV, and its figures.
    void performanceThroughTheCommandLine()
    {
        // Two series of two 1500 g weights on 03-04 make that the last weighed day, the day the
        // KPIs are read for.
        FlockFixture f;
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000 1100");
        f.addSeries(3, QDateTime(QDate(2026, 3, 4), QTime(6, 0)), "1500 1500");
        const Run in = cli(f, checkin3 + QStringList{"--placed", "1000"});
        QCOMPARE(in.status, 0);
        QCOMPARE(in.json()["placed"].toInt(), 1000);
        const QString id = QString::number(in.json()["_id"].toInt());
        // "flock edit --placed" replaces the count given at check-in. Both the edit reply and the
        // list show the new value.
        QCOMPARE(cli(f, {"flock", "edit", id, "--placed", "2000", "--json"}).json()["placed"].toInt(), 2000);
        QCOMPARE(cli(f, {"flock", "list", "--json"}).json().array()[0].toObject()["placed"].toInt(), 2000);

        // Holds a comma and double quotes, so the CSV output further down must quote the field and
        // double the inner quotes.
        const QString note = "Lüftung, \"Tür\" offen";
        QCOMPARE(cli(f, {"flock", "record", id, "--date", "2026-03-03", "--dead", "5", "--feed", "100.5",
                         "--note", note})
                     .status,
                 0);
        // The second call replaces what it names and keeps the feed and the note.
        const Run again =
            cli(f, {"flock", "record", id, "--date", "2026-03-03", "--dead", "6", "--culled", "2"});
        // The second record on 03-03 replaces dead (5 → 6), adds culled and keeps feed and note.
        // That is checked in the records read back below.
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, QString("flock %1: 2026-03-03 recorded\n").arg(id));
        // The "--date=value" form is accepted as well as "--date value".
        QCOMPARE(cli(f, {"flock", "record", id, "--date=2026-03-02", "--water", "80"}).status, 0);

        const QJsonArray records = cli(f, {"flock", "records", id, "--json"}).json().array();
        // Two days were recorded, 03-02 and 03-03. They are returned in date order.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0]["date"].toString(), QString("2026-03-02"));
        QCOMPARE(records[0]["waterL"].toDouble(), 80.0);
        // Fields never given for a day are JSON null rather than 0.
        QVERIFY(records[0]["dead"].isNull());
        const QJsonObject day = records[1].toObject();
        // Every day object carries all eight keys, whether set or not. keys() returns them sorted.
        QCOMPARE(QStringList(day.keys()),
                 (QStringList{"culled", "date", "dead", "feedKg", "note", "removed", "removedKg", "waterL"}));
        QCOMPARE(day["dead"].toInt(), 6);
        QCOMPARE(day["culled"].toInt(), 2);
        QCOMPARE(day["feedKg"].toDouble(), 100.5);
        QCOMPARE(day["note"].toString(), note);
        QVERIFY(day["removed"].isNull());

        // Unset fields are empty between commas. The note with a comma and quotes is wrapped in
        // quotes with each inner quote doubled.
        const QString csv = "date,dead,culled,removed,removed_kg,feed_kg,water_l,note\n"
                            "2026-03-02,,,,,,80,\n"
                            "2026-03-03,6,2,,,100.5,,\"Lüftung, \"\"Tür\"\" offen\"\n";
        // "-" as the CSV target writes to stdout. A path, tried next, writes the same text to that
        // file.
        QCOMPARE(cli(f, {"flock", "records", id, "--csv", "-"}).out, csv);
        QTemporaryDir dir;
        const QString file = dir.filePath("records.csv");
        QCOMPARE(cli(f, {"flock", "records", id, "--csv", file}).status, 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), csv);

        // KPI day 2026-03-04, age 3: 1,992 birds of 1,500 g ate 100.5 kg.
        const QJsonObject kpi = cli(f, {"flock", "kpi", id, "--json"}).json().object();
        QCOMPARE(QStringList(kpi.keys()),
                 (QStringList{"adg", "age", "alive", "cfcr", "culled", "dead", "epef", "fcr", "feedKg",
                              "livability", "mortality", "placed", "removed", "weight"}));
        QCOMPARE(kpi["age"].toInt(), 3);
        QCOMPARE(kpi["alive"].toInt(), 1992);
        // (6 + 2) / 2000 = 0.4 % gone, hence livability 99.6 %.
        QCOMPARE(kpi["mortality"].toDouble(), 0.4);
        QCOMPARE(kpi["livability"].toDouble(), 99.6);
        QCOMPARE(kpi["weight"].toDouble(), 1500.0);
        // 1500 g over 3 days of age gives 500 g a day.
        QCOMPARE(kpi["adg"].toDouble(), 500.0);
        // 100.5 kg of feed over 1992 birds × 1.5 kg is about 0.0336, shown as 0.034.
        QCOMPARE(kpi["fcr"].toDouble(), 0.034);
        QCOMPARE(kpi["cfcr"].toDouble(), 0.234);
        // 146,471 equals 99.6 × 1.5 ÷ (3 × 0.034) × 100, which uses the rounded FCR.
        QCOMPARE(kpi["epef"].toInt(), 146471);

        // The daily table carries the same so far, day by day.
        const QJsonArray days = cli(f, {"flock", "days", "3", "--json"}).json().array();
        QCOMPARE(days.size(), 2);
        // The first day, 03-02, comes before any dead or culled birds, so all 2000 are alive.
        QCOMPARE(days[0]["alive"].toInt(), 2000);
        const QJsonObject last = days[1].toObject();
        QCOMPARE(last["date"].toString(), QString("2026-03-04"));
        QCOMPARE(last["alive"].toInt(), 1992);
        QCOMPARE(last["mortality"].toDouble(), 0.4);
        QCOMPARE(last["feedPerBird"].toDouble(), 0.05); // 100.5 kg / 1,992 birds
        QCOMPARE(last["fcr"].toDouble(), 0.034);
        // Text table: row 0 is the header, row 1 the 03-02 day and row 2 the 03-04 day. Only the
        // right-hand columns are compared.
        const QStringList table = cli(f, {"flock", "days", "3"}).out.split('\n');
        QVERIFY2(table[0].endsWith("alive  mort%  feed/bird    FCR"), qPrintable(table[0]));
        QVERIFY2(table[2].endsWith("   1992   0.40      0.050   0.034"), qPrintable(table[2]));

        // 15 dead of the 1,992 alive that morning is 0.75 %, above the 0.5 % of a high-mortality day.
        const auto alarms = [&] {
            const QJsonObject status = cli(f, {"flock", "status", "--json"}).json().array()[0].toObject();
            return status["alarms"].toArray().toVariantList();
        };
        QVERIFY(!alarms().contains("mortality"));
        // 15 / 1992 is about 0.753 %, above the 0.5 % limit, so the mortality alarm appears.
        QCOMPARE(cli(f, {"flock", "record", id, "--date", "2026-03-05", "--dead", "15"}).status, 0);
        QVERIFY(alarms().contains("mortality"));
        // Recording 03-05 again replaces 15 with 9, so the alarm is gone again.
        QCOMPARE(cli(f, {"flock", "record", id, "--date", "2026-03-05", "--dead", "9"}).status, 0); // 0.45 %
        QVERIFY(!alarms().contains("mortality"));

        // Without birds placed the figures that need them are "–" and null.
        QCOMPARE(cli(f, {"flock", "edit", id, "--placed", ""}).status, 2);
        runSql(f.fx.db(), {"UPDATE flocks SET placed = NULL"});
        const Run text = cli(f, {"flock", "kpi", id});
        QCOMPARE(text.status, 0);
        // With placed unknown, alive and EPEF print as "–" in text output, while the weight still
        // prints from the weighings.
        QVERIFY2(text.out.contains(QRegularExpression("\nalive +–\n")), qPrintable(text.out));
        QVERIFY2(text.out.contains(QRegularExpression("\nEPEF +–\n")), qPrintable(text.out));
        QVERIFY2(text.out.contains(QRegularExpression("\nweight \\(g\\) +1500.00\n")), qPrintable(text.out));
        const QJsonObject unknown = cli(f, {"flock", "kpi", id, "--json"}).json().object();
        // In JSON the figures that need birds placed are null, while recorded counts such as dead
        // stay.
        QVERIFY(unknown["placed"].isNull() && unknown["alive"].isNull() && unknown["fcr"].isNull());
        QCOMPARE(unknown["dead"].toInt(), 6);
    }

    // Refused changes exit 1 with one line naming why, and leave the records as they were. The flock
    // of 100 birds stays from 2026-03-02 to 2026-03-10 and has lost 60 on 2026-03-03.
    void recordRefusals_data()
    {
        // Every row runs "flock record 1" with these arguments against a flock of 100 birds,
        // 2026-03-02 to 2026-03-10, with 60 dead on 03-03. said is the start of the one-line
        // error.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("before the check-in")
            << QStringList{"--date", "2026-03-01", "--dead", "1"}
            << "2026-03-01 lies outside the period of flock 1 (2026-03-02 - 2026-03-10)";
        QTest::newRow("after the check-out") << QStringList{"--date", "2026-03-11", "--feed", "1"}
                                             << "2026-03-11 lies outside the period of flock 1";
        QTest::newRow("negative birds") << QStringList{"--date", "2026-03-05", "--dead", "-1"}
                                        << "--dead of 2026-03-05 must be a number of 0 or more";
        QTest::newRow("negative feed") << QStringList{"--date", "2026-03-05", "--feed", "-0.5"}
                                       << "--feed of 2026-03-05 must be a number of 0 or more";
        // 60 dead plus 41 removed on 03-05 makes 101 birds gone, one more than the 100 placed.
        QTest::newRow("more gone than placed")
            << QStringList{"--date", "2026-03-05", "--removed", "41"}
            << "up to 2026-03-05, 101 birds dead, culled and removed are more than the 100 placed";
        // 41 culled on 03-02 stays under 100 on its own day. Adding the 60 dead of 03-03 gives
        // 101, so the check runs over later days too and names 03-03.
        QTest::newRow("an earlier day pushes a later one over")
            << QStringList{"--date", "2026-03-02", "--culled", "41"}
            << "up to 2026-03-03, 101 birds dead, culled and removed are more than the 100 placed";
        QTest::newRow("note with an escape") << QStringList{"--date", "2026-03-05", "--note", "a\x1b[2Jb"}
                                             << "the note of 2026-03-05 holds a control character";
    }
    // The CSV of all records is taken before and after the refused command. Equal text proves
    // nothing was stored.
    void recordRefusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        FlockFixture f;
        QCOMPARE(cli(f, checkin3 + QStringList{"--checkout", "2026-03-10", "--placed", "100"}).status, 0);
        QCOMPARE(cli(f, {"flock", "record", "1", "--date", "2026-03-03", "--dead", "60"}).status, 0);
        const QString before = cli(f, {"flock", "records", "1", "--csv", "-"}).out;
        const Run run = cli(f, QStringList{"flock", "record", "1"} + arguments);
        QCOMPARE(run.status, 1);
        // The error must start with the expected text and be exactly one line.
        QVERIFY2(run.err.startsWith(said) && run.err.count('\n') == 1, qPrintable(run.err));
        QCOMPARE(cli(f, {"flock", "records", "1", "--csv", "-"}).out, before);
    }

    // Flock 9 does not exist. A record for it is refused with status 1. A record naming no field
    // at all is a usage error, status 2, before any flock is looked up.
    void recordsOfNoFlockAndNoField()
    {
        FlockFixture f;
        const Run none = cli(f, {"flock", "record", "9", "--date", "2026-03-03", "--dead", "1"});
        QCOMPARE(none.status, 1);
        QCOMPARE(none.err, QString("no flock with _id 9\n"));
        QCOMPARE(cli(f, {"flock", "record", "9", "--date", "2026-03-03"}).status, 2);
        QCOMPARE(cli(f, {"flock", "kpi", "9"}).status, 1);
    }

    // An import stores every line or none; a refused one names its line.
    void recordsImport_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said"); // empty: imported
        const QString header = "date,dead,culled,removed,removed_kg,feed_kg,water_l,note\n";
        // A quoted note holding a comma and doubled quotes, a CRLF line end and a trailing blank
        // line must all be accepted.
        QTest::newRow("quoted notes") << header + "2026-03-03,1,,,,50.5,70,\"Tür, \"\"defekt\"\"\"\n"
                                                  "2026-03-04,2,1,,,51,,\r\n\n"
                                      << QString();
        // The note column may be left out of the header altogether.
        QTest::newRow("without the note column") << "date,dead,culled,removed,removed_kg,feed_kg,water_l\n"
                                                    "2026-03-03,1,,,,50.5,70\n"
                                                 << QString();
        QTest::newRow("a word for a number") << header + "2026-03-03,1,,,,50.5,70,\n2026-03-04,zwei,,,,,,\n"
                                             << "line 3: dead is not a number";
        QTest::newRow("a date outside")
            << header + "2026-03-03,1,,,,,,\n2026-03-04,1,,,,,,\n2026-03-12,1,,,,,,\n"
            << "line 4: 2026-03-12 lies outside the period";
        QTest::newRow("negative") << header + "2026-03-03,1,,,,-3,,\n"
                                  << "line 2: feed_kg of 2026-03-03 must be";
        QTest::newRow("quote left open") << header + "2026-03-03,1,,,,,,\"offen\n"
                                         << "line 2: a quote is not closed";
        // The header has eight fields but the row only seven. A short row is refused rather than
        // padded.
        QTest::newRow("a field short") << header + "2026-03-03,1,,,,,\n"
                                       << "line 2: 7 fields where the header has 8";
        QTest::newRow("another header") << "Datum;Tote\n2026-03-03;1\n"
                                        << "line 1: the header is not";
    }
    // Before each import the flock has one record, 03-05 with 9 kg of feed. A refused import must
    // leave just that record.
    void recordsImport()
    {
        QFETCH(QString, text);
        QFETCH(QString, said);
        FlockFixture f;
        QCOMPARE(cli(f, checkin3 + QStringList{"--checkout", "2026-03-10", "--placed", "100"}).status, 0);
        QCOMPARE(cli(f, {"flock", "record", "1", "--date", "2026-03-05", "--feed", "9"}).status, 0);
        QTemporaryDir dir;
        const QString file = dir.filePath("records.csv");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text.toUtf8());
        out.close();
        const Run run = cli(f, {"flock", "records", "1", "--import", file});
        const QJsonArray stored = cli(f, {"flock", "records", "1", "--json"}).json().array();
        if (said.isEmpty()) {
            QCOMPARE(run.status, 0);
            QCOMPARE(stored[0]["date"].toString(), QString("2026-03-03"));
            QCOMPARE(stored[0]["feedKg"].toDouble(), 50.5);
            QCOMPARE(stored[0]["waterL"].toDouble(), 70.0);
            // Only the "quoted notes" row has a second data line, so only it expects three
            // records: 03-03, 03-04 and the earlier 03-05.
            if (QTest::currentDataTag() == QString("quoted notes")) {
                QCOMPARE(stored.size(), 3);
                QCOMPARE(stored[0]["note"].toString(), QString("Tür, \"defekt\""));
                QCOMPARE(stored[1]["culled"].toInt(), 1);
                // An empty note field imports as no note, not an empty string.
                QVERIFY(stored[1]["note"].isNull());
            }
            // The import does not touch the 03-05 record already stored. It stays last with its 9
            // kg.
            QCOMPARE(stored.last()["feedKg"].toDouble(), 9.0);
        } else {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.startsWith(file + ": " + said), qPrintable(run.err));
            QVERIFY2(run.err.endsWith("; nothing imported\n"), qPrintable(run.err));
            // Only the earlier 03-05 record is left: a failing line anywhere stores no line of the
            // file.
            QCOMPARE(stored.size(), 1);
        }
    }

    // A check-out before a recorded day, or a check-in after one, is refused naming that day;
    // deleting the flock takes its records with it. A count of birds placed below 0 or below the
    // birds the records took out is refused.
    void recordsHoldTheFlocksPeriod()
    {
        // The flock is open, so records on 03-09 and 03-12 are both accepted, and the 03-12 one
        // later limits the check-out.
        FlockFixture f;
        QCOMPARE(cli(f, checkin3).status, 0);
        QCOMPARE(cli(f, {"flock", "record", "1", "--date", "2026-03-09", "--dead", "1"}).status, 0);
        QCOMPARE(cli(f, {"flock", "record", "1", "--date", "2026-03-12", "--dead", "1"}).status, 0);
        // A check-out of 03-08 would leave the 03-09 record outside the period, so it is refused
        // and the check-out stays null.
        const Run early = cli(f, {"flock", "checkout", "1", "2026-03-08"});
        QCOMPARE(early.status, 1);
        QCOMPARE(early.err, QString("--checkout 2026-03-08: the flock has daily records from 2026-03-09 on; "
                                    "delete them first\n"));
        QVERIFY(f.value("SELECT check_out FROM flocks").isNull());
        // 03-11 still leaves the 03-12 record outside. 03-12 itself is accepted, so the check-out
        // day may hold a record.
        QCOMPARE(cli(f, {"flock", "edit", "1", "--checkout", "2026-03-11"}).status, 1);
        QCOMPARE(cli(f, {"flock", "checkout", "1", "2026-03-12"}).status, 0);

        const Run negative = cli(f, {"flock", "edit", "1", "--placed", "-5"});
        QCOMPARE(negative.status, 1);
        QCOMPARE(negative.err, QString("--placed -5 is below 0\n"));
        // checkin3 gave no --placed, so it must still be null after the refused negative value.
        QVERIFY(f.value("SELECT placed FROM flocks").isNull());

        // Nor may a later check-in leave a record before it, or the birds placed fall below the
        // two dead birds the records hold.
        const Run late = cli(f, {"flock", "edit", "1", "--checkin", "2026-03-10"});
        QCOMPARE(late.status, 1);
        QCOMPARE(late.err, QString("--checkin 2026-03-10: the flock has daily records up to 2026-03-09; "
                                   "delete them first\n"));
        // The records hold 1 + 1 = 2 dead birds, so placed 1 is refused and placed 2 is the lowest
        // accepted.
        const Run few = cli(f, {"flock", "edit", "1", "--placed", "1"});
        QCOMPARE(few.status, 1);
        QCOMPARE(few.err, QString("--placed 1 is below the birds the daily records took out\n"));
        QCOMPARE(cli(f, {"flock", "edit", "1", "--placed", "2"}).status, 0);
        // The refused later check-in left the check-in date at 03-02.
        QCOMPARE(f.value("SELECT check_in FROM flocks").toString(), QString("2026-03-02"));

        QCOMPARE(f.count("SELECT count(*) FROM flock_records"), 2);
        // Deleting the flock removes both of its daily records.
        QCOMPARE(cli(f, {"flock", "delete", "1"}).status, 0);
        QCOMPARE(f.count("SELECT count(*) FROM flock_records"), 0);
    }

    // A file of version 6 gains the column and the table and keeps its flocks.
    void versionSixFileKeepsItsFlocks()
    {
        // The file is set back to the older layout by dropping flock_records and the placed column
        // and setting user_version to 6. The next CLI run must bring it to 7.
        FlockFixture f;
        QCOMPARE(cli(f, checkin3).status, 0);
        runSql(f.fx.db(), {"DROP TABLE flock_records"});
        runSql(f.fx.db(), {"ALTER TABLE flocks DROP COLUMN placed"});
        runSql(f.fx.db(), {"PRAGMA user_version = 6"});
        const QJsonArray flocks = cli(f, {"flock", "list", "--json"}).json().array();
        QCOMPARE(flocks.size(), 1);
        QCOMPARE(flocks[0]["name"].toString(), QString("Herbst"));
        QVERIFY(flocks[0]["placed"].isNull());
        // After the run the schema version is 7, and a copy of the version-6 file is left in the
        // home directory.
        QCOMPARE(f.value("PRAGMA user_version").toInt(), 7);
        QVERIFY(QFile::exists(f.home.filePath("korva-v6-backup.db")));
        // The upgraded file accepts records and a placed count again, so both the table and the
        // column were rebuilt.
        QCOMPARE(cli(f, {"flock", "record", "1", "--date", "2026-03-09", "--dead", "1"}).status, 0);
        QCOMPARE(cli(f, {"flock", "edit", "1", "--placed", "500", "--json"}).json()["placed"].toInt(), 500);
    }

    // The text list lines its columns up for names in any script: wide characters take two columns
    // of the terminal, a combining mark none; days counts each flock's daily rows. --json keeps its
    // keys.
    void flockListLinesUpWhateverTheNames()
    {
        // Three days in house 1 from 03-01 give flock 1 three days. One series in house 3 on 03-03
        // gives flock 3 one day.
        FlockFixture f;
        f.addDays(1, QDate(2026, 3, 1), 3);
        f.addSeries(3, QDateTime(QDate(2026, 3, 3), QTime(6, 0)), "1000");
        // Checks in one flock with the given fields and fails the test on a non-zero status,
        // showing stderr.
        const auto checkin = [&](const QString& house, const QString& name, const QString& origin,
                                 const QString& race, const QString& hatch, const QString& in,
                                 const QStringList& more = {}) {
            const Run run = cli(f, QStringList{"flock", "checkin", house, "--name", name, "--origin", origin,
                                               "--race", race, "--hatch", hatch, "--checkin", in} +
                                       more);
            QVERIFY2(run.status == 0, qPrintable(run.err));
        };
        checkin("1", "Herbst", "Brüterei Nord-West am langen Weg", "Pute", "2026-02-28", "2026-03-01");
        checkin("12", "北京鸭群", "Nord", "Ente", "2026-03-01", "2026-03-02");
        // "A" followed by U+030A is a combining mark, which takes no terminal column, so the name
        // is three columns wide.
        checkin("3", "A\u030Ase", "Süd", "Huhn", "2026-03-02", "2026-03-03", {"--checkout", "2026-03-04"});
        // The emoji takes two columns, so "Hof 🐔" is six columns wide.
        checkin("4", "Hof 🐔", "Ost", "Huhn", "2026-03-03", "2026-03-04");

        // The widest name, "北京鸭群", takes 8 columns, so the name column is 8 wide plus two spaces.
        // Narrower names are padded by columns, not by characters. The open flocks are listed with
        // the newest check-in first, and the checked-out flock 3 comes last.
        const Run list = cli(f, {"flock", "list"});
        QCOMPARE(list.status, 0);
        QCOMPARE(
            list.out.split('\n'),
            QStringList({
                "_id  house  name      origin                            race  hatchdate   checkin     "
                "checkout    days",
                "  4      4  Hof 🐔    Ost                               Huhn  2026-03-03  2026-03-04  "
                "-              0",
                "  2     12  北京鸭群  Nord                              Ente  2026-03-01  2026-03-02  "
                "-              0",
                "  1      1  Herbst    Brüterei Nord-West am langen Weg  Pute  2026-02-28  2026-03-01  "
                "-              3",
                "  3      3  A\u030Ase       Süd                               Huhn  2026-03-02  2026-03-03  "
                "2026-03-04     1",
                "",
            }));

        // Every JSON flock carries the same ten keys, sorted, including placed even when no count
        // was given.
        const QJsonArray flocks = cli(f, {"flock", "list", "--json"}).json().array();
        QCOMPARE(flocks.size(), 4);
        for (const QJsonValue& flock : flocks)
            QCOMPARE(flock.toObject().keys(), (QStringList{"_id", "checkin", "checkout", "days", "hatchdate",
                                                           "name", "number", "origin", "placed", "race"}));
        // The JSON list is in the same order as the text, so index 2 is flock 1 with its three
        // days.
        QCOMPARE(flocks[2]["days"].toInt(), 3);

        // The houses the check-ins added have no scale: "-", and no blanks after it.
        QCOMPARE(cli(f, {"houses"}).out, QString("_id  house  dev_sn  description\n"
                                                 "  1     12  -\n"
                                                 "  2      4  -\n"));
    }

    // 45 days of house 4 from 2026-01-01 feed a weekly chart. The PNG and the JSON points are both
    // written, so the marks can be checked at the pixel positions the JSON reports.
    void chartWritesThePictureAndItsPoints()
    {
        FlockFixture f;
        f.addDays(4, QDate(2026, 1, 1), 45);
        QCOMPARE(cli(f, {"flock", "checkin", "4", "--name", "A", "--origin", "B", "--race", "C", "--hatch",
                         "2025-12-31", "--checkin", "2026-01-01"})
                     .status,
                 0);
        QTemporaryDir dir;
        const QString png = dir.filePath("chart.png");
        // "--png" names the image file. "--json" prints the chart's axes and points.
        const Run run = cli(f, {"flock", "chart", "4", "--png", png, "--json"});
        QCOMPARE(run.status, 0);
        const QJsonObject chart = run.json().object();
        QVERIFY(chart["weekly"].toBool());
        QCOMPARE(chart["xmax"].toDouble(), 49.0);   // days 43–44 are a last point at the end of week 7
        QCOMPARE(chart["ymax"].toDouble(), 3500.0); // largest maximum 2252 g
        const QJsonArray points = chart["points"].toArray();
        // Seven points, one per week, the first at x = 7.
        QCOMPARE(points.size(), 7);
        QCOMPARE(points[0]["x"].toDouble(), 7.0);
        const QImage image(png);
        // The image has a fixed size in pixels, whatever data is plotted.
        QCOMPARE(image.size(), QSize(765, 317));
        const int px = points[0]["px"].toInt();
        const int py = points[0]["py"].toInt();
        // The pixel one left of and above the first point's px/py must be pure red, so the JSON
        // positions match what was drawn.
        QCOMPARE(image.pixelColor(px - 1, py - 1), QColor(255, 0, 0)); // the ±SD marks pass through py
    }

    // The farm's year through scale-cli: a series before any flock, flock A with its days and
    // check-out, flock B after it; A's days cut by a new check-out date, a day gone with its only
    // series, then A deleted.
    void farmLifecycle()
    {
        // A series on 01-05 comes before every flock. 30 days from 01-10 fall in flock A's period,
        // and 3 days from 03-01 in flock B's.
        FlockFixture f;
        f.addSeries(1, QDateTime(QDate(2026, 1, 5), QTime(6, 0)), "40");
        f.addDays(1, QDate(2026, 1, 10), 30);
        f.addDays(1, QDate(2026, 3, 1), 3);
        // Checks in a flock into house 1 with hatch and check-in on the same day. Extra options
        // such as --checkout are appended.
        const auto checkin = [&](const QString& name, const QString& in, const QStringList& more) {
            return cli(f, QStringList{"flock", "checkin", "1", "--name", name, "--origin", "Nord", "--race",
                                      "Broiler", "--hatch", in, "--checkin", in, "--json"} +
                              more);
        };
        const Run a = checkin("A", "2026-01-10", {"--checkout", "2026-02-20"});
        QCOMPARE(a.status, 0);
        QCOMPARE(a.json()["outcome"].toString(), QString("inserted"));
        const int idA = a.json()["_id"].toInt();
        const Run b = checkin("B", "2026-03-01", {});
        QCOMPARE(b.json()["outcome"].toString(), QString("inserted"));
        const int idB = b.json()["_id"].toInt();
        // B is a second flock in the same house, not an update of A, because its check-in date
        // differs.
        QVERIFY(idB != idA);

        const QJsonArray flocks = cli(f, {"flock", "list", "--house", "1", "--json"}).json().array();
        QCOMPARE(flocks.size(), 2);
        // The open flock B is listed before the checked-out A.
        QCOMPARE(flocks[0]["_id"].toInt(), idB); // the open flock first
        QCOMPARE(flocks[0]["days"].toInt(), 3);
        QCOMPARE(flocks[1]["name"].toString(), QString("A"));
        QCOMPARE(flocks[1]["checkout"].toString(), QString("2026-02-20"));
        QCOMPARE(flocks[1]["days"].toInt(), 30);
        // Only the 01-05 series, before A's check-in, is left without a flock.
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NULL"), 1);

        // A house means its open flock; --flock any flock. Each day keeps its keys.
        const QJsonArray daysB = cli(f, {"flock", "days", "1", "--json"}).json().array();
        QCOMPARE(daysB.size(), 3);
        QCOMPARE(daysB[0]["date"].toString(), QString("2026-03-01"));
        const QJsonArray daysA =
            cli(f, {"flock", "days", "--flock", QString::number(idA), "--json"}).json().array();
        QCOMPARE(daysA.size(), 30);
        for (const char* key : {"date", "min", "max", "avg", "count", "sd", "cv", "uniformity", "sumUp"})
            QVERIFY2(daysA[0].toObject().contains(key), key);

        // An old flock put back into A's period is refused with one line naming the date.
        const Run refused = checkin("C", "2026-02-01", {"--checkout", "2026-02-10"});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.startsWith("--checkin 2026-02-01"), qPrintable(refused.err));
        QCOMPARE(refused.err.count('\n'), 1);

        // A left earlier: its days after that go.
        const Run edited = cli(
            f, {"flock", "edit", QString::number(idA), "--checkout", "2026-01-19", "--name", "A1", "--json"});
        QCOMPARE(edited.status, 0);
        // Check-out on 01-19 keeps A's days 01-10 to 01-19, that is 10 of the 30.
        QCOMPARE(edited.json()["days"].toInt(), 10);
        QCOMPARE(edited.json()["name"].toString(), QString("A1"));
        // Reopening A is refused while B is open in the same house.
        const Run reopen = cli(f, {"flock", "edit", QString::number(idA), "--reopen"});
        QCOMPARE(reopen.status, 1);
        // A hatch date after A's 01-10 check-in is refused.
        const Run early = cli(f, {"flock", "edit", QString::number(idA), "--hatch", "2026-01-11"});
        QCOMPARE(early.status, 1);
        QVERIFY2(early.err.startsWith("--hatch 2026-01-11"), qPrintable(early.err));

        // Deleting the only series of B's last day removes that day.
        const QString lastOfB =
            QString::number(f.count("SELECT _id FROM testseries WHERE date LIKE '2026-03-03%'"));
        const Run deleted = cli(f, {"series", "delete", lastOfB, "--json"});
        QCOMPARE(deleted.status, 0);
        QCOMPARE(deleted.json()["deleted"].toArray().size(), 1);
        QCOMPARE(cli(f, {"flock", "days", "1", "--json"}).json().array().size(), 2);
        // Deleting the same series again fails with status 1 because it is gone.
        QCOMPARE(cli(f, {"series", "delete", lastOfB}).status, 1);

        // Deleting A keeps its series, now of no flock.
        QCOMPARE(cli(f, {"flock", "delete", QString::number(idA)}).status, 0);
        QCOMPARE(cli(f, {"flock", "list", "--json"}).json().array().size(), 1);
        // The 01-05 series, the 20 days cut off by A's earlier check-out and A's 10 remaining days
        // give 1 + 20 + 10 = 31 series without a flock.
        QCOMPARE(f.count("SELECT count(*) FROM testseries WHERE flocks_id IS NULL"), 31);
        // Only B's two remaining days are left in statistic after A is deleted.
        QCOMPARE(f.count("SELECT count(*) FROM statistic"), 2);
    }

    // The mistakes of a farm's years, through scale-cli: a check-in over the flock in the house,
    // a correction of it, an old flock put back, impossible dates, a series read under the wrong
    // house.
    void farmersMistakes()
    {
        FlockFixture f;
        const QDate open(2026, 11, 25);
        // 20 days of house 2 from 10-01 (10-01 to 10-20) and 16 days from 11-25 (11-25 to 12-10)
        // give two separate runs of weighings.
        f.addDays(2, QDate(2026, 10, 1), 20);
        f.addDays(2, open, 16);
        const auto checkin = [&](const QString& name, const QString& hatch, const QString& in,
                                 const QStringList& more = {}) {
            return cli(f, QStringList{"flock", "checkin", "2", "--name", name, "--origin", "Nord", "--race",
                                      "Broiler", "--hatch", hatch, "--checkin", in, "--json"} +
                              more);
        };
        // The open flock of house 2 starts 11-25 and takes all 16 days from then on.
        const Run first = checkin("S2 26/07", "2026-11-24", "2026-11-25");
        QCOMPARE(first.json()["days"].toInt(), 16);
        const int id = first.json()["_id"].toInt();
        // Serialised list and days of the flock, compared byte for byte to prove a refused command
        // changed nothing.
        const auto flockState = [&] {
            return cli(f, {"flock", "list", "--json"}).json().toJson() +
                   cli(f, {"flock", "days", "--flock", QString::number(id), "--json"}).json().toJson();
        };
        const QByteArray before = flockState();

        // A different check-in date into a house with an open flock is refused. The message names
        // that flock and the command that checks it out.
        const Run over = checkin("S2 26/08", "2026-12-14", "2026-12-15");
        QCOMPARE(over.status, 1);
        QCOMPARE(over.err, QString("house 2 still holds flock %1 \"S2 26/07\" since 2026-11-25: check it out "
                                   "first (flock checkout %1 yyyy-mm-dd)\n")
                               .arg(id));
        QCOMPARE(flockState(), before);
        QCOMPARE(f.count(QString("SELECT count(*) FROM testseries WHERE flocks_id = %1").arg(id)), 16);

        // Dates outside the century are refused before anything is stored; 2099 keeps every day.
        const Run old = checkin("X", "1900-01-01", "2026-09-01", {"--checkout", "2026-09-30"});
        QCOMPARE(old.status, 1);
        QCOMPARE(old.err, QString("--hatch 1900-01-01 lies outside 2000-01-01 to 2099-12-31\n"));
        const Run far = cli(f, {"flock", "edit", QString::number(id), "--checkout", "9999-12-31"});
        QCOMPARE(far.status, 1);
        QVERIFY2(far.err.startsWith("--checkout 9999-12-31 lies outside"), qPrintable(far.err));
        QCOMPARE(flockState(), before);
        // 2099-12-31 is the last date accepted. As a check-out it keeps all 16 days, and --reopen
        // clears it again.
        const Run late = cli(f, {"flock", "edit", QString::number(id), "--checkout", "2099-12-31", "--json"});
        QCOMPARE(late.json()["days"].toInt(), 16);
        QCOMPARE(cli(f, {"flock", "edit", QString::number(id), "--reopen"}).status, 0);

        // The same check-in date corrects the flock in the house.
        const Run fixed = checkin("S2 26/07b", "2026-11-24", "2026-11-25");
        QCOMPARE(fixed.json()["outcome"].toString(), QString("updated"));
        QCOMPARE(fixed.json()["days"].toInt(), 16);

        // A flock that left before it came is put back; a hatch date long before is only warned about.
        const Run back = checkin("S2 26/05", "2026-05-01", "2026-10-01", {"--checkout", "2026-10-25"});
        QCOMPARE(back.status, 0);
        QCOMPARE(back.json()["outcome"].toString(), QString("inserted"));
        QCOMPARE(back.json()["days"].toInt(), 20);
        QCOMPARE(back.err,
                 QString("warning: --hatch 2026-05-01 lies 153 days before the check-in 2026-10-01\n"));
        // "days 2" still reads the open flock, which keeps its 16 days.
        QCOMPARE(cli(f, {"flock", "days", "2", "--json"}).json().array().size(), 16);

        // A series read under house 0 moves to house 2 and joins the open flock's day.
        const int stray = f.addSeries(0, QDateTime(open.addDays(16), QTime(7, 0)), "2500 2600");
        const Run moved = cli(f, {"series", "move", QString::number(stray), "--house", "2", "--json"});
        QCOMPARE(moved.status, 0);
        QCOMPARE(moved.json()["flock"].toInt(), id);
        QCOMPARE(cli(f, {"flock", "days", "2", "--json"}).json().array().size(), 17);
        // Moving it on to house 7, where no flock is open, takes it out of the flock. The flock is
        // back to 16 days.
        const Run text = cli(f, {"series", "move", QString::number(stray), "--house", "7"});
        QCOMPARE(text.out, QString("series %1 moved to house 7, no flock\n").arg(stray));
        QCOMPARE(cli(f, {"flock", "days", "2", "--json"}).json().array().size(), 16);
        // An unknown series is refused with status 1. House 0 as a target is a usage error, status
        // 2.
        QCOMPARE(cli(f, {"series", "move", "99999", "--house", "2"}).status, 1);
        QCOMPARE(cli(f, {"series", "move", QString::number(stray), "--house", "0"}).status, 2);
    }

    void typedNamesWithControlCharactersAreRefused_data()
    {
        // command chooses between checking in a new flock and editing the stored one. error is the
        // exact stderr expected.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("escape at check-in")
            << "checkin"
            << "Herbst\x1b[2J"
            << "--name \"Herbst\\e[2J\" holds a control character; a name takes none\n";
        QTest::newRow("newline at check-in")
            << "checkin"
            << "Herbst\n2026"
            << "--name \"Herbst\\n2026\" holds a control character; a name takes none\n";
        QTest::newRow("spaces at check-in") << "checkin"
                                            << "   "
                                            << "--name \"   \" is nothing but spaces\n";
        QTest::newRow("tab in an edit") << "edit"
                                        << "A\tB"
                                        << "--name \"A\\tB\" holds a control character; a name takes none\n";
        QTest::newRow("line separator in an edit")
            << "edit" << QString("A") + QChar(0x2028) + "B"
            << "--name \"A\\u2028B\" holds a control character; a name takes none\n";
        QTest::newRow("spaces in an edit") << "edit"
                                           << " "
                                           << "--name \" \" is nothing but spaces\n";
    }
    // Series for houses 3 and 4 exist, and checkin3 stores "Herbst/Pute" in house 3. Each row then
    // either checks in into house 4 or edits that flock, and must change nothing.
    void typedNamesWithControlCharactersAreRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, name);
        FlockFixture f;
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000");
        f.addSeries(4, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000");
        const Run stored = cli(f, checkin3);
        QCOMPARE(stored.status, 0);
        const QString id = QString::number(stored.json()["_id"].toInt());
        const Run run = command == "checkin"
                            ? cli(f, {"flock", "checkin", "4", "--name", name, "--origin", "Nord", "--race",
                                      "Pute", "--hatch", "2026-03-01", "--checkin", "2026-03-02"})
                            : cli(f, {"flock", "edit", id, "--name", name, "--race", "Huhn"});
        QCOMPARE(run.status, 1);
        QTEST(run.err, "error");
        QCOMPARE(run.out, QString());
        // Nothing stored: no second flock, the first one as it was.
        QCOMPARE(f.count("SELECT count(*) FROM flocks"), 1);
        // description and race joined in one query show that neither column changed.
        QCOMPARE(f.value("SELECT description || '/' || race FROM flocks").toString(), QString("Herbst/Pute"));
    }

    void namesAreStoredAsTypedAndStoredOnesPrintHarmlessly()
    {
        FlockFixture f;
        // The scale serial holds control characters. It is stored as read and later checked for
        // escaped text output.
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000", "SN\x1b]0;x\x07");
        QStringList typed = checkin3;
        // Leading, trailing and doubled inner spaces are not trimmed. Only a name of nothing but
        // spaces is refused.
        typed[4] = "  Herbst  2026 ";
        const Run in = cli(f, typed);
        QCOMPARE(in.status, 0);
        QCOMPARE(in.json()["name"].toString(), QString("  Herbst  2026 "));

        // A name an older program stored with control characters stays; a change of anything else
        // keeps it, and text output writes the characters out while --json keeps them.
        const QString raw = QString("Nord\x1b[2J\nHerde");
        QSqlQuery q(f.dm.con());
        q.prepare("UPDATE flocks SET description = :d, origin = :d");
        q.bindValue(":d", raw);
        QVERIFY(q.exec());
        const QString id = QString::number(in.json()["_id"].toInt());
        // Changing only the check-out keeps the stored name byte for byte, so the name check
        // applies only to names given on the command line.
        const Run edited = cli(f, {"flock", "edit", id, "--checkout", "2026-03-05", "--json"});
        QCOMPARE(edited.status, 0);
        QCOMPARE(edited.json()["name"].toString(), raw);

        const Run text = cli(f, {"flock", "list"});
        QCOMPARE(text.status, 0);
        QVERIFY2(text.out.contains("Nord\\e[2J\\nHerde"), qPrintable(text.out));
        // Exactly two line ends in the output means the stored newline was printed as "\n" text
        // and did not split the row.
        QCOMPARE(text.out.count('\n'), 2); // the header and the flock
        QVERIFY(!text.out.contains(QChar(0x1b)));
        QCOMPARE(cli(f, {"flock", "list", "--json"}).json().array()[0].toObject()["name"].toString(), raw);

        // The refresh learns the serial from the series, and JSON gives it back unchanged.
        QCOMPARE(cli(f, {"houses", "--refresh", "--json"}).json().array()[0].toObject()["dev_sn"].toString(),
                 QString("SN\x1b]0;x\x07"));
        const Run houses = cli(f, {"houses"});
        // The text house list writes the escape as "\e" and the BEL character as "\x07", so no raw
        // escape reaches the terminal.
        QVERIFY2(houses.out.contains("SN\\e]0;x\\x07"), qPrintable(houses.out));
        QVERIFY(!houses.out.contains(QChar(0x1b)));
    }

    void failures_data()
    {
        // Each row is a full command line and the status it must exit with. Every failure must
        // also print something on stderr.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        // House 99 has neither series nor a house-list entry, so asking for its days is status 1.
        QTest::newRow("unknown house") << QStringList{"flock", "days", "99", "--json"} << 1;
        QTest::newRow("house 0") << QStringList{"flock",      "checkin",   "0",         "--name", "A",
                                                "--origin",   "B",         "--race",    "C",      "--hatch",
                                                "2026-01-01", "--checkin", "2026-01-01"}
                                 << 1;
        QTest::newRow("unknown flock") << QStringList{"flock", "checkout", "42", "2026-01-01"} << 1;
        // A check-in without --name is a usage error, status 2, not a refused change.
        QTest::newRow("missing name")
            << QStringList{"flock", "checkin", "3",          "--origin",  "B",         "--race",
                           "C",     "--hatch", "2026-01-01", "--checkin", "2026-01-01"}
            << 2;
        // Dates must be yyyy-mm-dd. "1.1.2026" does not parse, giving status 2.
        QTest::newRow("bad date") << QStringList{"flock", "checkout", "1", "1.1.2026"} << 2;
        QTest::newRow("no subcommand") << QStringList{"flock"} << 2;
        QTest::newRow("chart without output") << QStringList{"flock", "chart", "3"} << 2;
        QTest::newRow("unknown option") << QStringList{"houses", "--bogus"} << 2;
        QTest::newRow("house to add not given") << QStringList{"houses", "add"} << 2;
        // "houses add" takes exactly one house number. None or two are usage errors.
        QTest::newRow("two houses to add") << QStringList{"houses", "add", "4", "5"} << 2;
    }

    // Series for houses 3 and 0 exist so that the failures come from the arguments, not from an
    // empty database.
    void failures()
    {
        QFETCH(QStringList, arguments);
        FlockFixture f;
        f.addSeries(3, QDateTime(QDate(2026, 3, 2), QTime(6, 0)), "1000");
        f.addSeries(0, QDateTime(QDate(2026, 3, 2), QTime(7, 0)), "1000");
        const Run run = cli(f, arguments);
        QTEST(run.status, "status");
        QVERIFY(!run.err.isEmpty());
    }
};

// Builds the test runner's main() for this class. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFlocksCli)
#include "test_flocks_cli.moc"
