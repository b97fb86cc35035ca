/*
 * Drives the main window and the command-line tool against one shared program home, and checks
 * that both produce the same files. initTestCase fills that home once with two series, and the
 * export and refusal tests read it through m_home and m_series. The device-list and generator
 * tests make their own homes so their writes stay apart. Window actions are fed queued dialog
 * answers, and CLI runs go through cli(), which runs the tool in process. Exports are compared
 * byte for byte, and exportLines strips the UTF-16 byte order mark and splits on CRLF so single
 * lines can be checked.
 */
#include "CliRun.h"
#include "DialogResponder.h"
#include "MainWindowFixture.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "app/ui/TfrmMain.h"
#include "cli/CliApp.h"
#include "core/AppFonts.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Returns an empty array when the file cannot be opened, so a file that was never written compares
// equal to empty content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Yields an empty list unless the bytes begin with the little-endian UTF-16 byte order mark; the
// rest is read as UTF-16 code units, and halving the size drops an odd trailing byte.
QStringList exportLines(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE"))
        return {};
    QStringList l =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
            .split("\r\n");
    // Every line ends in CRLF, so the split leaves one empty string after the last line; dropping
    // it makes the count equal the number of written lines.
    l.removeLast();
    return l;
}

using Run = CliRun;

Run cli(const QStringList& arguments)
{
    return runCliInProcess(arguments);
}

} // namespace

class TestExportUi : public QObject
{
    Q_OBJECT

private:
    TempProgramHome m_home;
    // Id returned for the house-4 series, which the CLI export below is given as its series
    // argument.
    int m_series = 0;

private Q_SLOTS:
    void initTestCase()
    {
        // The C locale keeps decimals as a point, as in "1150.00", and fixes the short date format
        // used in the device-list file name.
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
        // The German language setting makes window texts and dialog captions match the German
        // strings expected below.
        m_home.settings().file().writeString("General", "lang", "de");
        SeriesFixture fx(m_home.filePath("korva.db"));
        m_series = fx.add({.sn = "1111-2222",
                           .house = 4,
                           .number = 1,
                           .date = QDateTime(QDate(2026, 3, 1), QTime(6, 0)),
                           .weighings = {{1000}, {1100}, {1200}, {1300}}});
        // The comment holds a real tab character, the export's field separator, so the export has
        // to quote it.
        runSql(fx.db(), {"UPDATE testseries SET comment = 'Abteil\t2' WHERE _id = :id"}, {{":id", m_series}});
        fx.add({.sn = "3333-4444",
                .house = 2,
                .number = 9,
                .date = QDateTime(QDate(2026, 3, 2), QTime(6, 0)),
                .weighings = {{1000}, {3300, 3}}});
    }

