/*
 * Drives the command-line front end end to end. Each slot builds a fresh FlockFixture and calls
 * runCli through the cli helper, pointed at the fixture's home directory. It then checks the exit
 * status, the captured output and error text, the parsed JSON and any files written into that
 * home. The slots cover target curves, a flock's chosen curve, the per-day table, status alarms,
 * reaching a weight, alarm limits, comparing flocks, charts and reports. Across the commands,
 * status 1 marks input that is refused or names nothing known, 2 marks arguments the command
 * rejects, and 3 marks an alarm found under --fail-on-alarm. Settings written by one call are seen
 * by later calls on the same fixture, so the order of calls within a slot matters.
 */
#include "GrowthFixture.h"
#include "cli/CliApp.h"
#include "core/Settings.h"
#include "data/SqlRunner.h"
#include "growth/ExampleCurves.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Result of one CLI call: the exit status and everything written to the output and error streams.
struct Run
{
    int status;
    QString out;
    QString err;
    // Parses the captured standard output as JSON; output that is not JSON gives a null document,
    // whose field lookups come back undefined, so checks on it fail instead of crashing.
    QJsonDocument json() const { return QJsonDocument::fromJson(out.toUtf8()); }
};

// Runs the CLI in-process against the fixture's home by putting --home and its path in front of
// the caller's arguments. The list is taken by value, so the prepend leaves the caller's list
// untouched. Both streams are flushed before the strings are returned, because QTextStream buffers
// its writes.
Run cli(const FlockFixture& f, QStringList arguments)
{
    arguments.prepend(f.home.path());
    arguments.prepend("--home");
    QString out, err;
    QTextStream o(&out), e(&err);
    const int status = runCli(arguments, o, e);
    o.flush();
    e.flush();
    return {status, out, err};
}

