/*
 * Builds weighing reports with WeighingReport from a series stored in a temporary program home,
 * then checks the page records it writes to a PageStore, as parsed by PageRecords. The tests cover
 * how list rows split over pages and column groups, the log lines, the column layout per language,
 * the statistics block with its units, the print date per locale, the letterhead logo and lines,
 * and the distributor address. Setup holds one home, database, store and picture pool, and fills
 * ReportInputs as the main window would after a selection; build runs the report and returns its
 * page count. Records are picked out with texts, weights, text and ofKind, and a few tests draw a
 * page with PageRenderer to inspect pixels.
 */
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "data/Tdm.h"
#include "print/PageRecords.h"
#include "print/PageRenderer.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "print/WeighingReport.h"
#include "stats/SeriesStatistics.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

using PageRecords::Record;

namespace {

// Weighings of 1000, 1001, … g, so every row of the list shows which weighing it is.
QList<Weighing> numbered(int count, int birdsEach = 1)
{
    QList<Weighing> list;
    for (int i = 0; i < count; ++i)
        list.append({(1000 + i) * birdsEach, birdsEach});
    return list;
}

// A program home with one series, and what the main window hands the report after selecting it.
struct Setup
{
    TempProgramHome home;
    // Members are initialised in declaration order, so home exists before dm is built from
    // home.home().
    Tdm dm{home.home()};
    PageStore store;
    PicturePool pictures;
    ReportInputs inputs;

    explicit Setup(const QList<Weighing>& weighings, const QString& unit = "g")
    {
        {
            // The inner block ends the fixture before the statistics are read through dm.
            SeriesFixture fx(home.filePath("korva.db"));
            inputs.seriesId = fx.add({.sn = "0815-4711", .house = 7, .weighings = weighings});
        }
        SelectionState& s = inputs.selection;
        s.unit.WeightUnit = unit;
        // Only "lbs" gets a conversion factor; any other unit is taken as grams.
        s.unit.UnitFactor = unit == "lbs" ? WeightUnit::PoundsPerGram : 1.0;
        SeriesStatistics(dm.con(), s.unit.UnitFactor).load(inputs.seriesId, s.statistics);
        // The count copied here is the number of birds, not weighings, as severalBirdsPerWeighing
        // checks.
        s.DatenbankData.Anzahl = s.statistics.Anzahl;
        s.LanguageIndex = 1;
        s.DistributorCode = "vd";
        s.ScaleName = "KORVA";
        // A fixed print time keeps the printed date predictable, for example "02.03.26" on the
        // second line of the header.
        inputs.printTime = QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9));
    }

    // A new WeighingReport is built on each call, but it writes into the same store and pool, so a
    // later build replaces what an earlier one wrote.
    int build() { return WeighingReport(dm, store, pictures, inputs).WiegeberichtDrucken(); }
    QList<Record> page(int n) const { return PageRecords::parse(store.page(n)); }
};

QList<Record> texts(const QList<Record>& records, const std::function<bool(const Record&)>& match)
{
    QList<Record> found;
    // Results keep page order, which the tests rely on when they index headers, lines and rows.
    for (const Record& r : records)
        if (r.kind == Record::Kind::Text && match(r))
            found << r;
    return found;
}

// The weight column of the list: the only right-aligned 8 pt texts.
QList<Record> weights(const QList<Record>& records)
{
    return texts(records, [](const Record& r) { return r.alignment == "R" && r.size == 8; });
}

