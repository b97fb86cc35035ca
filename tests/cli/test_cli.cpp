/*
 * Drives the command-line program against throwaway program homes and checks the exit status,
 * standard output and standard error of each command: series, stats, histogram, report, init and
 * readout. Most tests call the in-process runner through cli(); only the help and version test
 * starts the installed binary as a separate process. initTestCase seeds the shared home m_home
 * with two series, which the listing, stats, histogram, error and report tests read, so those
 * tests depend on that seeding running first. Tests that change settings, databases or file
 * permissions build their own TempProgramHome. The readout tests pair a home with a
 * SimulatedScale, and some change the database through Tdm between runs.
 */
#include "CliRun.h"
#include "DialogResponder.h"
#include "FileBytes.h"
#include "ReadOnlyFolder.h"
#include "SeriesFixture.h"
#include "SimulatedScale.h"
#include "TempProgramHome.h"
#include "cli/CliApp.h"
#include "core/IniFile.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "print/PageRecords.h"
#include "print/PageStore.h"
#include "print/ReportFile.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Run = CliRun;

// Returns one in-process run of the command line with these arguments; the tests read its status,
// out, err and, where used, json().
Run cli(const QStringList& arguments)
{
    return runCliInProcess(arguments);
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies rows to the slot of the same
// name without the suffix, and QtTest calls initTestCase before the others.
class TestCli : public QObject
{
    Q_OBJECT

private:
    // Shared home, seeded once in initTestCase; the commands run against it here leave its two
    // series as they are.
    TempProgramHome m_home;
    // _id of the older series, which has four one-bird weighings.
    int m_plain = 0;
    // _id of the newer series, whose first weighing holds two birds.
    int m_multi = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // Both series share a scale serial and a house. m_multi is added second and dated a day
        // later, so it must head the newest-first list.
        SeriesFixture fx(m_home.filePath("korva.db"));
        // Four single-bird weighings of 1000 to 1300 g give a mean of 1150 and a sample deviation
        // of sqrt(50000/3).
        m_plain = fx.add({.sn = "1111-2222",
                          .house = 3,
                          .number = 17,
                          .date = QDateTime(QDate(2026, 5, 1), QTime(5, 0)),
                          .weighings = {{1000}, {1100}, {1200}, {1300}}});
        // {3001, 2} is one weighing of two birds, so this series counts three birds in two
        // weighings.
        m_multi = fx.add({.sn = "1111-2222",
                          .house = 3,
                          .number = 18,
                          .date = QDateTime(QDate(2026, 5, 2), QTime(5, 0)),
                          .weighings = {{3001, 2}, {1000}}});
    }

    void seriesListsNewestFirst()
    {
        // --json writes the whole list to standard output as one array, newest series first.
        const Run run = cli({"--home", m_home.path(), "series", "--json"});
        QCOMPARE(run.status, 0);
        const QJsonArray list = QJsonDocument::fromJson(run.out.toUtf8()).array();
        QCOMPARE(list.size(), 2);
        const QJsonObject newest = list[0].toObject();
        QCOMPARE(newest["_id"].toInt(), m_multi);
        // birds sums the birds of every weighing (2 + 1), while weighings counts the two records.
        QCOMPARE(newest["birds"].toInt(), 3);
        QCOMPARE(newest["weighings"].toInt(), 2);
        QCOMPARE(newest["testseries_id"].toInt(), 18);
        QCOMPARE(newest["houses_id"].toInt(), 3);
        QCOMPARE(newest["dev_sn"].toString(), QString("1111-2222"));
        QCOMPARE(newest["date"].toString(), QString("2026-05-02 05:00:00"));

        // Options may follow the command: here --home comes after series.
        const Run text = cli({"series", "--home", m_home.path()});
        QCOMPARE(text.status, 0);
        // Three lines of text for the two series, with the newer day printed before the older.
        QCOMPARE(text.out.count('\n'), 3);
        QVERIFY(text.out.indexOf("2026-05-02") < text.out.indexOf("2026-05-01"));
    }

    void statsAreWhatTheMainWindowShows_data()
    {
        // Each row runs on one of the two seeded series; factor turns the expected gram values
        // into the unit asked for.
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("factor");
        QTest::newRow("grams") << false << "g" << 1.0;
        // 0.00220462 pounds per gram, so the 1150 g average becomes about 2.5353 lbs.
        QTest::newRow("pounds") << false << "lbs" << 0.00220462;
        QTest::newRow("multi-bird") << true << "g" << 1.0;
        QTest::newRow("multi-bird in pounds") << true << "lbs" << 0.00220462;
    }
    void statsAreWhatTheMainWindowShows()
    {
        QFETCH(bool, multi);
        QFETCH(QString, unit);
        QFETCH(double, factor);
        // The series is chosen by its _id, the number the series listing reports.
        const Run run = cli({"--home", m_home.path(), "stats", QString::number(multi ? m_multi : m_plain),
                             "--unit", unit, "--json"});
        QCOMPARE(run.status, 0);
        const QJsonObject s = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(s["multi"].toBool(), multi);
        if (multi) {
            // 3001 g for two birds is 1500.5 g a bird; the average 4001 g / 3 birds to two decimals.
            QCOMPARE(s["count"].toInt(), 3);
            // QCOMPARE on doubles compares fuzzily, so these products only need to agree to about
            // twelve significant digits.
            QCOMPARE(s["average"].toDouble(), 1333.67 * factor);
            QCOMPARE(s["max"].toDouble(), 1500.5 * factor);
            QCOMPARE(s["stddev"].toDouble(), 0.0);
            return;
        }
        // Sample standard deviation: the squared deviations from 1150 are 22500, 2500, 2500 and
        // 22500, which sum to 50000; dividing by n - 1 = 3 gives about 129.1 g.
        const double sd = std::sqrt(50000.0 / 3);
        QCOMPARE(s["count"].toInt(), 4);
        QCOMPARE(s["average"].toDouble(), 1150 * factor);
        QCOMPARE(s["min"].toDouble(), 1000 * factor);
        QCOMPARE(s["max"].toDouble(), 1300 * factor);
        QVERIFY(std::abs(s["stddev"].toDouble() - sd * factor) < 1e-9);
        // cv is a plain ratio, about 129.1 / 1150 = 0.1123. It is compared without the factor
        // because the unit cancels.
        QVERIFY(std::abs(s["cv"].toDouble() - sd / 1150) < 1e-12);
        // uniformity is expected as 50.0 in both grams and pounds.
        QCOMPARE(s["uniformity"].toDouble(), 50.0);
    }

    // The text form prints each number as the JSON does, not with float noise in the last digits.
    void statsTextShowsTheNumbersOfTheJson()
    {
        // Both runs use the same arguments, so the text and JSON outputs describe the same numbers
        // in pounds.
        const QStringList stats{"--home", m_home.path(), "stats", QString::number(m_plain), "--unit", "lbs"};
        const QString json = cli(stats + QStringList{"--json"}).out;
        const Run text = cli(stats);
        QCOMPARE(text.status, 0);
        int numbers = 0;
        // Each text line reads 'key: value'; the key looks up the matching number in the JSON text
        // by regular expression.
        for (const QString& line : text.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QString key = line.section(u':', 0, 0);
            const QString value = line.section(u':', 1).trimmed();
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\"%1\": ([-0-9.e+]+)").arg(key)).match(json);
            if (!m.hasMatch())
                continue;
            ++numbers;
            // The text must show exactly the JSON's digits, not a differently rounded form.
            QCOMPARE(value, m.captured(1));
        }
        // Seven lines must find a match, so a numeric key dropped from either form fails here.
        QCOMPARE(numbers, 7);
        // 1150 g times 0.00220462 is 2.535313, so the average line starts with 2.5353.
        QVERIFY2(text.out.contains(QRegularExpression("average: +2\\.5353\\d*\n")), qPrintable(text.out));
    }

    void mistakesEndWithAMessageAndAStatus_data()
    {
        // Each row gives the arguments that follow the shared --home, the expected exit status and
        // a part of the error text.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // In these rows, status 1 marks a failure met while running (an unknown series, an
        // unwritable file) and status 2 marks a wrong command line.
        QTest::newRow("unknown series") << QStringList{"stats", "999"} << 1 << "no series with _id 999";
        QTest::newRow("id not a number") << QStringList{"stats", "abc"} << 2 << "stats needs one series id";
        QTest::newRow("unknown option") << QStringList{"series", "--fast"} << 2 << "unknown option --fast";
        QTest::newRow("bad unit") << QStringList{"stats", "1", "--unit", "kg"} << 2
                                  << "--unit must be g or lbs";
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command frobnicate";
        QTest::newRow("bad date") << QStringList{"readout", "--since", "1.3.2026"} << 2
                                  << "--since needs a date";
        QTest::newRow("all and since")
            << QStringList{"readout", "--all", "--since", "2026-03-01"} << 2 << "exclude each other";
        // plain is a real series, so the histogram and report rows that use it fail on their
        // options and not on the lookup.
        const QString plain = QString::number(m_plain);
        QTest::newRow("histogram without output")
            << QStringList{"histogram", plain} << 2 << "needs --png FILE or --json";
        QTest::newRow("histogram without id")
            << QStringList{"histogram", "--json"} << 2 << "histogram needs one series id";
        QTest::newRow("unknown histogram series")
            << QStringList{"histogram", "999", "--json"} << 1 << "no series with _id 999";
        // The range accepts the numbers 0 to 8, so 9 is one past the end.
        QTest::newRow("range beyond the list") << QStringList{"histogram", plain, "--json", "--range", "9"}
                                               << 2 << "--range must be a number from 0 to 8";
        // 314 is the default picture height seen in histogramPicture, and any smaller height is
        // refused.
        QTest::newRow("picture too small")
            << QStringList{"histogram", plain, "--png", "h.png", "--height", "200"} << 2
            << "--height must be a number from 314";
        // The system's reason follows the path in the message, so a missing folder and a full
        // device produce different texts.
        QTest::newRow("picture not writable")
            << QStringList{"histogram", plain, "--png", "/nonexistent/h.png"} << 1
            << "cannot write /nonexistent/h.png: No such file or directory";
        // /dev/full accepts the open but fails the write with ENOSPC, so this row checks that a
        // failed write, not only a failed open, ends with status 1.
        QTest::newRow("picture onto a full disk") << QStringList{"histogram", plain, "--png", "/dev/full"}
                                                  << 1 << "cannot write /dev/full: No space left on device";
        QTest::newRow("report without output")
            << QStringList{"report", plain} << 2 << "report needs --pdf FILE or --vrb FILE";
        QTest::newRow("report in an unknown language")
            << QStringList{"report", plain, "--pdf", "r.pdf", "--lang", "fr"} << 2
            << "--lang must be cn, de, en, ru or es";
        QTest::newRow("unknown report series")
            << QStringList{"report", "999", "--vrb", "r.vrb"} << 1 << "no series with _id 999";
        QTest::newRow("report not writable")
            << QStringList{"report", plain, "--pdf", "/nonexistent/r.pdf"} << 1
            << "cannot write /nonexistent/r.pdf: No such file or directory";
        QTest::newRow("report onto a full disk") << QStringList{"report", plain, "--pdf", "/dev/full"} << 1
                                                 << "cannot write /dev/full: No space left on device";
        // An empty --home would quietly mean the default home; a line break would break settings.ini.
        QTest::newRow("empty home") << QStringList{"--home", "", "series"} << 2 << "--home needs a folder";
        // This --home=DIR comes after the valid --home from the test's prefix, and it is still
        // refused.
        QTest::newRow("home with a line break")
            << QStringList{"series", "--home=/tmp/a\nb"} << 2 << "line break or another control character";
    }
    void mistakesEndWithAMessageAndAStatus()
    {
        QFETCH(QStringList, arguments);
        // Every row runs on the seeded home, so the failures come from the arguments and not from
        // a missing home.
        const Run run = cli(QStringList{"--home", m_home.path()} + arguments);
        QTEST(run.status, "status");
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A failing command writes nothing to standard output, so a script reading it gets no
        // partial result.
        QVERIFY(run.out.isEmpty());
    }

    void histogramIsWhatTheChartShows_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<int>>("range"); // lo, hi, w, n
        QTest::addColumn<QString>("classes");  // "class:count" of every class that is not empty
        // left and right are the flags the JSON reports next to the classes; the third row expects
        // right for birds at or above hi.
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::newRow("grams, range at start")
            << false << QStringList{} << QList<int>{1000, 2000, 50, 20} << "1:1 3:1 5:1 7:1" << true << false;
        // In pounds the range counts tenths. 1000 g is about 22.0 tenths, class 22 - 20 + 1 = 3;
        // 1100 g is 24.25, class 5; 1200 g is 26.46, class 7; 1300 g is 28.66, class 9.
        QTest::newRow("tenths of a pound")
            << false << QStringList{"--unit", "lbs"} << QList<int>{20, 50, 1, 30} << "3:1 5:1 7:1 9:1"
            << false << false;
        // With range 0 the classes cover 0 to 1000 g. The birds weigh 1500.5 and 1000 g, so even
        // the bird at exactly hi counts above the range and no class is filled.
        QTest::newRow("all birds above the range")
            << true << QStringList{"--range", "0"} << QList<int>{0, 1000, 50, 20} << "" << false << true;
    }
    void histogramIsWhatTheChartShows()
    {
        QFETCH(bool, multi);
        QFETCH(QStringList, options);
        QFETCH(QList<int>, range);
        QFETCH(QString, classes);
        const QString id = QString::number(multi ? m_multi : m_plain);
        const Run run = cli(QStringList{"--home", m_home.path(), "histogram", id, "--json"} + options);
        QCOMPARE(run.status, 0);
        const QJsonObject h = QJsonDocument::fromJson(run.out.toUtf8()).object();
        // One list comparison checks all four numbers at once, in the column's order lo, hi, w, n.
        QCOMPARE((QList<int>{h["lo"].toInt(), h["hi"].toInt(), h["w"].toInt(), h["n"].toInt()}), range);
        const QJsonArray counts = h["classes"].toArray();
        // There is one entry per class, so the array length must equal n.
        QCOMPARE(counts.size(), range[3]);
        QString shown;
        // Builds 'class:count' with one-based class numbers and skips empty classes, to match the
        // row's text.
        for (int i = 0; i < counts.size(); ++i)
            if (counts[i].toInt() > 0)
                shown += QStringLiteral("%1:%2 ").arg(i + 1).arg(counts[i].toInt());
        QCOMPARE(shown.trimmed(), classes);
        QTEST(h["left"].toBool(), "left");
        QTEST(h["right"].toBool(), "right");
    }

    void histogramPicture()
    {
        // An own home, so its settings can be changed without touching m_home.
        TempProgramHome home;
        home.settings().file().writeString("General", "distributor", "bv");
        SeriesFixture fx(home.filePath("korva.db"));
        // The same four weights as m_plain, so the default classes match the grams row of
        // histogramIsWhatTheChartShows.
        const QString id = QString::number(fx.add({.weighings = {{1000}, {1100}, {1200}, {1300}}}));
        const QString file = home.filePath("histogram.png");

        const Run run = cli({"--home", home.path(), "histogram", id, "--png", file});
        QCOMPARE(run.status, 0);
        // With --png alone, the class counts still go to standard output as text; the first eight
        // of the 20 classes read 1 0 1 0 1 0 1 0.
        QVERIFY2(run.out.contains("classes: 1 0 1 0 1 0 1 0"), qPrintable(run.out));
        QImage picture(file);
        // 644 by 314 is the size drawn when neither --width nor --height is given.
        QCOMPARE(picture.size(), QSize(644, 314));
        // Pixel rows count from the top, so 314 - 40 is 40 pixels up from the bottom edge.
        QCOMPARE(picture.pixelColor(16, 314 - 40), QColor(255, 165, 0));
        // The average marks stand at the series average, 1150 g.
        QCOMPARE(picture.pixelColor(96, 314 - 27), QColor(Qt::black));
        // The pixel right of the black one is white, so at that height the mark ends at column 96.
        QCOMPARE(picture.pixelColor(97, 314 - 27), QColor(Qt::white));

        // --png and --json may be given together: the picture is written and the numbers go out as
        // JSON.
        const Run larger = cli({"--home", home.path(), "histogram", id, "--png", file, "--width", "800",
                                "--height", "400", "--json"});
        QCOMPARE(larger.status, 0);
        // The larger picture keeps 20 classes; the size changes only the drawing.
        QCOMPARE(QJsonDocument::fromJson(larger.out.toUtf8())["n"].toInt(), 20);
        QCOMPARE(QImage(file).size(), QSize(800, 400));
    }

    // The report in the language asked for, while settings.ini keeps the main window's.
    void reportInEveryLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unit");
        QTest::newRow("cn") << "cn"
                            << "KORVA - 统计分析"
                            << "g";
        QTest::newRow("de") << "de"
                            << "KORVA - Auswertung"
                            << "g";
        QTest::newRow("en") << "en"
                            << "KORVA - Evaluation"
                            << "g";
        QTest::newRow("ru") << "ru"
                            << "KORVA - Анализ"
                            << "г";
        QTest::newRow("es") << "es"
                            << "KORVA - Evaluación"
                            << "g";
    }
    void reportInEveryLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(QString, unit);
        // settings.ini is read raw before the run, so any byte the report wrote back would show in
        // the comparison.
        QFile settings(m_home.filePath("settings.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray before = settings.readAll();
        settings.close();
        QTemporaryDir dir;
        const QString pdf = dir.filePath("report.pdf");
        const QString id = QString::number(m_plain);
        // The vrb path has no extension; the output line names report.vrb, so the program adds
        // .vrb.
        const QString vrb = dir.filePath("report");
        const Run run =
            cli({"--home", m_home.path(), "report", id, "--lang", lang, "--pdf", pdf, "--vrb", vrb});
        QCOMPARE(run.status, 0);
        // The output names the vrb file with its page count, which is one for this four-weighing
        // series.
        QVERIFY2(run.out.contains(dir.filePath("report.vrb") + ": 1 pages"), qPrintable(run.out));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), before);

        // The vrb file is loaded back into a PageStore, and its first page is split into text
        // records.
        PageStore store;
        QCOMPARE(ReportFile::DateiLaden(dir.filePath("report.vrb"), store).pages, 1);
        QStringList texts;
        for (const PageRecords::Record& r : PageRecords::parse(store.page(1)))
            texts << r.text;
        // The title proves the chosen language; 1100 and 1300 are weights of the series printed as
        // text.
        QVERIFY2(texts.contains(title), qPrintable(texts.join('|')));
        QVERIFY(texts.contains("1100") && texts.contains("1300"));
        // The unit appears in brackets in at least four records; in Russian it is 'г'.
        QVERIFY(texts.filter("[" + unit + "]").size() >= 4);

        // The PDF holds the glyphs, not just the text records.
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess extract;
        // '-' makes pdftotext write the extracted text to standard output.
        extract.start(pdftotext, {pdf, "-"});
        QVERIFY(extract.waitForFinished());
        QVERIFY2(QString::fromUtf8(extract.readAllStandardOutput()).contains(title), qPrintable(title));
    }

    // A home is one folder: copied with cp -a, the copy works on its own database and never writes
    // the original's; moved, it opens where it now is. A home an older program made names its
    // database by its absolute path until the first command makes it relative.
    void copiedOrMovedHomeWorksOnItsOwnDatabase_data()
    {
        QTest::addColumn<bool>("older");
        QTest::newRow("fresh home") << false;
        QTest::newRow("older home with an absolute path") << true;
    }
    void copiedOrMovedHomeWorksOnItsOwnDatabase()
    {
        QFETCH(bool, older);
        QTemporaryDir parent;
        const QString farm = parent.filePath("farm");
        // init creates the folder farm inside the temporary parent.
        QCOMPARE(cli({"--home", farm, "init"}).status, 0);
        // An older home is imitated by writing the database path as absolute.
        if (older)
            QVERIFY(IniFile(farm + "/settings.ini").writeString("DB", "path", farm + "/korva.db"));
        const QString id =
            QString::number(SeriesFixture(farm + "/korva.db").add({.weighings = {{1000}, {1200}}}));

        // This first command is what turns the path relative; the next line checks that it now
        // reads korva.db.
        QCOMPARE(cli({"--home", farm, "series", "--json"}).json().array().size(), 1);
        QCOMPARE(IniFile(farm + "/settings.ini").readString("DB", "path"), QString("korva.db"));

        const QString copy = parent.filePath("copy");
        // cp -a copies the folder together with its settings, so the copy's relative path leads to
        // its own korva.db.
        QCOMPARE(QProcess::execute("cp", {"-a", farm, copy}), 0);
        // These are the bytes of the original database before the copy is changed; they must still
        // match afterwards.
        const QByteArray original = readFile(farm + "/korva.db");
        // Deleting the only series in the copy empties the copy's list.
        const Run deleted = cli({"--home", copy, "series", "delete", id});
        QCOMPARE(deleted.status, 0);
        QCOMPARE(cli({"--home", copy, "series", "--json"}).json().array().size(), 0);
        QVERIFY(readFile(farm + "/korva.db") == original);

        const QString moved = parent.filePath("moved");
        // After the rename, the moved home still lists its series, because the deletion went only
        // to the copy.
        QVERIFY(QDir().rename(farm, moved));
        const Run run = cli({"--home", moved, "series", "--json"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.json().array().size(), 1);
        // Nothing on standard error: the moved home opens without a warning.
        QCOMPARE(run.err, QString());
    }

    // A database named by an absolute path outside the home is shared on purpose: it stays so.
    void databaseOutsideTheHomeStaysShared()
    {
        TempProgramHome home;
        QTemporaryDir shared;
        const QString database = shared.filePath("korva.db");
        // The shared database starts as a copy of the home's own, then gets one series.
        QVERIFY(QFile::copy(home.filePath("korva.db"), database));
        SeriesFixture(database).add({.weighings = {{1000}}});
        // The absolute path of a database outside the home goes into settings.ini.
        QVERIFY(home.settings().file().writeString("DB", "path", database));
        const QByteArray settings = readFile(home.filePath("settings.ini"));

        const Run run = cli({"--home", home.path(), "series", "--json"});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.json().array().size(), 1);
        // settings.ini stays byte for byte the same: this path is not made relative, as a path
        // inside the home is.
        QCOMPARE(readFile(home.filePath("settings.ini")), settings);
    }

    void unreadableDatabaseOrHomeFails()
    {
        TempProgramHome broken;
        // The database path names a file that does not exist.
        broken.settings().file().writeString("DB", "path", broken.filePath("gone.db"));
        // DialogResponder records the message requests the program makes; exactly one is expected,
        // and it is an error.
        DialogResponder dialogs;
        const Run run = cli({"--home", broken.path(), "series"});
        QCOMPARE(run.status, 1);
        QCOMPARE(dialogs.requests().size(), 1);
        QCOMPARE(dialogs.requests()[0].type, MsgType::Error);

        QTemporaryDir empty;
        // A folder without settings.ini is not a home: the command fails and does not create the
        // file.
        const Run noHome = cli({"--home", empty.path(), "series"});
        QCOMPARE(noHome.status, 1);
        QVERIFY(noHome.err.contains("settings.ini is missing"));
        QVERIFY(!QFile::exists(empty.filePath("settings.ini")));
    }

    // What cannot be written to the daily log never stops a command: the report is made, and the
    // script is told once why its log lines are missing.
    void reportIsMadeWhenTheLogCannotBeWritten()
    {
        TempProgramHome home;
        const int id = SeriesFixture(home.filePath("korva.db")).add({.weighings = {{1000}, {1200}}});
        // A plain file named Protokoll stands where the log folder would go, so writing the log
        // fails with 'Not a directory'.
        QFile blocking(home.filePath("Protokoll"));
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();
        QTemporaryDir elsewhere;
        // The PDF goes outside the home, so only the log is affected.
        const QString pdf = elsewhere.filePath("report.pdf");
        const Run run = cli({"--home", home.path(), "report", QString::number(id), "--pdf", pdf});
        QCOMPARE(run.status, 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // Standard error holds exactly this one line.
        QCOMPARE(run.err,
                 "the daily log is not being written: " + home.filePath("Protokoll") + ": Not a directory\n");
    }

    // A home the user may only read (here made immutable, which stops root too) still answers every
    // reading command, without a word about the files it cannot write, and keeps every byte.
    void readOnlyHomeAnswersReadingCommandsQuietly()
    {
        TempProgramHome home;
        const QString id =
            QString::number(SeriesFixture(home.filePath("korva.db")).add({.weighings = {{1000}, {1200}}}));
        // snapshot maps every file under the home, hidden ones and those in subfolders included,
        // to its bytes, with '?' for a file it cannot open.
        const auto snapshot = [&] {
            QMap<QString, QByteArray> files;
            QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
            }
            return files;
        };
        const auto before = snapshot();
        // readOnly() reports whether the immutable flag took; some file systems refuse it, and
        // then the test is skipped.
        ReadOnlyFolder readOnly(home.path());
        if (!readOnly.readOnly())
            QSKIP("the file system does not take the immutable flag here");
        QTemporaryDir elsewhere;
        const QString pdf = elsewhere.filePath("report.pdf");
        DialogResponder dialogs;
        // Each of these three reading commands must succeed, print something and leave standard
        // error empty.
        for (const QStringList& command : {QStringList{"series", "--json"}, QStringList{"stats", id},
                                           QStringList{"histogram", id, "--json"}}) {
            const Run run = cli(QStringList{"--home", home.path()} + command);
            QCOMPARE(run.status, 0);
            QVERIFY2(run.err.isEmpty(), qPrintable(command.join(' ') + ": " + run.err));
            QVERIFY(!run.out.isEmpty());
        }
        // The report is written outside the home.
        const Run report = cli({"--home", home.path(), "report", id, "--pdf", pdf});
        QCOMPARE(report.status, 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The report's log line is the one thing it would write into the home.
        QCOMPARE(report.err, "the daily log is not being written: " + home.filePath("Protokoll") +
                                 ": Operation not permitted\n");
        // No dialog request is raised either.
        QVERIFY2(dialogs.requests().isEmpty(), qPrintable(dialogs.texts().join('\n')));
        // Nothing in the home changed, compared file by file and byte by byte.
        QVERIFY(snapshot() == before);
    }

    // Texts in another language than German come from the language file: without it the command
    // still runs, in German, and says so once, naming the language file.
    void missingLanguageFileIsNamedOnce_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("warned");
        QTest::newRow("English") << "en" << true;
        QTest::newRow("German needs no file") << "de" << false;
    }
    void missingLanguageFileIsNamedOnce()
    {
        QFETCH(QString, lang);
        QFETCH(bool, warned);
        TempProgramHome home;
        const QString id =
            QString::number(SeriesFixture(home.filePath("korva.db")).add({.weighings = {{1000}, {1200}}}));
        // Removing Translator.sqlite leaves the home without its language file.
        QVERIFY(QFile::remove(home.filePath("Translator.sqlite")));
        QTemporaryDir elsewhere;
        const Run run =
            cli({"--home", home.path(), "report", id, "--lang", lang, "--pdf", elsewhere.filePath("r.pdf")});
        QCOMPARE(run.status, 0);
        if (warned) {
            // One line on standard error, which begins with the language file's path and says the
            // texts stay German.
            QCOMPARE(run.err.count('\n'), 1);
            QVERIFY2(run.err.startsWith("Language file " + home.filePath("Translator.sqlite") + ": "),
                     qPrintable(run.err));
            QVERIFY2(run.err.contains("the texts stay German"), qPrintable(run.err));
        } else {
            // German needs no language file, so nothing is said.
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        }
    }

    // The installed program, as a shell user starts it.
    void helpAndVersionOnStandardOutput_data()
    {
        // The columns are the arguments, a text that must appear and a text that must not; a row
        // with an empty absent text skips the second check.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("absent");
        QTest::newRow("help") << QStringList{"--help"} << "scale-cli [--home DIR] readout"
                              << "";
        QTest::newRow("short help") << QStringList{"-h"} << "scale-cli [--home DIR] init"
                                    << "";
        QTest::newRow("help of a command")
            << QStringList{"histogram", "--help"} << "--png writes the histogram picture"
            << "readout";
        QTest::newRow("help of init") << QStringList{"init", "--help"} << "nothing that exists is overwritten"
                                      << "histogram";
        // The flock help lists its subcommands and leaves out histogram.
        QTest::newRow("help of the flock commands") << QStringList{"flock", "--help"} << "flock checkin HOUSE"
                                                    << "histogram";
        // KORVA_VERSION is joined to the literal 'scale-cli ' at compile time, so it must be a
        // string literal.
        QTest::newRow("version") << QStringList{"--version"} << "scale-cli " KORVA_VERSION << "usage";
    }
    void helpAndVersionOnStandardOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QFETCH(QString, absent);
        QTemporaryDir nowhere; // help needs no home and makes none
        QProcess program;
        // The child process gets the test's environment unchanged.
        program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        // SCALE_CLI gives the program's path as a string macro; --home points at an empty folder.
        program.start(QStringLiteral(SCALE_CLI), QStringList{"--home", nowhere.path()} + arguments);
        // The run may take up to 30 seconds; a run that does not finish in time fails the test.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(out.contains(expected), qPrintable(out));
        if (!absent.isEmpty())
            QVERIFY2(!out.contains(absent), qPrintable(out));
        QVERIFY(program.readAllStandardError().isEmpty());
        // The folder is still empty after help or version.
        QVERIFY(QDir(nowhere.path()).isEmpty());
    }

    void initSeedsAHomeAndKeepsAnExistingOne()
    {
        QTemporaryDir parent;
        // farm/home does not exist yet, so init must create both levels.
        const QString folder = parent.filePath("farm/home");
        const Run made = cli({"--home", folder, "init"});
        QCOMPARE(made.status, 0);
        // init prints the absolute path of the home it made.
        QCOMPARE(made.out.trimmed(), QFileInfo(folder).absoluteFilePath());
        for (const char* file : {"settings.ini", "korva.db", "Translator.sqlite"})
            QVERIFY2(QFile::exists(folder + u'/' + QLatin1String(file)), file);
        // Logos must contain at least one subfolder.
        QVERIFY(!QDir(folder + "/Logos").entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        // The new home works for every other command.
        const Run listed = cli({"--home", folder, "series", "--json"});
        QCOMPARE(listed.status, 0);
        QVERIFY(QJsonDocument::fromJson(listed.out.toUtf8()).isArray());
        QVERIFY(QJsonDocument::fromJson(listed.out.toUtf8()).array().isEmpty());

        // A second init on a home in use changes nothing of it.
        const QByteArray settingsBefore = [&] {
            // The shared home's settings, read before a second init runs on it.
            QFile f(m_home.filePath("settings.ini"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const Run again = cli({"--home", m_home.path(), "init"});
        QCOMPARE(again.status, 0);
        QFile settings(m_home.filePath("settings.ini"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), settingsBefore);
        const Run series = cli({"--home", m_home.path(), "series", "--json"});
        // Both seeded series are still there after the second init.
        QCOMPARE(QJsonDocument::fromJson(series.out.toUtf8()).array().size(), 2);

        // No folder can be created under /proc, so init fails with status 1 and a message.
        const Run unwritable = cli({"--home", "/proc/korva-home", "init"});
        QCOMPARE(unwritable.status, 1);
        QVERIFY(!unwritable.err.isEmpty());
    }

    void readoutAnswersItsQuestionsFromTheOptions()
    {
        // march1 is 06:00 UTC in seconds since the epoch; the series start at fixed day offsets
        // from it.
        const qint64 march1 = QDateTime(QDate(2026, 3, 1), QTime(6, 0), QTimeZone::utc()).toSecsSinceEpoch();
        ScaleSim::ScaleState scale;
        scale.serial = "0042-0042";
        for (quint16 id = 1; id <= 3; ++id) {
            // Series 1, 2 and 3 start 0, 3 and 6 days after march1.
            const qint64 start = march1 + (id - 1) * 3 * 86400;
            // Each series is in the house equal to its id and has two weighings, the second 20
            // seconds after the first.
            scale.series.append({id, start, 1, quint32(id), {{start, 1200, 1}, {start + 20, 2500, 2}}});
        }
        TempProgramHome home;
        SimulatedScale simulated(home, scale, 5, SimulatedScale::Setting::Untouched);
        QVERIFY(simulated.start());
        const QStringList base{"--home", home.path(), "readout"};

        // A new scale needs a choice; nothing is stored without one.
        const Run undecided = cli(base + QStringList{"--port", "COM5"});
        QCOMPARE(undecided.status, 2);
        QVERIFY2(undecided.err.contains("0042-0042 is new to this database: choose --all or --since"),
                 qPrintable(undecided.err));

        // The port is given as the bare number 5. --since keeps series 2 and 3, which start on or
        // after that day, and drops series 1.
        const Run since = cli(base + QStringList{"--port", "5", "--since", "2026-03-04", "--json"});
        QCOMPARE(since.status, 0);
        const QJsonArray stored = QJsonDocument::fromJson(since.out.toUtf8()).object()["stored"].toArray();
        QCOMPARE(stored.size(), 2);
        // The first stored entry is scale series 2 in house 2, with its two weighings.
        QCOMPARE(stored[0].toObject()["testseries_id"].toInt(), 2);
        QCOMPARE(stored[0].toObject()["houses_id"].toInt(), 2);
        QCOMPARE(stored[0].toObject()["date"].toString(), QString("2026-03-04 07:00:00"));
        QCOMPARE(stored[0].toObject()["weighings"].toInt(), 2);

        // A known scale stores its new series without asking; the port comes from the settings.
        simulated.sim.state().series.append({9, march1 + 9 * 86400, 1, 4, {{march1 + 9 * 86400, 1800, 1}}});
        // The port now comes from the settings, so the next runs pass no --port.
        home.settings().setComPort("COM5");
        // The --since run made the scale known, so no choice is asked for.
        const Run known = cli(base);
        QCOMPARE(known.status, 0);
        QVERIFY2(known.out.contains("scale series 9, house 4, 2026-03-10 07:00:00): 1 weighings"),
                 qPrintable(known.out));
        // A second identical run finds nothing new and still succeeds.
        const Run nothing = cli(base);
        QCOMPARE(nothing.status, 0);
        QVERIFY(nothing.out.contains("no new series on scale 0042-0042"));

        // The device path may be given directly.
        TempProgramHome other;
        // A second home has never seen the scale; with --all it stores all four series, reached
        // through the device path.
        const Run direct =
            cli({"--home", other.path(), "readout", "--port", simulated.sim.slavePath(), "--all"});
        QCOMPARE(direct.status, 0);
        QCOMPARE(direct.out.count("stored series"), 4);
    }

    void readoutThatCannotStoreASeriesFails()
    {
        const qint64 march1 = QDateTime(QDate(2026, 3, 1), QTime(6, 0), QTimeZone::utc()).toSecsSinceEpoch();
        ScaleSim::ScaleState scale;
        scale.serial = "0042-0043";
        for (quint16 id = 1; id <= 4; ++id) {
            // Four series on consecutive days, all in house 1.
            const qint64 start = march1 + id * 86400;
            scale.series.append({id, start, 1, 1, {{start, 1200, 1}, {start + 20, 2500, 1}}});
        }
        TempProgramHome home;
        SimulatedScale simulated(home, scale, 5);
        QVERIFY(simulated.start());
        {
            Tdm dm(home.home());
            // The trigger makes the insert of testseries_id 3 fail with a full-disk message. dm
            // lives only inside this block, before the command runs.
            runSql(dm.con(), {"CREATE TRIGGER refuse BEFORE INSERT ON testseries WHEN NEW.testseries_id = 3 "
                              "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"});
        }
        const Run failed = cli({"--home", home.path(), "readout", "--all"});
        // Series 1 and 2 are stored, the failure at series 3 ends the run with status 1, and
        // series 4 is not stored.
        QCOMPARE(failed.status, 1);
        QVERIFY2(failed.err.contains("The weighing series could not be saved: Series ID 3, ") &&
                     failed.err.contains("database or disk is full"),
                 qPrintable(failed.err));
        QCOMPARE(failed.out.count("stored series"), 2);

        {
            Tdm dm(home.home());
            // With the trigger dropped, inserts succeed again.
            runSql(dm.con(), {"DROP TRIGGER refuse"});
        }
        // This run has no --all: the scale is known now, and the run picks up exactly series 3 and
        // 4.
        const Run next = cli({"--home", home.path(), "readout"});
        QCOMPARE(next.status, 0);
        QVERIFY2(next.out.contains("(scale series 3,") && next.out.contains("(scale series 4,"),
                 qPrintable(next.out));
        QCOMPARE(next.out.count("stored series"), 2);
    }

    void readoutNamesAPortItMayNotOpen()
    {
        // Root opens the file whatever its permission bits, so the expected refusal would not
        // occur.
        if (::geteuid() == 0)
            QSKIP("root opens every device");
        QTemporaryDir dir;
        // An ordinary file with no permission bits is given as the port.
        const QString device = dir.filePath("ttyUSB9");
        QFile node(device);
        QVERIFY(node.open(QIODevice::WriteOnly));
        node.close();
        QVERIFY(node.setPermissions(QFileDevice::Permissions()));
        const Run run = cli({"--home", m_home.path(), "readout", "--port", device});
        QCOMPARE(run.status, 1);
        // The message names the file and points to the group to join, instead of saying the scale
        // was not found.
        QVERIFY2(run.err.contains("no permission to open " + device), qPrintable(run.err));
        QVERIFY2(run.err.contains("usually dialout"), qPrintable(run.err));
        QVERIFY2(!run.err.contains("not found"), qPrintable(run.err));
        QCOMPARE(run.err.count(device), 1); // said once: no port search, no second message
    }

    void readoutOnAPortAnotherProgramHolds()
    {
        ScaleSim::ScaleState scale;
        scale.serial = "0042-0044";
        TempProgramHome home;
        SimulatedScale simulated(home, scale, 6);
        QVERIFY(simulated.start());
        // Another read-out holds the port the way every component of ours does.
        const int held = ::open(QFile::encodeName(simulated.sim.slavePath()).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(held >= 0);
        // LOCK_NB makes flock return at once; 0 means the exclusive lock is held until the
        // descriptor is closed.
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        // The read-out runs while the lock is held; the descriptor is closed right after, before
        // the checks.
        const Run run = cli({"--home", home.path(), "readout", "--all"});
        ::close(held);
        QCOMPARE(run.status, 1);
        // The message names both the COM name and the device path, and no 'not found' follows it.
        QVERIFY2(
            run.err.contains("port COM6 (" + simulated.sim.slavePath() + ") is in use by another program"),
            qPrintable(run.err));
        QVERIFY2(!run.err.contains("not found"), qPrintable(run.err));
    }

    void readoutWithoutAScaleFails()
    {
        TempProgramHome home;
        // No scale answers on COM55, so the run ends with status 1, naming the port.
        const Run run = cli({"--home", home.path(), "readout", "--port", "COM55", "--all"});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("scale not found on COM55"), qPrintable(run.err));
    }
};

// Drawing the histogram needs a graphical application.
QTEST_MAIN(TestCli)
#include "test_cli.moc"