    void quentaWritesWhatTheWindowShowsAndTheCliWritesTheSame()
    {
        MainWindowFixture f(m_home);
        auto* series = f.child<QTableView>("dbtestseries");
        // Row 1 holds the house-4 series, as its average of 1150 confirms.
        series->setCurrentIndex(series->model()->index(1, 0));
        QCOMPARE(f.stat(1, 1), QString("1150.00g ø"));

        QTemporaryDir dir;
        // The answered path has no extension; the file is read back as "Herde 4.csv", so the
        // export adds ".csv".
        f.dialogs.answerFile(dir.filePath("Herde 4"));
        QTest::mouseClick(f.child<QToolButton>("Quenta"), Qt::LeftButton);
        const DialogRequest& save = f.dialogs.requests().last();
        QCOMPARE(save.kind, DialogRequest::Kind::SaveFile);
        QCOMPARE(save.inputText,
                 QString("Export Stall-Nr 4")); // "StallNr" reads as "Stall-Nr" in the language file
        QCOMPARE(save.filter, QString("CSV-Trennzeichen getrennt (*.csv *.CSV)"));
        // The wait cursor must be gone once the export returns.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        const QByteArray bytes = readAll(dir.filePath("Herde 4.csv"));
        const QStringList l = exportLines(bytes);
        QCOMPARE(l.size(), 12);
        // The figures of the statistics panel: count, CV, average, uniformity, deviation.
        QCOMPARE(l[0], QString("Datei:\t4\t\tAnzahl:\t4\t\tVariationskoeffizient[%]:\t11.23"));
        QCOMPARE(l[1],
                 QString("Waage:\tSCALE 1111-2222\t\tDurchschnitt[g]:\t1150.00\t\tUniformität[%]\t50.00"));
        // The comment with its embedded tab appears in quotes, so the tab is not read as a
        // separator.
        QCOMPARE(
            l[2],
            QString(
                "Anmerkung:\t\"Abteil\t2\"\t\tSt.Abweichung[g]:\t129.10\t\tGeschwindigkeit[1/Stunde]:\t"));
        // The fourth weighing, stamped three minutes after the series start.
        QCOMPARE(l[8], QString("4\t4\t2026-03-01 06:03:00\t1300\t\t"));

        // scale-cli writes the very same bytes.
        const Run run =
            cli({"--home", m_home.path(), "export", QString::number(m_series), dir.filePath("cli")});
        QCOMPARE(run.status, 0);
        // The CLI prints the path it wrote, with ".csv" added to the bare name.
        QCOMPARE(run.out, dir.filePath("cli.csv") + "\n");
        QCOMPARE(readAll(dir.filePath("cli.csv")), bytes);

        // In pounds, from the menu and from the command line.
        f.child<QAction>("lbs1")->trigger();
        // Reselects the house-4 series before exporting again.
        series->setCurrentIndex(series->model()->index(1, 0));
        f.dialogs.answerFile(dir.filePath("lbs.csv"));
        QTest::mouseClick(f.child<QToolButton>("Quenta"), Qt::LeftButton);
        const QByteArray pounds = readAll(dir.filePath("lbs.csv"));
        // 1000 g / 453.592 ≈ 2.2046, written with three decimals as 2.205.
        QCOMPARE(exportLines(pounds).value(5), QString("4\t1\t2026-03-01 06:00:00\t2.205\t\t"));
        QCOMPARE(
            cli({"--home", m_home.path(), "export", QString::number(m_series), dir.filePath("lbs-cli.csv")})
                .status,
            0);
        QCOMPARE(readAll(dir.filePath("lbs-cli.csv")), pounds);
        // Back in grams, the --unit option alone must still produce the pound file.
        f.child<QAction>("Gramm1")->trigger();
        QCOMPARE(cli({"--home", m_home.path(), "export", QString::number(m_series),
                      dir.filePath("lbs-opt.csv"), "--unit", "lbs"})
                     .status,
                 0);
        QCOMPARE(readAll(dir.filePath("lbs-opt.csv")), pounds);

        // Cancelling the save dialog writes nothing.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        QTest::mouseClick(f.child<QToolButton>("Quenta"), Qt::LeftButton);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
        QCOMPARE(f.dialogs.requests().last().kind, DialogRequest::Kind::SaveFile);
    }

    void exportImportMenuAppendsTheDeviceListInTheCurrentFolder()
    {
        // Own home, so the device-list row does not reach the shared database.
        TempProgramHome home;
        {
            // The fixture lives in an inner block so it is gone before the window opens the same
            // database file.
            SeriesFixture fx(home.filePath("korva.db"));
            runSql(fx.db(),
                   {"INSERT INTO houseslist (number, dev_sn, description) VALUES (5, '1111-2222', 'Süd')"});
        }
        QTemporaryDir dir;
        // The menu writes into the current folder; the old folder is restored before any
        // comparison, because a failing QCOMPARE returns at once.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        MainWindowFixture f(home);
        // Each queued answer is used by one menu trigger, and the two triggers append the same
        // block twice.
        f.dialogs.answer(mrNo); // "Exportieren"
        f.child<QAction>("ExportImport1")->trigger();
        f.dialogs.answer(mrNo);
        f.child<QAction>("ExportImport1")->trigger();
        QDir::setCurrent(previous);
        // The umlaut of 'Süd' is stored as a single byte, and every block ends in an empty line.
        const QByteArray once = "Houseno;Seriennummer;Bezeichnung;\r\n5;1111-2222;S\xFC"
                                "d;\r\n\r\n";
        QCOMPARE(
            readAll(dir.filePath("Geräteliste " +
                                 QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) + ".txt")),
            once + once);