std::optional<Record> text(const QList<Record>& records, const QString& wanted)
{
    const QList<Record> found = texts(records, [&](const Record& r) { return r.text == wanted; });
    // Returns the first text record with exactly the wanted content, or nothing.
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QList<Record> ofKind(const QList<Record>& records, Record::Kind kind, int picture = 0)
{
    QList<Record> found;
    for (const Record& r : records)
        if (r.kind == kind && (picture == 0 || r.picture == picture))
            found << r;
    return found;
}

QString logText(const TempProgramHome& home)
{
    QString all;
    const QDir folder(home.filePath("Protokoll"));
    // Joins every file in the log folder in entryList order, so a line can be searched for without
    // knowing which file holds it.
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // German is the default locale, which gives decimal commas such as "1150,00".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void pagesAndBreaksFollowTheBirds_data()
    {
        QTest::addColumn<int>("weighings");
        QTest::addColumn<QList<int>>("rowsPerPage");
        // Even with no weighings, one page is written.
        QTest::newRow("no weighings") << 0 << QList<int>{0};
        QTest::newRow("one full page") << 100 << QList<int>{100};
        QTest::newRow("one row over") << 101 << QList<int>{100, 1};
        // The first page holds 100 rows and each later page 160, so 260 rows fill two pages and
        // one more row starts a third.
        QTest::newRow("two full pages") << 260 << QList<int>{100, 160};
        QTest::newRow("third page with one row") << 261 << QList<int>{100, 160, 1};
    }
    void pagesAndBreaksFollowTheBirds()
    {
        QFETCH(int, weighings);
        QFETCH(QList<int>, rowsPerPage);
        Setup s(numbered(weighings));
        const int pages = rowsPerPage.size();
        QCOMPARE(s.build(), pages);
        // The store's max equals the page count that build returns.
        QCOMPARE(s.store.max, pages);
        int position = 0;
        for (int p = 1; p <= pages; ++p) {
            const QList<Record> records = s.page(p);
            const bool first = p == 1;
            // The page total stays as the "<max>" placeholder in the record.
            QVERIFY2(text(records, QString("Seite %1 / <max>").arg(p)), qPrintable(QString::number(p)));
            // The histogram picture appears on the first page only.
            QCOMPARE(ofKind(records, Record::Kind::Picture, PicturePool::Histogram).size(), first ? 1 : 0);

            // Rows go in four groups per page, of 25 on the first page and 40 on later ones.
            const int perGroup = first ? 25 : 40;
            const int headerY = first ? 475 : 220;
            const QList<Record> rows = weights(records);
            QCOMPARE(rows.size(), rowsPerPage[p - 1]);
            for (int i = 0; i < rows.size(); ++i) {
                ++position;
                const int k = i / perGroup;
                // Row 30 on page 1 gives group k = 1 and y = 500 + 17 * 5 = 585, so its weight
                // stands at x 334 and its number at x 212.
                const int y = (first ? 500 : 245) + 17 * (i % perGroup);
                QCOMPARE(rows[i].x1, 179 + 155 * k);
                QCOMPARE(rows[i].y1, y);
                // Weights run on across pages, so the n-th row overall shows 999 + n.
                QCOMPARE(rows[i].text, QString::number(999 + position));
                const QList<Record> number =
                    texts(records, [&](const Record& r) { return r.x1 == 57 + 155 * k && r.y1 == y; });
                QCOMPARE(number.size(), 1);
                QCOMPARE(number[0].text, QString::number(position));
            }
            // A header and its line over every group that holds rows, and over no other.
            const int groups = (rows.size() + perGroup - 1) / perGroup;
            const QList<Record> headers = texts(records, [](const Record& r) { return r.text == "Nr"; });
            QCOMPARE(headers.size(), groups);
            const QList<Record> lines = ofKind(records, Record::Kind::Line);
            QCOMPARE(lines.size(), groups);
            for (int k = 0; k < groups; ++k) {
                QCOMPARE(headers[k].x1, 57 + 155 * k);
                QCOMPARE(headers[k].y1, headerY);
                QCOMPARE(headers[k].style, 1);
                QCOMPARE(lines[k].y1, headerY + 20);
                const QList<int> firstPageX{49, 204, 357, 512};
                // On page 1 the line x values do not follow the 155 step of the headers, so they
                // are listed explicitly.
                QCOMPARE(lines[k].x1, first ? firstPageX[k] : 47 + 155 * k);
                QCOMPARE(lines[k].x2 - lines[k].x1, 140);
            }
        }
        QCOMPARE(position, weighings);
    }

    // The log lines must appear in the listed order, each one found after the previous match.
    void logFollowsTheList()
    {
        Setup s(numbered(101));
        s.build();
        const QString log = logText(s.home);
        // yKor is the row's y plus 17: the first rows of page 1 log 517, the 100th logs 517 + 17 *
        // 24 = 925, and page 2 starts at 262; group 26 restarts at 517.
        const QStringList inOrder{"Drucken:1 Statistikdaten",           "Drucken1: Daten 1 xKor142 yKor517",
                                  "Drucken1: Daten 26 xKor142 yKor517", "Drucken1: Daten 100 xKor142 yKor925",
                                  "Drucken:2 Statistikdaten",           "Drucken2: Nächste Seite 0",
                                  "Drucken2: Daten 1 xKor142 yKor262",  "Drucken2: Done \n"};
        qsizetype at = 0;
        for (const QString& line : inOrder) {
            at = log.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line));
        }
    }

    // Weighings of several birds: pages follow the birds, so the last pages can hold only the
    // header and the statistics; the list shows each weighing's whole weight.
    void severalBirdsPerWeighing_data()
    {
        QTest::addColumn<int>("weighings");
        QTest::addColumn<int>("birdsEach");
        QTest::addColumn<int>("pages");
        QTest::newRow("100 weighings, 200 birds") << 100 << 2 << 2;
        // With 100 rows on the first page and 160 on each later page, 200 birds need 2 pages and
        // 500 birds need 4 (100 + 160 + 160 + 80), even though all rows fit on page 1.
        QTest::newRow("50 weighings, 500 birds") << 50 << 10 << 4;
    }
    void severalBirdsPerWeighing()
    {
        QFETCH(int, weighings);
        QFETCH(int, birdsEach);
        QFETCH(int, pages);
        Setup s(numbered(weighings, birdsEach));
        QCOMPARE(s.inputs.selection.DatenbankData.Anzahl, weighings * birdsEach);
        QCOMPARE(s.build(), pages);
        QCOMPARE(s.store.max, pages);
        const QList<Record> rows = weights(s.page(1));
        QCOMPARE(rows.size(), weighings);
        // The weight column shows the whole weighing, 1000 times the number of birds.
        QCOMPARE(rows[0].text, QString::number(1000 * birdsEach));
        for (int p = 2; p <= pages; ++p) {
            const QList<Record> records = s.page(p);
            QVERIFY(text(records, QString("Seite %1 / <max>").arg(p)));
            QVERIFY(text(records, "Anzahl"));
            // Pages after the first carry only the header frame and the statistics frame.
            QCOMPARE(ofKind(records, Record::Kind::Rectangle).size(), 2); // header and statistics frames
            QVERIFY(weights(records).isEmpty());
            QVERIFY(!text(records, "Nr"));
        }
        QVERIFY(logText(s.home).contains(QString("Drucken%1: Done").arg(pages)));
    }

    void languageLayouts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("headerStyle");
        QTest::addColumn<int>("weightRight");
        QTest::addColumn<QString>("unit");
        // Column x positions are given for the texts on header rows y 170 and 190; Chinese uses
        // size 9 and an unstyled header, and Russian shifts the weight column and changes the
        // unit.
        QTest::newRow("Chinese") << 0 << QList<int>{57, 97, 167, 217, 287, 337, 397, 457, 517, 597} << 9 << 0
                                 << 179 << "g";
        QTest::newRow("German") << 1 << QList<int>{57, 97, 167, 207, 267, 307, 347, 427, 477, 597} << 8 << 1
                                << 179 << "g";
        QTest::newRow("English") << 2 << QList<int>{57, 97, 167, 222, 277, 317, 367, 447, 497, 607} << 8 << 1
                                 << 179 << "g";
        QTest::newRow("Russian") << 3 << QList<int>{57, 87, 147, 207, 247, 307, 347, 447, 497, 597} << 8 << 1
                                 << 172 << "г";
        QTest::newRow("Spanish") << 4 << QList<int>{57, 97, 167, 222, 277, 317, 367, 447, 497, 607} << 8 << 1
                                 << 179 << "g";
    }
    void languageLayouts()
    {
        QFETCH(int, language);
        QFETCH(QList<int>, columns);
        QFETCH(QString, unit);
        Setup s(numbered(30));
        s.inputs.selection.LanguageIndex = language;
        // Building directly does the same as build; the report object just stays in scope.
        WeighingReport report(s.dm, s.store, s.pictures, s.inputs);
        report.WiegeberichtDrucken();
        const QList<Record> records = s.page(1);
        for (const int y : {170, 190}) {
            const QList<Record> row = texts(records, [y](const Record& r) { return r.y1 == y; });
            QList<int> xs;
            for (const Record& r : row) {
                xs << r.x1;
                QTEST(r.size, "size");
                QCOMPARE(r.fontName, QString("Arial"));
                QCOMPARE(r.alignment, QString("L"));
            }
            QCOMPARE(xs, columns);
        }
        QCOMPARE(text(records, "Min [" + unit + "]")->x1, columns[2]);
        QCOMPARE(text(records, "0815-4711")->x1, columns[1]);
        const auto header = text(records, "Gw.[" + unit + "]");
        QVERIFY(header);
        QTEST(header->style, "headerStyle");
        QFETCH(int, weightRight);
        // Row 25 is the first of the second group, so its x is the right edge plus 155, which is
        // 334 for German.
        QCOMPARE(weights(records)[25].x1, weightRight + 155);

        // The Russian unit belongs to that report only: the next one writes the selection's unit.
        s.inputs.selection.LanguageIndex = 1;
        s.build();
        QVERIFY(text(s.page(1), "Gw.[g]"));
        QVERIFY(text(s.page(1), "Min [g]"));
    }

    void statisticsBlockAndUnits_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("values"); // min, max, average, deviation, variation, uniformity
        QTest::addColumn<QString>("firstWeight");
        // For weights 1000 to 1300 the average is 1150; the deviation matches sqrt(50000 / 3),
        // about 129.10, and 129.10 / 1150 gives about 11.23 %.
        const QStringList grams{"1000", "1300", "1150,00", "129,10", "11,23", "50,00"};
        // In pounds, the minimum and maximum get three decimals and the other values two; the
        // percentages are unitless, so they do not change.
        const QStringList pounds{"2,205", "2,866", "2,54", "0,28", "11,23", "50,00"};
        QTest::newRow("grams") << "g" << 1 << "g" << grams << "1000";
        QTest::newRow("pounds") << "lbs" << 1 << "lbs" << pounds << "2,205";
        QTest::newRow("Russian grams") << "g" << 3 << "г" << grams << "1000";
        // In Russian the unit names are translated, but pounds are not converted back to grams.
        QTest::newRow("Russian pounds stay pounds") << "lbs" << 3 << "фунт" << pounds << "2,205";
    }
    void statisticsBlockAndUnits()
    {
        QFETCH(QString, unit);
        QFETCH(QString, label);
        QFETCH(QStringList, values);
        Setup s({{1000}, {1100}, {1200}, {1300}}, unit);
        QFETCH(int, language);
        s.inputs.selection.LanguageIndex = language;
        s.build();
        const QList<Record> records = s.page(1);
        const auto at = [&](int y, int column) {
            const QList<Record> row = texts(records, [y](const Record& r) { return r.y1 == y; });
            // QList::value returns an empty record for a missing column, so an absent cell
            // compares as an empty text instead of failing on the index.
            return row.value(column).text;
        };
        const QString inUnit = " [" + label + "]";
        QCOMPARE(at(170, 0), QString("Waage"));
        QCOMPARE(at(170, 1), QString("0815-4711"));
        QCOMPARE(at(170, 3), QString("7"));
        QCOMPARE(at(170, 5), QString("4"));
        QCOMPARE(at(170, 6), QString("Uniformität [%]"));
        QCOMPARE(at(170, 8), "Standardabweichung" + inUnit);
        // The date comes from the fixed printTime set in Setup.
        QCOMPARE(at(190, 1), QString("02.03.26"));
        QCOMPARE(at(190, 2), "Min" + inUnit);
        QCOMPARE(at(190, 4), "Max" + inUnit);
        QCOMPARE(at(190, 6), "Durchschnitt" + inUnit);
        QCOMPARE(at(190, 8), QString("Variationskoeffizient [%]"));
        QCOMPARE((QStringList{at(190, 3), at(190, 5), at(190, 7), at(170, 9), at(190, 9), at(170, 7)}),
                 values);
        QVERIFY(text(records, "Gw.[" + label + "]"));
        QFETCH(QString, firstWeight);
        QCOMPARE(weights(records)[0].text, firstWeight);
    }

    void headerAndPrintTime_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("printed");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "02.03.26 14:05:09";
        QTest::newRow("American") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/2/26 2:05:09 PM";
        QTest::newRow("Spanish, zone in brackets")
            << QLocale(QLocale::Spanish, QLocale::Spain) << "2/3/26 14:05:09";
    }
    void headerAndPrintTime()
    {
        QFETCH(QLocale, locale);
        // The print date follows the default locale's format; German is restored right after the
        // build so later tests keep it.
        QLocale::setDefault(locale);
        Setup s(numbered(3));
        s.build();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QList<Record> records = s.page(1);
        QFETCH(QString, printed);
        const auto date = text(records, "Druckdatum:  " + printed);
        QVERIFY2(date, qPrintable(printed));
        QCOMPARE(date->x1, 350);
        // The date is centred ("Z") at x 350, the same as the title.
        QCOMPARE(date->alignment, QString("Z"));
        const auto title = text(records, "KORVA - Auswertung");
        QVERIFY(title && title->size == 16 && title->style == 4 && title->x1 == 350 && title->y1 == 100);
        const Record frame = ofKind(records, Record::Kind::Rectangle).first();
        // The first rectangle is the header frame, from (47, 15) to (653, 150).
        QCOMPARE((QList<int>{frame.x1, frame.y1, frame.x2, frame.y2}), (QList<int>{47, 15, 653, 150}));
    }

    void letterheadLogoShapes_data()
    {
        QTest::addColumn<QSize>("logo"); // an empty size: png names no file
        QTest::addColumn<QString>("png");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<int>("linesX");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("mark");
        // A square logo fills 75 by 75 at (57, 30); a wide one ends at x 207 and pushes the
        // letterhead lines to x 215, while a tall one ends at y 120.
        const QRect square(QPoint(57, 30), QPoint(132, 105));
        const QColor blue(0, 0, 255);
        const QColor black(0, 0, 0);
        QTest::newRow("square logo") << QSize(200, 200) << "logo.png"
                                     << "vd" << 7 << square << 140 << black << 2;
        QTest::newRow("wide logo") << QSize(300, 100) << "logo.png"
                                   << "vd" << 5 << QRect(QPoint(57, 30), QPoint(207, 105)) << 215 << black
                                   << 2;
        QTest::newRow("tall logo") << QSize(100, 300) << "logo.png"
                                   << "bv" << 6 << QRect(QPoint(57, 30), QPoint(132, 120)) << 140 << black
                                   << 12;
        QTest::newRow("missing file: the emblem's shape") << QSize() << "gone.png"
                                                          << "zl" << 7 << square << 140 << black << 11;
        QTest::newRow("no logo, maker") << QSize() << ""
                                        << "vd" << 4 << square << 140 << blue << 2;
        QTest::newRow("no logo, second distributor") << QSize() << ""
                                                     << "zl" << 4 << square << 140 << blue << 11;
        QTest::newRow("no logo, third distributor") << QSize() << ""
                                                    << "bv" << 14 << square << 140 << black << 12;
        QTest::newRow("no logo, fourth distributor") << QSize() << ""
                                                     << "oska" << 14 << square << 140 << black << 13;
        // With an unknown code and no logo, no logo record is expected, and the first picture is
        // the mark.
        QTest::newRow("no logo, unknown code") << QSize() << ""
                                               << "vondral" << 0 << QRect() << 140 << black << 2;
    }
    void letterheadLogoShapes()
    {
        QFETCH(QSize, logo);
        QFETCH(QString, png);
        QFETCH(QString, code);
        QFETCH(int, picture);
        QFETCH(QRect, box);
        QFETCH(int, linesX);
        QFETCH(QColor, colour);
        QFETCH(int, mark);
        Setup s({});
        IniFile ini = s.home.settings().file();
        // An empty png setting stays empty; otherwise the file name is placed under the home.
        ini.writeString("General", "png", png.isEmpty() ? png : s.home.filePath(png));
        for (int i = 1; i <= 4; ++i)
            ini.writeString("General", QString("txt%1").arg(i), QString("Zeile %1").arg(i));
        if (!logo.isEmpty()) {
            // An empty logo size leaves no file, which covers both the "no logo" rows and a png
            // setting that names a missing file.
            QImage file(logo, QImage::Format_RGB32);
            file.fill(Qt::darkGreen);
            QVERIFY(file.save(s.home.filePath(png)));
        }
        s.inputs.selection.DistributorCode = code;
        s.build();
        const QList<Record> records = s.page(1);

        // Takes the first picture record only when a logo is expected.
        const QList<Record> logos = ofKind(records, Record::Kind::Picture).mid(0, picture ? 1 : 0);
        if (picture) {
            QCOMPARE(logos[0].picture, picture);
            QCOMPARE((QRect(QPoint(logos[0].x1, logos[0].y1), QPoint(logos[0].x2, logos[0].y2))), box);
            QCOMPARE(s.pictures.image(picture).isNull(), false);
            if (!logo.isEmpty())
                QCOMPARE(s.pictures.image(picture).size(), logo);
        } else {
            QCOMPARE(ofKind(records, Record::Kind::Picture).first().picture, mark);
        }
        const QList<int> lineY{36, 51, 68, 83};
        for (int i = 0; i < 4; ++i) {
            const auto line = text(records, QString("Zeile %1").arg(i + 1));
            QVERIFY(line);
            // The four letterhead lines are size 11 at y 36, 51, 68 and 83.
            QCOMPARE((QList<int>{line->x1, line->y1, line->size}), (QList<int>{linesX, lineY[i], 11}));
            QCOMPARE(PageRecords::FarbenCol(line->colour), colour);
        }
        QCOMPARE(ofKind(records, Record::Kind::Picture, mark).size(), 1);
        QVERIFY(!s.pictures.image(mark).isNull());
    }

    // A logo file that has gone missing leaves the header as the last loaded logo shaped it.
    void missingLogoKeepsTheShapeLoadedBefore()
    {
        Setup s({});
        IniFile ini = s.home.settings().file();
        QImage wide(300, 100, QImage::Format_RGB32);
        wide.fill(Qt::red);
        QVERIFY(wide.save(s.home.filePath("wide.png")));
        ini.writeString("General", "png", s.home.filePath("wide.png"));
        // The first build loads the wide logo into the pool, which keeps it after the file is
        // removed.
        s.build();
        QVERIFY(QFile::remove(s.home.filePath("wide.png")));
        s.build();
        const Record logo = ofKind(s.page(1), Record::Kind::Picture).first();
        QCOMPARE(logo.picture, int(PicturePool::LogoWide));
        QCOMPARE(logo.x2, 207);
        QCOMPARE(s.pictures.image(PicturePool::LogoWide).size(), QSize(300, 100));
    }

    // The distributor's web address stands inside the header frame, whole, on screen and paper.
    void distributorAddressStaysInsideTheFrame_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("maker") << "vd";
        QTest::newRow("second") << "zl";
        QTest::newRow("third") << "bv";
        QTest::newRow("fourth") << "oska";
        QTest::newRow("unknown code: the maker's") << "zz";
        QTest::newRow("empty code: the maker's") << "";
    }
    void distributorAddressStaysInsideTheFrame()
    {
        QFETCH(QString, code);
        Setup s(numbered(3));
        s.inputs.selection.DistributorCode = code;
        s.build();
        // The address lines are the only size-7 texts.
        const QList<Record> address = texts(s.page(1), [](const Record& r) { return r.size == 7; });
        QString joined;
        for (const Record& line : address)
            joined += line.text;
        QVERIFY2(joined.contains(".example"), qPrintable(joined));
        QImage page(s.store.pageSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        PageRenderer(s.pictures).draw(painter, s.store.page(1));
        painter.end();
        // No ink may fall right of the frame's x 653 between its top and bottom edges.
        for (int y = 16; y < 150; ++y)
            for (int x = 654; x < page.width(); ++x)
                QVERIFY2(page.pixel(x, y) == qRgb(255, 255, 255),
                         qPrintable(QString("ink at %1, %2").arg(x).arg(y)));
        // Above the print date and page number of the header's last row.
        for (const Record& line : address)
            QVERIFY(line.y1 <= 120);
    }

    void firstPageShowsTheChartAndItsArrows()
    {
        Setup s(numbered(5));
        QImage chart(644, 314, QImage::Format_RGB32);
        chart.fill(Qt::blue);
        // The pool calls this source when the page is drawn; the lambda captures chart by
        // reference, so refilling it after the build changes what is drawn.
        s.pictures.setSource(PicturePool::Histogram, [&chart] { return chart; });
        s.inputs.leftArrow = true;
        s.build();
        chart.fill(Qt::green); // the chart is read when the page is drawn, not when it is built
        QImage page(s.store.pageSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        PageRenderer(s.pictures).draw(painter, s.store.page(1));
        painter.end();
        // Green instead of blue shows that the chart was taken at drawing time.
        QCOMPARE(page.pixelColor(350, 345), QColor(Qt::green));
        QCOMPARE(page.pixelColor(75, 226), QColor(255, 0, 0));  // the left arrow's shaft
        QCOMPARE(page.pixelColor(625, 226), QColor(Qt::white)); // no right arrow
        // The maker's emblem stands in the distributor mark.
        QCOMPARE(page.pixelColor(580, 57), QColor(29, 90, 72));
    }
};

// QTEST_MAIN runs every private slot of TestReport; initTestCase sets the German locale first.
QTEST_MAIN(TestReport)
#include "test_report.moc"
