/*
 * Tests SeriesExport and DeviceList on series and houses written into a temporary program home.
 * Series exports are decoded from UTF-16 LE with a byte-order mark and split on CR LF, then
 * compared line by line or field by field across locales, comment quoting, pounds, English labels
 * and an empty series. Further tests check the rule for the .csv file name, that write leaves an
 * existing file alone when building fails, and how the device list is appended per day in the
 * configured code page. The import or export dialog is answered through DialogResponder.
 */
#include "DialogResponder.h"
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/KorvaError.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "export/DeviceList.h"
#include "export/SeriesExport.h"

#include <QFile>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An unreadable or missing file yields an empty array, so a comparison with expected content fails
// instead of throwing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of an export file; fails the test when it is no UTF-16 LE text with a byte-order mark.
QString utf16Text(const QByteArray& bytes)
{
    // A missing byte-order mark or an odd byte count returns a marker text, so QCOMPARE fails with
    // a readable message.
    if (!bytes.startsWith("\xFF\xFE") || bytes.size() % 2 != 0)
        return QStringLiteral("<not UTF-16 LE with BOM>");
    // Skips the two mark bytes; the rest holds (size - 2) / 2 code units, for example 4 for a
    // 10-byte file.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Lines without their CR LF; fails when a line lacks it.
QStringList lines(const QString& text)
{
    if (!text.endsWith(QStringLiteral("\r\n")))
        return {QStringLiteral("<no CR LF at the end>")};
    // Splitting "a\r\nb\r\n" gives "a", "b" and an empty tail, which removeLast drops.
    QStringList list = text.split(QStringLiteral("\r\n"));
    list.removeLast();
    return list;
}

// Figures as the main window shows them for 1000, 1100 and 1250 g.
ExportFigures threeWeights()
{
    // For 1000, 1100 and 1250 g: the mean is 3350 / 3 = 1116.67; squared deviations sum to
    // 31666.7, divided by 2 and rooted gives 125.83; 125.83 / 1116.67 = 0.1127.
    ExportFigures f;
    f.count = 3;
    f.statistics.average = 1116.6667;
    f.statistics.stda = 125.8306;
    f.statistics.vari = 0.1126841;
    f.statistics.uni = 66.666667;
    return f;
}

// Six tab characters, the line that closes the head and the weighing block.
const QString closing = QString(6, u'\t');

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private:
    // Every series here uses serial 1111-2222 and house 4; the comment is set afterwards with an
    // UPDATE.
    int addSeries(const TempProgramHome& home, const QString& comment,
                  QList<Weighing> weighings = {{1000}, {1100}, {1250}})
    {
        SeriesFixture fx(home.filePath("korva.db"));
        const int id = fx.add({.sn = "1111-2222", .house = 4, .weighings = weighings});
        runSql(fx.db(), {"UPDATE testseries SET comment = :c WHERE _id = :id"},
               {{":c", comment}, {":id", id}});
        return id;
    }

private Q_SLOTS:
    // Runs after each test function, so a default locale set by one test does not leak into the
    // next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void threeWeightsGiveElevenLines_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("colon");
        // C writes a decimal point and colons; German switches to a decimal comma; Finnish also
        // writes the time with dots.
        QTest::newRow("C") << QLocale::c() << "."
                           << ":";
        QTest::newRow("German: decimal comma") << QLocale(QLocale::German, QLocale::Germany) << ","
                                               << ":";
        QTest::newRow("Finnish: dotted time") << QLocale(QLocale::Finnish, QLocale::Finland) << ","
                                              << ".";
    }
    void threeWeightsGiveElevenLines()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, point);
        QFETCH(QString, colon);
        QLocale::setDefault(locale);
        TempProgramHome home;
        const int id = addSeries(home, "Nachmittag");
        Tdm dm(home.home());
        // build returns the file bytes without writing anything to disk.
        const QByteArray bytes = SeriesExport(dm, threeWeights()).build(id);

        QVERIFY(bytes.startsWith("\xFF\xFE"));
        // In UTF-16 LE each of CR and LF is followed by a zero byte.
        QVERIFY(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
        const QString text = utf16Text(bytes);
        // "¤" stands for the decimal separator, "§" for the time separator.
        const QString expected =
            QStringList{"Datei:\t4\t\tAnzahl:\t3\t\tVariationskoeffizient[%]:\t11¤27",
                        "Waage:\tSCALE 1111-2222\t\tDurchschnitt[g]:\t1116¤67\t\tUniformität[%]\t66¤67",
                        "Anmerkung:\tNachmittag\t\tSt.Abweichung[g]:\t125¤83\t\tGeschwindigkeit[1/Stunde]:\t",
                        closing,
                        "Datei\tNummer\tDatum und Zeit\tGewicht[g]\t\t",
                        "4\t1\t2026-03-02 06§30§00\t1000\t\t",
                        "4\t2\t2026-03-02 06§31§00\t1100\t\t",
                        "4\t3\t2026-03-02 06§32§00\t1250\t\t",
                        closing,
                        closing,
                        closing,
                        ""}
                .join("\r\n")
                .replace(u'¤', point)
                .replace(u'§', colon);
        QCOMPARE(text, expected);
        for (const QString& l : lines(text).mid(5, 3))
            QCOMPARE(l.count(u'\t'), 5); // six fields
    }

    void commentsAreQuotedWhenTheyHoldATabOrAQuote_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("field");
        // A tab or a quote wraps the whole field in quotes and doubles inner quotes; semicolons
        // and commas pass unquoted.
        QTest::newRow("plain") << "Stall links"
                               << "Stall links";
        QTest::newRow("tab") << "vorne\thinten"
                             << "\"vorne\thinten\"";
        QTest::newRow("quote") << "der \"große\" Stall"
                               << "\"der \"\"große\"\" Stall\"";
        QTest::newRow("semicolon and comma stay") << "a;b,c"
                                                  << "a;b,c";
    }
    void commentsAreQuotedWhenTheyHoldATabOrAQuote()
    {
        QFETCH(QString, comment);
        QFETCH(QString, field);
        TempProgramHome home;
        const int id = addSeries(home, comment);
        Tdm dm(home.home());
        const QStringList l = lines(utf16Text(SeriesExport(dm, threeWeights()).build(id)));
        QCOMPARE(l.size(), 11);
        // On failure, QVERIFY2 prints the actual comment line.
        QVERIFY2(l[2].startsWith("Anmerkung:\t" + field + "\t\tSt.Abweichung"), qPrintable(l[2]));
    }

    void poundsConvertTheWeightsAndNameTheUnit()
    {
        TempProgramHome home;
        const int id = addSeries(home, {});
        Tdm dm(home.home());
        ExportFigures f = threeWeights();
        // The average is already given in pounds, 2.4618, and is written as 2.46; the weights are
        // converted by the factor.
        f.unit.WeightUnit = "lbs";
        f.unit.UnitFactor = WeightUnit::PoundsPerGram;
        f.statistics.average = 2.4618;
        const QStringList l = lines(utf16Text(SeriesExport(dm, f).build(id)));
        QVERIFY(l[1].contains("\tDurchschnitt[lbs]:\t2.46\t"));
        QVERIFY(l[2].contains("\tSt.Abweichung[lbs]:\t"));
        QCOMPARE(l[4], QString("Datei\tNummer\tDatum und Zeit\tGewicht[lbs]\t\t"));
        // 1000 g comes out as 2.205 lbs, 1100 g as 2.425 and 1250 g as 2.756, with three decimals.
        QCOMPARE(l[5].section('\t', 3, 3), QString("2.205"));
        QCOMPARE(l[6].section('\t', 3, 3), QString("2.425"));
        QCOMPARE(l[7].section('\t', 3, 3), QString("2.756"));
    }

    void englishLabels()
    {
        TempProgramHome home;
        const int id = addSeries(home, {});
        Tdm dm(home.home());
        // Loads the language list, selects index 2 and loads it; the labels then come out in
        // English.
        dm.Translator1.SprachenLaden();
        dm.Translator1.setSelectedIndex(2);
        dm.Translator1.Laden();
        const QStringList l = lines(utf16Text(SeriesExport(dm, threeWeights()).build(id)));
        QCOMPARE(l[0].section('\t', 0, 0), QString("File:"));
        QCOMPARE(l[0].section('\t', 3, 3), QString("Count:"));
        QCOMPARE(l[1].section('\t', 0, 1), QString("Scale:\tSCALE 1111-2222"));
        QCOMPARE(l[1].section('\t', 3, 3), QString("Average[g]:"));
        QCOMPARE(l[2].section('\t', 6, 6), QString("Speed[1/hour]:"));
        QCOMPARE(l[4], QString("File\tNumber\tDate and Time\tWeight[g]\t\t"));
    }

    void seriesWithoutWeightsStillNamesHouseScaleAndComment()
    {
        TempProgramHome home;
        const int id = addSeries(home, "leer", {});
        Tdm dm(home.home());
        // Default figures with a count of 0, so the head still states "Anzahl: 0".
        ExportFigures f;
        const QStringList l = lines(utf16Text(SeriesExport(dm, f).build(id)));
        // Three head lines, the closing line and the column line make 5; the empty weighing block
        // is followed by the 3 closing lines.
        QCOMPARE(l.size(), 8); // 5 head lines and 3 closing lines
        QVERIFY(l[0].startsWith("Datei:\t4\t\tAnzahl:\t0\t"));
        QVERIFY(l[1].startsWith("Waage:\tSCALE 1111-2222\t"));
        QVERIFY(l[2].startsWith("Anmerkung:\tleer\t"));
    }

    void csvRule_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // ".csv" is added unless the name already ends in lowercase ".csv": ".CSV" and ".txt" get
        // it appended, and a dot in a folder name does not count.
        QTest::newRow("no dot") << "/tmp/Export StallNr 4"
                                << "/tmp/Export StallNr 4.csv";
        QTest::newRow(".txt") << "/tmp/liste.txt"
                              << "/tmp/liste.txt.csv";
        QTest::newRow(".CSV") << "/tmp/liste.CSV"
                              << "/tmp/liste.CSV.csv";
        QTest::newRow(".csv") << "/tmp/liste.csv"
                              << "/tmp/liste.csv";
        QTest::newRow("second dot") << "/tmp/liste.v2.csv"
                                    << "/tmp/liste.v2.csv.csv";
        QTest::newRow("dotted folder") << "/home/a/.local/liste"
                                       << "/home/a/.local/liste.csv";
        QTest::newRow("dotted folder, .csv") << "/home/a/.local/liste.csv"
                                             << "/home/a/.local/liste.csv";
    }
    void csvRule()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(SeriesExport::withCsvExtension(chosen), written);
    }

    void writeReplacesTheFileOnlyWhenComplete()
    {
        TempProgramHome home;
        const int id = addSeries(home, {});
        QTemporaryDir dir;
        const QString path = dir.filePath("export.csv");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier export");
        }
        Tdm dm(home.home());
        // With the measurements table renamed, building fails, so write must throw before it
        // touches the target.
        runSql(dm.con(), {"ALTER TABLE measurements RENAME TO measurements_away"});
        QVERIFY_THROWS_EXCEPTION(KorvaError, SeriesExport(dm, threeWeights()).write(id, path));
        // The earlier file keeps its content, and no leftover file sits beside it in the folder.
        QCOMPARE(readAll(path), QByteArray("earlier export"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"export.csv"});

        // With the table restored, the same call writes the complete eleven lines.
        runSql(dm.con(), {"ALTER TABLE measurements_away RENAME TO measurements"});
        SeriesExport(dm, threeWeights()).write(id, path);
        QCOMPARE(lines(utf16Text(readAll(path))).size(), 11);
        // A folder that does not exist is an error, not a silent nothing.
        QVERIFY_THROWS_EXCEPTION(KorvaError,
                                 SeriesExport(dm, threeWeights()).write(id, dir.filePath("no/such.csv")));
    }

    void deviceListIsAppendedPerDayInTheCodePage()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        // A NULL description becomes an empty field; the third description tests characters beyond
        // the default code page.
        runSql(dm.con(), {"INSERT INTO houseslist (number, dev_sn, description) VALUES "
                          "(1, '1111-2222', 'Stall ä'), (12, '2222-3333', NULL), (3, '3333-4444', 'Хлев')"});
        QTemporaryDir dir;
        const QDate day(2026, 12, 14);
        // The file for the day is named from the date and returned, so the second call appends to
        // the same file.
        const QString path = DeviceList(dm).appendToDayFile(dir.path(), day);
        QCOMPARE(path, dir.filePath("Geräteliste 14 Dec 2026.txt"));
        DeviceList(dm).appendToDayFile(dir.path(), day);
        // Each append writes a header, one line per house and a blank line; characters the default
        // code page cannot hold become question marks.
        const QByteArray once = "Houseno;Seriennummer;Bezeichnung;\r\n"
                                "1;1111-2222;Stall \xE4;\r\n"
                                "12;2222-3333;;\r\n"
                                "3;3333-4444;????;\r\n"
                                "\r\n";
        QCOMPARE(readAll(path), once + once);

        // Another code page from the settings: Cyrillic in windows-1251.
        home.settings().file().writeString("General", "codepage", "windows-1251");
        const QString cyrillic = DeviceList(dm).appendToDayFile(dir.path(), day.addDays(1));
        QVERIFY(readAll(cyrillic).contains("3;3333-4444;\xD5\xEB\xE5\xE2;\r\n"));
        // An unknown code page name makes appendToDayFile throw instead of writing.
        home.settings().file().writeString("General", "codepage", "no-such-page");
        QVERIFY_THROWS_EXCEPTION(KorvaError, DeviceList(dm).appendToDayFile(dir.path(), day));
    }

    void deviceListFileNameHoldsNoFolderSeparator()
    {
        // The date part follows the locale's short format; where the US format would separate with
        // slashes, the name uses dashes so it holds no folder separator.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(DeviceList::fileName(QDate(2026, 12, 14)), QString("Geräteliste 12-14-26.txt"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(DeviceList::fileName(QDate(2026, 12, 14)), QString("Geräteliste 14.12.26.txt"));
    }

    void onlyExportierenWritesTheDeviceList()
    {
        TempProgramHome home;
        Tdm dm(home.home());
        QTemporaryDir dir;
        DialogResponder dialogs;
        // Going by the captions checked below, "Ja" maps to "Importieren", "Nein" to "Exportieren"
        // and "Abbrechen" to "Exit".
        dialogs.answer(mrYes); // "Importieren"
        QCOMPARE(DeviceList(dm).ExportImport1Click(dir.path()), QString());
        dialogs.answer(mrCancel); // "Exit"
        QCOMPARE(DeviceList(dm).ExportImport1Click(dir.path()), QString());
        // Neither "Importieren" nor "Exit" leaves a file in the folder.
        QVERIFY(QDir(dir.path()).isEmpty());
        dialogs.answer(mrNo); // "Exportieren"
        const QString path = DeviceList(dm).ExportImport1Click(dir.path());
        // With no houses, the list holds only the header and the closing blank line.
        QCOMPARE(readAll(path), QByteArray("Houseno;Seriennummer;Bezeichnung;\r\n\r\n"));

        // The first recorded request is the question from the first click.
        const DialogRequest& question = dialogs.requests().first();
        QCOMPARE(question.type, MsgType::Warning);
        QCOMPARE(question.text,
                 QString("Wollen Sie Ihre Geräteliste in die Waage importieren, oder exportieren?"));
        QCOMPARE(question.buttonCaptions(), QStringList({"Importieren", "Exportieren", "Exit"}));
    }
};

// qExec returns the number of failed tests, which main combines with the other suite's result.
int runExportTests(int argc, char** argv)
{
    TestExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_export.moc"