        // scale-cli appends to the same day's file.
        const Run run = cli({"--home", home.path(), "devicelist", "--dir", dir.path()});
        QCOMPARE(run.status, 0);
        // The CLI prints the path it appended to; trimmed drops the line end.
        QCOMPARE(readAll(run.out.trimmed()), once + once + once);
    }

    void debugButtonsGenerateAndTheWindowReloads()
    {
        TempProgramHome home;
        MainWindowFixture f(home);
        QCOMPARE(f.seriesRows(), 0);
        // Answers in prompt order: series count, weighings per series, house, scale serial, mean
        // and kind.
        f.dialogs.answerTexts({"3", "2", "12", "1234-5678", "1500", "M"});
        f.child<QPushButton>("btnGaustest")->click();
        QCOMPARE(f.seriesRows(), 3);
        QVERIFY(f.child<QWidget>("Pnlstat")->isVisible());

        f.dialogs.answer(mrNo); // "Eingabe"
        // Entry answers: weighing count, testseries id, house, serial, start weight, spread and
        // multitier.
        f.dialogs.answerTexts({"100", "8", "3", "5555-6666", "1000", "2", "1"});
        f.child<QPushButton>("btnTestData")->click();
        QCOMPARE(f.seriesRows(), 4);
        // The new series is the newest and selected after the reload.
        QCOMPARE(f.dm.fd_testseries.value(0, "dev_sn").toString(), QString("5555-6666"));
        QCOMPARE(f.state.DatenbankData.Anzahl, 100);
        QCOMPARE(f.child<QTableView>("dbmeasurements")->model()->rowCount(), 100);
    }

    void cliGeneratorsRepeatWithASeed()
    {
        QList<QJsonArray> outputs;
        QList<QList<int>> values;
        // Two fresh homes with the same seeds must store identical weights.
        for (int i = 0; i < 2; ++i) {
            TempProgramHome home;
            const Run run = cli({"--home", home.path(), "testdata", "gauss", "--series", "3", "--weights",
                                 "5", "--house", "7", "--serial", "1234-5678", "--mean", "1800", "--kind",
                                 "L", "--seed", "99", "--json"});
            QCOMPARE(run.status, 0);
            outputs << QJsonDocument::fromJson(run.out.toUtf8()).array();
            // "--seed=4" exercises the joined option form next to the spaced one.
            QCOMPARE(cli({"--home", home.path(), "testdata", "series", "--count", "10", "--start", "1000",
                          "--seed=4", "--spread", "2", "--id", "5", "--house", "6", "--serial", "1-2", "--mt",
                          "1"})
                         .status,
                     0);
            Tdm dm(home.home());
            QSqlQuery q = runSql(dm.con(), {"SELECT value FROM measurements ORDER BY _id"});
            values << QList<int>();
            while (q.next())
                values.last() << q.value(0).toInt();
        }
        QCOMPARE(outputs[0].size(), 3);
        // Series are numbered from 0, so the third one carries testseries_id 2.
        QCOMPARE(outputs[0][2].toObject()["testseries_id"].toInt(), 2);
        QCOMPARE(outputs[0][2].toObject()["weighings"].toInt(), 5);
        // The gauss run stores 3 series of 5 weights and the entered series adds 10, giving 25.
        QCOMPARE(values[0].size(), 25);
        QCOMPARE(values[0], values[1]);
    }

    // Status 2 marks arguments refused before any work; status 1 marks a failure met while
    // running, such as an unknown series or a missing folder.
    void cliRefusesBadUsage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("export without file")
            << QStringList{"export", "1"} << 2 << "needs a series id and a file";
        QTest::newRow("export of an unknown series")
            << QStringList{"export", "999", "/tmp/x"} << 1 << "no series";
        QTest::newRow("export with a generator option")
            << QStringList{"export", "1", "/tmp/x", "--seed", "1"} << 2 << "does not take --seed";
        QTest::newRow("option of another command")
            << QStringList{"stats", "1", "--dir", "/tmp"} << 2 << "stats does not take --dir";
        QTest::newRow("testdata without kind") << QStringList{"testdata"} << 2 << "gauss or series";
        QTest::newRow("gauss without mean")
            << QStringList{"testdata", "gauss", "--series", "1", "--weights", "1",
                           "--house",  "1",     "--serial", "1", "--kind",    "M"}
            << 2 << "--mean is missing";
        QTest::newRow("gauss of an unknown kind")
            << QStringList{"testdata", "gauss",    "--series", "1",      "--weights", "1",      "--house",
                           "1",        "--serial", "1",        "--mean", "9",         "--kind", "Q"}
            << 2 << "--kind must be";
        QTest::newRow("series count no number")
            << QStringList{"testdata", "series", "--count", "zehn", "--start", "1"} << 2
            << "--count must be a whole number";
        QTest::newRow("series with half the entry")
            << QStringList{"testdata", "series", "--count", "1", "--start", "1", "--spread", "2"} << 2
            << "go together";
        QTest::newRow("devicelist into no folder")
            << QStringList{"devicelist", "--dir", "/no/such/folder"} << 1 << "no folder";
    }
    void cliRefusesBadUsage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Each case gets --home, so only the listed arguments decide the outcome.
        const Run run = cli(QStringList{"--home", m_home.path()} + arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A refusal writes nothing to standard output; the message goes only to standard error.
        QCOMPARE(run.out, QString());
    }
};

QTEST_MAIN(TestExportUi)
#include "test_export_ui.moc"