// Writes the bytes into a file of that name in the fixture's home and returns its full path, for
// commands that take a file name.
QString writeFile(const FlockFixture& f, const QString& name, const QByteArray& bytes)
{
    const QString path = f.home.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Reads a file back as UTF-8 text, so exported files can be compared with expected strings.
QString readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestGrowthCli : public QObject
{
    Q_OBJECT

private slots:
    // The C locale fixes how QLocale formats numbers and dates, so expected strings do not depend
    // on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Imports a two-column curve with comma decimals and a missing day, checks the refused names
    // and files, then lists, exports and deletes curves and reads the uniformity band.
    void curvesImportListExport()
    {
        FlockFixture f;
        // Comma decimals are read as decimal points and day 1 is absent; the import still counts 4
        // days, 0 to 3, so the gap is filled.
        const QString good = writeFile(f, "good.csv", "Tag;Henne;Hahn\n0;40;41\n2;60,5;71\n3;2749,25;2800\n");
        const Run in =
            cli(f, {"curve", "import", "Farm table", good, "--note", "from the hatchery", "--json"});
        QCOMPARE(in.status, 0);
        QCOMPARE(in.json()["days"].toInt(), 4);

        // A name made only of a space counts as no name.
        const Run noName = cli(f, {"curve", "import", " ", good});
        QCOMPARE(noName.status, 1);
        QCOMPARE(noName.err, QString("a curve needs a name\n"));
        // The escape character is refused and echoed back written as \e, so the error message
        // itself carries no control character.
        const Run controlName = cli(f, {"curve", "import", "Farm\x1b[2Jtable", good});
        QCOMPARE(controlName.status, 1);
        QCOMPARE(controlName.err, QString("a curve name takes no control characters: \"Farm\\e[2Jtable\"\n"));
        const QString thousands = writeFile(f, "thousands.csv", "day;weight\n35;2300\n36;2.365\n");
        const Run misread = cli(f, {"curve", "import", "Misread", thousands});
        QCOMPARE(misread.status, 1);
        QVERIFY(misread.err.startsWith("line 3: 2.365 g falls by more than 20 %"));

        // One weight that is not a number refuses the whole file; neither this import nor the ones
        // above shows up in the list below.
        const QString bad = writeFile(f, "bad.csv", "day;weight\n0;40\n1;50\n2;sixty\n");
        const Run refused = cli(f, {"curve", "import", "Bad table", bad});
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QString("line 4: \"sixty\" is not a weight in grams\n"));

        // The list holds the two example curves and the one accepted import, with the examples'
        // notes naming Gompertz.
        const QJsonArray list = cli(f, {"curve", "list", "--json"}).json().array();
        QStringList names;
        for (const QJsonValue& c : list)
            names << c["name"].toString();
        QCOMPARE(names, QStringList({"Beispiel Broiler", "Beispiel Junghenne", "Farm table"}));
        // Farm table keeps both weight columns of its file.
        QCOMPARE(list[2]["columns"].toInt(), 2);
        QVERIFY(list[0]["note"].toString().contains("Gompertz"));

        // Export fills day 1 with the midpoint of days 0 and 2 in each column: (40 + 60.5) / 2 =
        // 50.25 and (41 + 71) / 2 = 56. It heads the second column weight2 and writes decimals
        // with a dot.
        const QString out = f.home.filePath("out.csv");
        QCOMPARE(cli(f, {"curve", "export", "Farm table", out}).status, 0);
        QCOMPARE(readFile(out),
                 QString("day;weight;weight2\n0;40;41\n1;50.25;56\n2;60.5;71\n3;2749.25;2800\n"));
        // Export and delete of an unknown curve both end in status 1, which is why the second
        // delete of the same name fails.
        QCOMPARE(cli(f, {"curve", "export", "Nothing", out}).status, 1);
        QCOMPARE(cli(f, {"curve", "delete", "Farm table"}).status, 0);
        QCOMPARE(cli(f, {"curve", "delete", "Farm table"}).status, 1);
        QCOMPARE(cli(f, {"curve", "list", "--json"}).json().array().size(), 2);

        // With nothing set, the band reads 10; 15 is stored and echoed back; 80 is rejected with
        // status 2.
        QCOMPARE(cli(f, {"curve", "band"}).out, QString("10\n"));
        QCOMPARE(cli(f, {"curve", "band", "15"}).out, QString("15\n"));
        QCOMPARE(cli(f, {"curve", "band", "80"}).status, 2);
    }

    // Follows a flock weighed at 110 % of the example broiler curve through choosing a curve and
    // the per-day table with its CSV. It then covers the second and mixed weight columns and the
    // curve being dropped.
    void flockTargetDaysAndCsv()
    {
        FlockFixture f;
        // 20 days of weighings at 1.1 times the curve; the days commands below address the flock
        // by the number 5 that the fixture's flocks carry.
        const int flock = addBroilerFlock(f, 20, 1.1);
        const QString id = QString::number(flock);

        // Without a curve the days read as they always did.
        const QJsonObject plain = cli(f, {"flock", "days", "5", "--json"}).json().array()[0].toObject();
        QVERIFY(!plain.contains("age"));
        QVERIFY(!plain.contains("percent"));

        // An unknown curve name is refused with status 1.
        QCOMPARE(cli(f, {"flock", "target", id, "No such curve"}).status, 1);
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--age", "35"}).status, 0);
        // Percent is the latest average against the curve at age 20, about 110. The projection
        // applies that same ratio to the curve at target age 35, within 2 g.
        const QJsonObject shown = cli(f, {"flock", "target", id, "--json"}).json().object();
        QCOMPARE(shown["curve"].toString(), QString("Beispiel Broiler"));
        QCOMPARE(shown["targetAge"].toInt(), 35);
        QCOMPARE(shown["age"].toInt(), 20);
        QVERIFY(std::abs(shown["percent"].toDouble() - 110) < 0.2);
        const double target35 = *ExampleCurves::broilerCurve().targetAt(35);
        QVERIFY(std::abs(shown["projection"].toDouble() - 1.1 * target35) < 2);

        // With a curve, each day gains an age and a target. Gain is that day's average less the
        // previous day's, so the first day has none.
        const QJsonArray days = cli(f, {"flock", "days", "5", "--json"}).json().array();
        QCOMPARE(days.size(), 20);
        const QJsonObject day = days[19].toObject();
        QCOMPARE(day["age"].toInt(), 20);
        QCOMPARE(day["target"].toDouble(), *ExampleCurves::broilerCurve().targetAt(20));
        QVERIFY(std::abs(day["gain"].toDouble() - (day["avg"].toDouble() - days[18]["avg"].toDouble())) <
                1e-9);
        QVERIFY(days[0]["gain"].isNull());
        // The band of the settings counts the uniformity of the days again; the stored one stays.
        QCOMPARE(cli(f, {"curve", "band", "15"}).status, 0);
        int narrower = 0;
        for (const QJsonValue& d : cli(f, {"flock", "days", "5", "--json"}).json().array()) {
            QCOMPARE(d["bandUniformity"].toDouble(), 100.0);
            narrower += d["uniformity"].toDouble() < 100;
        }
        QVERIFY(narrower > 0);

        // The CSV has a header and one line per day, 21 lines in all; the second field of the last
        // line is age 20.
        const QString csv = f.home.filePath("days.csv");
        QCOMPARE(cli(f, {"flock", "days", "5", "--csv", csv}).status, 0);
        const QStringList lines = readFile(csv).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines[20].split(',').value(1), QString("20"));

        // The second weight column of a curve: here twice the first, so the flock is at 55 %.
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--column", "2"}).status, 1);
        // Builds days 0 to 30 from the example curve, with a second column at twice the weight.
        QString twoColumns = "day;hen;cock\n";
        for (int age = 0; age <= 30; ++age) {
            const double t = *ExampleCurves::broilerCurve().targetAt(age);
            twoColumns += QString("%1;%2;%3\n").arg(age).arg(t).arg(2 * t);
        }
        QCOMPARE(
            cli(f, {"curve", "import", "Two lines", writeFile(f, "two.csv", twoColumns.toUtf8())}).status, 0);
        QCOMPARE(cli(f, {"flock", "target", id, "Two lines", "--column", "2"}).status, 0);
        // Changing only the age keeps the chosen curve and column, as the next read shows.
        QCOMPARE(cli(f, {"flock", "target", id, "--age", "30"}).status, 0);
        const QJsonObject second = cli(f, {"flock", "target", id, "--json"}).json().object();
        QCOMPARE(second["column"].toInt(), 2);
        QCOMPARE(second["targetAge"].toInt(), 30);
        // At 110 % of the first column, the flock is at 110 / 2 = 55 % of the second.
        QVERIFY(std::abs(second["percent"].toDouble() - 55) < 0.1);
        // Mixed: the mean of both columns, 1.5 times the first.
        QCOMPARE(cli(f, {"flock", "target", id, "Two lines", "--column", "mixed", "--age", "30"}).status, 0);
        const QJsonObject mixed = cli(f, {"flock", "target", id, "--json"}).json().object();
        // Mixed is stored as column 3 and gives 110 / 1.5 ≈ 73.3 %. A one-column curve cannot be
        // mixed (status 1), and a literal 3 is not accepted for --column (status 2).
        QCOMPARE(mixed["column"].toInt(), 3);
        QVERIFY(std::abs(mixed["percent"].toDouble() - 110 / 1.5) < 0.1);
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--column", "mixed"}).status, 1);
        QCOMPARE(cli(f, {"flock", "target", id, "Two lines", "--column", "3"}).status, 2);

        // Deleting the curve a flock follows drops the flock's choice with it.
        QCOMPARE(cli(f, {"curve", "delete", "Two lines"}).status, 0);
        // After the delete the target has no curve. A fresh choice followed by --clear empties it
        // again, and the days lose their age field.
        QVERIFY(cli(f, {"flock", "target", id, "--json"}).json()["curve"].isNull());
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler"}).status, 0);
        QCOMPARE(cli(f, {"flock", "target", id, "--clear"}).status, 0);
        QVERIFY(cli(f, {"flock", "target", id, "--json"}).json()["curve"].isNull());
        QVERIFY(!cli(f, {"flock", "days", "5", "--json"}).json().array()[0].toObject().contains("age"));
    }

    // Checks the status rows of open flocks and their alarms against limits read from
    // settings.ini, and that only --fail-on-alarm turns an alarm into status 3.
    void statusAlarmsAndFailOnAlarm()
    {
        FlockFixture f;
        // The settings file is written directly here, and the next CLI calls act on the changed
        // limits.
        Settings settings = f.dm.settings();
        // The fixture's birds at ±10 % fall in or out of the band by a gram: uniformity is tested
        // with the alarms' table.
        settings.file().writeString("Growth", "alarmuniformity", "50");
        // Weighed up to today on the example curve: nothing to warn about.
        const int flock = addBroilerFlock(f, 20, 1.0, QDate::currentDate().addDays(-20));
        const QString id = QString::number(flock);
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler"}).status, 0);
        // Each status row carries id, house number, name, age and percent. At 100 % of the curve
        // there are no alarms, and the exit status is 0 even with --fail-on-alarm.
        const Run calm = cli(f, {"flock", "status", "--json", "--fail-on-alarm"});
        QCOMPARE(calm.status, 0);
        const QJsonObject status = calm.json().array()[0].toObject();
        QCOMPARE(status["_id"].toInt(), flock);
        QCOMPARE(status["number"].toInt(), 5);
        QCOMPARE(status["name"].toString(), QString("Broiler 12"));
        QCOMPARE(status["age"].toInt(), 20);
        QVERIFY(std::abs(status["percent"].toDouble() - 100) < 0.2);
        QCOMPARE(status["alarms"].toArray().size(), 0);

        // A stricter limit in settings.ini: the flock is behind, and cron hears of it.
        settings.file().writeString("Growth", "alarmpercent", "101");
        // At 100 % against a limit of 101 the flock is behind. Only --fail-on-alarm maps this to
        // status 3; plain JSON and text runs still end in 0, and the text names the alarm.
        const Run behind = cli(f, {"flock", "status", "--json", "--fail-on-alarm"});
        QCOMPARE(behind.status, 3);
        QCOMPARE(behind.json().array()[0].toObject()["alarms"].toArray(), QJsonArray({"behind"}));
        QCOMPARE(cli(f, {"flock", "status", "--json"}).status, 0);
        QVERIFY(cli(f, {"flock", "status"}).out.contains("behind"));

        // Without a curve there is no per cent; a flock that has left its house is not listed.
        QCOMPARE(cli(f, {"flock", "target", id, "--clear"}).status, 0);
        QVERIFY(cli(f, {"flock", "status", "--json"}).json().array()[0].toObject()["percent"].isNull());
        // Checking the flock out today removes it from the status list, leaving nothing to alarm
        // on.
        QCOMPARE(cli(f, {"flock", "checkout", id, sqlDate(QDate::currentDate())}).status, 0);
        QCOMPARE(cli(f, {"flock", "status", "--json", "--fail-on-alarm"}).json().array().size(), 0);
    }

    // Asks when a flock reaches a given weight: on the curve, beyond the curve's last day, and for
    // a young flock with no curve.
    void reachOfTheTargetWeight()
    {
        FlockFixture f;
        // A fixed hatch date fixes the expected reach date: 35 days after 2026-03-01 is
        // 2026-04-05.
        const QDate hatch(2026, 3, 1);
        const QString id = QString::number(addBroilerFlock(f, 21, 1.0, hatch));
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--age", "35"}).status, 0);
        // A little below the curve's day 35, as the flock's days are on the curve to a gram.
        const int grams = int(*ExampleCurves::broilerCurve().targetAt(35)) - 5;
        const QJsonObject reach = cli(f, {"flock", "target", id, "--reach", QString::number(grams), "--json"})
                                      .json()["reach"]
                                      .toObject();
        QCOMPARE(reach["weight"].toDouble(), double(grams));
        QCOMPARE(reach["age"].toInt(), 35);
        QCOMPARE(reach["date"].toString(), sqlDate(hatch.addDays(35)));
        QVERIFY(reach["reason"].isNull());
        // Heavier than the curve's last day: the curve ends, and the output says where.
        const double last = *ExampleCurves::broilerCurve().targetAt(56);
        // 4000 g lies above the curve's day-56 weight, so age and date are null and the reason
        // curve-ends comes with the curve's last day and weight, also in the text line.
        const QJsonObject never =
            cli(f, {"flock", "target", id, "--reach", "4000", "--json"}).json()["reach"].toObject();
        QVERIFY(never["age"].isNull());
        QVERIFY(never["date"].isNull());
        QCOMPARE(never["reason"].toString(), QString("curve-ends"));
        QCOMPARE(never["curveEndAge"].toInt(), 56);
        QCOMPARE(never["curveEndWeight"].toDouble(), last);
        QCOMPARE(cli(f, {"flock", "target", id, "--reach", "4000"}).out.split('\n').first(),
                 QString("4000 g not reached: the target curve ends at day 56 at %1 g").arg(last, 0, 'f', 0));
        // A weight that is not a number is rejected with status 2.
        QCOMPARE(cli(f, {"flock", "target", id, "--reach", "heavy"}).status, 2);

        // Without a curve a four-day-old flock is not projected to slaughter weight: 14 days at most.
        FlockFixture young;
        // A second fixture holds a four-day flock with the same hatch date and no curve chosen.
        const QString chick = QString::number(addBroilerFlock(young, 4, 1.0, hatch));
        const QJsonObject early =
            cli(young, {"flock", "target", chick, "--reach", "2500", "--json"}).json()["reach"].toObject();
        // Without a curve the search stops 14 days after the newest weighing on day 4. So 2500 g
        // gives no-curve-days, and the text names that weighing's date.
        QVERIFY(early["age"].isNull());
        QCOMPARE(early["reason"].toString(), QString("no-curve-days"));
        QCOMPARE(cli(young, {"flock", "target", chick, "--reach", "2500"}).out.split('\n').first(),
                 QString("2500 g not reached within 14 days of the newest weighing (%1); without a target "
                         "curve nothing is projected further")
                     .arg(sqlDate(hatch.addDays(4))));
        const QJsonObject soon =
            cli(young, {"flock", "target", chick, "--reach", "150", "--json"}).json()["reach"].toObject();
        // A light weight is reached inside that window: after day 4 and no later than 4 + 14 = 18.
        QVERIFY(soon["age"].toInt() > 4 && soon["age"].toInt() <= 18);
        QVERIFY(soon["reason"].isNull());
    }

    // Reads and writes the alarm limits through flock alarms and checks what lands in
    // settings.ini.
    void alarmLimitsFromTheCommandLine()
    {
        FlockFixture f;
        // Shown as they are; nothing written while nothing changes.
        const Run shown = cli(f, {"flock", "alarms", "--json"});
        QCOMPARE(shown.status, 0);
        // The days limit defaults to 2. set is false when no option changes a value, even when an
        // option repeats the current one.
        QCOMPARE(shown.json()["days"].toInt(), 2);
        QVERIFY(!shown.json()["set"].toBool());
        QVERIFY(!cli(f, {"flock", "alarms", "--days", "2", "--json"}).json()["set"].toBool());
        // The comma in 92,5 is read as a decimal point. Days go to the Growth section, while the
        // band goes to General as uniformityband.
        const Run set =
            cli(f, {"flock", "alarms", "--days", "4", "--percent", "92,5", "--band", "15", "--json"});
        QCOMPARE(set.status, 0);
        QCOMPARE(set.json()["days"].toInt(), 4);
        QCOMPARE(set.json()["percent"].toDouble(), 92.5);
        QCOMPARE(set.json()["band"].toInt(), 15);
        QVERIFY(set.json()["set"].toBool());
        QCOMPARE(f.dm.settings().file().readString("Growth", "alarmdays"), QString("4"));
        QCOMPARE(f.dm.settings().file().readString("General", "uniformityband"), QString("15"));
        // The text form lists percent, uniformity, days and band; the untouched uniformity reads
        // 70.
        QCOMPARE(cli(f, {"flock", "alarms"}).out, QString("percent 92.5\nuniformity 70\ndays 4\nband 15\n"));
        // Each out-of-range or non-numeric value gives status 2. The stored days stay at 4, so a
        // refused call writes nothing.
        for (const QStringList& refused : {QStringList{"--days", "-1"}, QStringList{"--uniformity", "101"},
                                           QStringList{"--band", "51"}, QStringList{"--percent", "x"}})
            QCOMPARE(cli(f, QStringList{"flock", "alarms"} + refused).status, 2);
        QCOMPARE(f.dm.settings().file().readString("Growth", "alarmdays"), QString("4"));
    }

    // Compares three flocks in JSON, PNG and text form, then picks the newest flocks of house 5 in
    // one step.
    void compareThreeFlocks()
    {
        FlockFixture f;
        // a and b are checked out after 10 and 12 days of weighings; c stays open with 6 days at
        // 95 % of the curve.
        const int a = addBroilerFlock(f, 10, 1.0, QDate(2026, 1, 1));
        QCOMPARE(cli(f, {"flock", "checkout", QString::number(a), "2026-01-20"}).status, 0);
        const int b = addBroilerFlock(f, 12, 1.05, QDate(2026, 2, 1));
        QCOMPARE(cli(f, {"flock", "checkout", QString::number(b), "2026-02-20"}).status, 0);
        const int c = addBroilerFlock(f, 6, 0.95, QDate(2026, 3, 1));
        const QString png = f.home.filePath("compare.png");
        // Flocks come back in the order given, c first, and the per-row differences are taken
        // against that first flock.
        const Run run = cli(f, {"flock", "compare", QString::number(c), QString::number(a),
                                QString::number(b), "--png", png, "--json"});
        QCOMPARE(run.status, 0);
        const QJsonArray flocks = run.json()["flocks"].toArray();
        QCOMPARE(flocks.size(), 3);
        QCOMPARE(flocks[0]["_id"].toInt(), c);
        QCOMPARE(flocks[1]["number"].toInt(), 5);
        const QJsonArray points = flocks[2]["points"].toArray();
        // b's 12 points run from age 1 to 12 and follow 1.05 times the curve within a gram.
        QCOMPARE(points.size(), 12);
        QCOMPARE(points[0]["age"].toInt(), 1);
        QCOMPARE(points[11]["age"].toInt(), 12);
        QVERIFY(std::abs(points[11]["avg"].toDouble() - 1.05 * *ExampleCurves::broilerCurve().targetAt(12)) <=
                1);
        // The PNG is drawn at 900 × 420 pixels.
        QCOMPARE(QImage(png).size(), QSize(900, 420));
        // One row per age any of them has, null where a flock has no weighing.
        const QJsonArray rows = run.json()["rows"].toArray();
        QCOMPARE(rows.size(), 12);
        const QJsonObject day5 = rows[4].toObject();
        QCOMPARE(day5["age"].toInt(), 5);
        // difference[i] is flock i's average less that of flock 0, here c.
        QCOMPARE(day5["difference"][2].toDouble(), day5["avg"][2].toDouble() - day5["avg"][0].toDouble());
        // The first flock was weighed up to day 6: no difference to it after that.
        const QJsonObject day8 = rows[7].toObject();
        QCOMPARE(day8["age"].toInt(), 8);
        QVERIFY(day8["avg"][0].isNull());
        QCOMPARE(day8["avg"][2].toDouble(), points[7]["avg"].toDouble());
        QVERIFY(day8["difference"][1].isNull() && day8["difference"][2].isNull());
        // Two of them have left the house: the mean is theirs.
        const QJsonObject reference = run.json()["reference"].toObject();
        QVERIFY(reference["closedOnly"].toBool());
        QCOMPARE(reference["flocks"].toArray(), (QJsonArray{a, b}));
        // The text form: every age of the two, a dash where the newer one was not weighed yet.
        const QStringList lines = cli(f, {"flock", "compare", QString::number(c), QString::number(a)})
                                      .out.split('\n', Qt::SkipEmptyParts);
        // The text form has one line before the ages 1 to 10 of a, 11 lines in all. At age 7, c
        // has no weighing, so that row shows a dash and no bracketed difference, while age 6 still
        // has one.
        QCOMPARE(lines.size(), 11);
        QVERIFY2(lines[7].startsWith("7  –  ") && !lines[7].contains('('), qPrintable(lines[7]));
        QVERIFY2(lines[6].startsWith("6  ") && lines[6].contains(" (+"), qPrintable(lines[6]));
        // A single flock is too few to compare (status 2); an unknown id gives status 1.
        QCOMPARE(cli(f, {"flock", "compare", QString::number(a)}).status, 2);
        QCOMPARE(cli(f, {"flock", "compare", QString::number(a), "999"}).status, 1);

        // The last flocks of a house in one step, newest first.
        const Run last = cli(f, {"flock", "compare", "--house", "5", "--last", "2", "--json"});
        QCOMPARE(last.status, 0);
        QCOMPARE(last.json()["flocks"][0]["_id"].toInt(), c);
        QCOMPARE(last.json()["flocks"][1]["_id"].toInt(), b);
        QCOMPARE(cli(f, {"flock", "compare", "--house", "5", "--json"}).json()["flocks"].toArray().size(), 3);
        // An empty house gives status 1. --last 7, and --house mixed with ids, are both rejected
        // with status 2.
        QCOMPARE(cli(f, {"flock", "compare", "--house", "6"}).status, 1);
        QCOMPARE(cli(f, {"flock", "compare", "--house", "5", "--last", "7"}).status, 2);
        QCOMPARE(cli(f, {"flock", "compare", "--house", "5", QString::number(a)}).status, 2);
    }

    // Checks the chart points of a 42-day flock, first plain and then with a curve and the age
    // axis, and one pixel of the PNG.
    void chartOfASlaughteredFlockShowsItsLastWeek()
    {
        FlockFixture f;
        const QString id = QString::number(addBroilerFlock(f, 42));
        // Without a curve the chart is weekly, with points at x = 7, 14, …, 42.
        const QJsonObject plain = cli(f, {"flock", "chart", "5", "--json"}).json().object();
        QVERIFY(plain["weekly"].toBool());
        QList<double> xs;
        for (const QJsonValue& p : plain["points"].toArray())
            xs << p["x"].toDouble();
        QCOMPARE(xs, (QList<double>{7, 14, 21, 28, 35, 42}));
        // With a curve and the age axis, the picture is the window's: weeks of age and a legend.
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler", "--age-axis"}).status, 0);
        const QString png = f.home.filePath("chart.png");
        // With --age-axis the same weekly points sit at x = 6, 13, …, 41.
        const QJsonObject byAge = cli(f, {"flock", "chart", "5", "--json", "--png", png}).json().object();
        xs.clear();
        for (const QJsonValue& p : byAge["points"].toArray())
            xs << p["x"].toDouble();
        QCOMPARE(xs, (QList<double>{6, 13, 20, 27, 34, 41}));
        const QImage image(png);
        // The legend's frame at the top left of the plot, silver on white.
        QCOMPARE(image.pixelColor(58, 34), QColor(0xC0, 0xC0, 0xC0));
    }

    // Writes a flock report as PDF in German and in English and reads its text back through
    // pdftotext. It also checks the rejected argument sets and the VRB output.
    void flockReportInTwoLanguages()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        FlockFixture f;
        const QString id = QString::number(addBroilerFlock(f, 30, 0.9));
        QCOMPARE(cli(f, {"flock", "target", id, "Beispiel Broiler"}).status, 0);
        // Writes the report in one language and returns the CLI result together with the PDF's
        // text. -layout keeps each table row on one line, and - sends the text to standard output.
        const auto text = [&](const QString& lang) {
            const QString pdf = f.home.filePath(lang + ".pdf");
            const Run run = cli(f, {"flock", "report", id, "--pdf", pdf, "--lang", lang});
            QProcess p;
            p.start(pdftotext, {"-layout", pdf, "-"});
            p.waitForFinished();
            return std::pair{run, QString::fromUtf8(p.readAllStandardOutput())};
        };
        const auto [de, german] = text("de");
        QCOMPARE(de.status, 0);
        // The CLI answers with the file written and its page count, two here.
        QCOMPARE(de.out, f.home.filePath("de.pdf") + ": 2 pages\n");
        for (const char* expected : {"Herdenbericht - Broiler 12", "Tage gewogen", "Beispiel Broiler",
                                     "Seite 2 / 2", "Uniformität", "vom Ziel"})
            QVERIFY2(german.contains(expected), expected);
        const auto [en, english] = text("en");
        QCOMPARE(en.status, 0);
        for (const char* expected : {"Flock report - Broiler 12", "Days weighed", "Latest average"})
            QVERIFY2(english.contains(expected), expected);
        QVERIFY(!english.contains("Herdenbericht"));
        // Every day has its row: the newest day's date and its 90 % of target.
        QVERIFY(english.contains(QLocale().toString(QDate(2026, 3, 31), QLocale::ShortFormat)));
        QVERIFY(english.contains("90.0"));

        // A call without an output option, or with the unknown language fr, is rejected with
        // status 2; an unknown flock gives status 1.
        QCOMPARE(cli(f, {"flock", "report", id}).status, 2);
        QCOMPARE(cli(f, {"flock", "report", id, "--pdf", "x.pdf", "--lang", "fr"}).status, 2);
        QCOMPARE(cli(f, {"flock", "report", "999", "--pdf", "x.pdf"}).status, 1);
        // The VRB form is written to the named file; only a size above 1000 bytes is checked.
        const QString vrb = f.home.filePath("flock.vrb");
        QCOMPARE(cli(f, {"flock", "report", id, "--vrb", vrb}).status, 0);
        QVERIFY(QFileInfo(vrb).size() > 1000);
    }
};

QTEST_MAIN(TestGrowthCli)
#include "test_growth_cli.moc"
