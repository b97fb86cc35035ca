/*
 * Tests HistogramChart and Histogram. Weighings are added to a series database and drawn through
 * the main window's chart, then checked in the histogram's counts, borders and arrows and in the
 * pixels of the rendered images. ChartFixture sets up a temporary program home, the series
 * database, the selection state with its weight unit and the chart over them; draw stores a series
 * and picks a range entry. The image checks find bars by colour from the bar base, compare labels
 * with text drawn in the same font, and probe single pixels for frame, axis, average marks and
 * arrows. A database without tables must make GetWeightHisto throw.
 */
#include "SeriesFixture.h"
#include "TempProgramHome.h"
#include "core/KorvaError.h"
#include "stats/HistogramChart.h"

#include <QPainter>
#include <QtTest>

namespace {

// Size of the chart image, checked below; the pixel positions in the tests are measured in it.
constexpr int W = 644;
constexpr int H = 314;
// Bar colours for the two distributor codes, and the arrow colour.
const QColor blue(0, 0, 255);
const QColor orange(255, 165, 0);
const QColor red(255, 0, 0);

// "1000 3000x3" is a weighing of 1000 g and one of 3000 g for three birds.
QList<Weighing> weighings(const QString& text)
{
    QList<Weighing> list;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split('x');
        // A part without 'x' counts as one bird; toInt turns text that is not a number into 0.
        list.append({parts[0].toInt(), parts.size() > 1 ? parts[1].toInt() : 1});
    }
    return list;
}

// A program home with the chart of the main window over it, in grams or pounds.
struct ChartFixture
{
    // Members are built in declaration order, so home, the database, state and histogram exist
    // before chart receives them; the unit is set in the body, after chart is built.
    explicit ChartFixture(const QString& unit = "g", HistogramChart::Translate translate = {})
        : chart(histogram, fx.db(), state, std::move(translate))
    {
        state.unit.WeightUnit = unit;
        // Any unit other than "lbs" keeps a factor of 1, as grams.
        state.unit.UnitFactor = unit == "lbs" ? WeightUnit::PoundsPerGram : 1.0;
    }
    int add(const QString& series) { return fx.add({.weighings = weighings(series)}); }
    // Draws the series over range entry `index`, as choosing the entry in the list does.
    void draw(const QString& series, int index = 2)
    {
        const int id = add(series);
        chart.zeichnegrafik(id);
        chart.tenkgClick(index);
    }

    TempProgramHome home;
    SeriesFixture fx{home.filePath("korva.db")};
    SelectionState state;
    Histogram histogram{state.unit};
    HistogramChart chart;
};

// Height of the bar standing at x, in pixels of `colour` above the bar base.
int barHeightAt(const QImage& image, int x, const QColor& colour)
{
    int height = 0;
    // The base lies 34 pixels above the bottom; counting stops at the first pixel of another
    // colour, so a base of another colour gives 0.
    for (int y = image.height() - 34; y >= 0 && image.pixelColor(x, y) == colour; --y)
        ++height;
    return height;
}

bool hasPixelOf(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

bool hasDarkPixel(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Whether `text` written with its top-left corner at (x, y) in the chart's font is what the image
// shows there.
bool showsText(const QImage& image, int x, int y, const QString& text)
{
    QImage expected(image.size(), image.format());
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setFont(QFont("Tahoma", 8));
    const QFontMetrics fm = p.fontMetrics();
    // drawText puts the baseline at the y given, so the ascent is added to place the top of the
    // text at y.
    p.drawText(x, y + fm.ascent(), text);
    p.end();
    // The frame's bottom line lies just below the labels.
    const QRect area = QRect(x, y, fm.horizontalAdvance(text), fm.height()) & QRect(0, 0, W, H - 1);
    // Only the text's own rectangle is compared pixel by pixel, so a single differing pixel there
    // makes the result false.
    return image.copy(area) == expected.copy(area);
}

} // namespace

class TestHistogram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countsBirdsIntoClassesAndFindsTheArrows_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("series");
        QTest::addColumn<QString>("classes"); // "class:count" of every shown class that is not empty
        QTest::addColumn<int>("beyond");      // counter 0
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");

        // Entry 2 spans 1000 to 2000 g in 20 classes of 50 g, class k holding lo+(k-1)*50 to
        // lo+k*50-1: 1050 gives (1050-1000)/50+1 = 2. 999 below and 2000 on the hi border raise
        // the arrows.
        QTest::newRow("borders reach the arrows") << "g" << 2 << "999 1000 1049 1050 2000"
                                                  << "1:2 2:1" << 0 << true << true;
        QTest::newRow("inside the range") << "g" << 2 << "1001 1999"
                                          << "1:1 20:1" << 0 << false << false;
        QTest::newRow("beyond the counters") << "g" << 2 << "26000"
                                             << "" << 1 << false << true;
        // The result shows the 3000 g weighing taken as three birds of 1000 g: class 1 holds 3,
        // and a weight on lo also raises the left arrow.
        QTest::newRow("three birds at once") << "g" << 2 << "3000x3"
                                             << "1:3" << 0 << true << false;
        // Entry 5 spans 3000 to 9000 g in classes of 300 g: 3299 is still class 1, 3300 class 2
        // and 8999 class 20.
        QTest::newRow("class width 300") << "g" << 5 << "3000 3299 3300 8999"
                                         << "1:2 2:1 20:1" << 0 << true << false;
        // Classes of a tenth of a pound from 2 lbs on: 1000 g are 22 tenths, 1361 g 30, 2268 g 50.
        QTest::newRow("tenths of a pound") << "lbs" << 2 << "1000 1361 2268"
                                           << "3:1 11:1" << 0 << false << true;
    }
    void countsBirdsIntoClassesAndFindsTheArrows()
    {
        QFETCH(QString, unit);
        QFETCH(QString, classes);
        ChartFixture f(unit);
        QFETCH(QString, series);
        QFETCH(int, range);
        f.draw(series, range);

        QString shown;
        // Only classes with a count are listed, in class order, which is the form of the "classes"
        // column.
        for (int i = 1; i <= f.histogram.n(); ++i)
            if (f.histogram.shownCount(i) > 0)
                shown += QStringLiteral("%1:%2 ").arg(i).arg(f.histogram.shownCount(i));
        QCOMPARE(shown.trimmed(), classes);
        QTEST(f.histogram.counter(0), "beyond");
        QTEST(f.histogram.leftArrow(), "left");
        QTEST(f.histogram.rightArrow(), "right");
        // After a draw, the chart's arrow panels follow the histogram's arrows.
        QCOMPARE(f.chart.leftPanelsVisible(), f.histogram.leftArrow());
        QCOMPARE(f.chart.rightPanelsVisible(), f.histogram.rightArrow());
    }

    void workingRangeOfAnEntry_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("n");
        // In the gram rows n*w covers hi-lo: 20*50 = 1000 and 20*1250 = 25000.
        QTest::newRow("grams, first") << "g" << 0 << 0 << 1000 << 50 << 20;
        QTest::newRow("grams, last") << "g" << 8 << 15000 << 40000 << 1250 << 20;
        // Pound bounds are in tenths: 2-5 lbs runs from 20 to 50.
        QTest::newRow("pounds 2-5") << "lbs" << 2 << 20 << 50 << 1 << 30;
        QTest::newRow("pounds 2-7") << "lbs" << 3 << 20 << 70 << 2 << 25;
        QTest::newRow("pounds 22-45") << "lbs" << 6 << 220 << 450 << 11 << 20;
    }
    void workingRangeOfAnEntry()
    {
        QFETCH(QString, unit);
        QFETCH(int, range);
        ChartFixture f(unit);
        f.draw("1500", range);
        QTEST(f.histogram.lo(), "lo");
        QTEST(f.histogram.hi(), "hi");
        QTEST(f.histogram.w(), "w");
        QTEST(f.histogram.n(), "n");
        // shownCounts holds one entry per class.
        QCOMPARE(f.histogram.shownCounts().size(), f.histogram.n());
    }

    void rangeListTexts()
    {
        ChartFixture grams;
        QCOMPARE(grams.chart.filterauswahl3(),
                 QStringList({"0g-1000g", "500g-1500g", "1000g-2000g", "1000g-3000g", "2000g-6000g",
                              "3000g-9000g", "10000g-20000g", "15000g-30000g", "15000g-40000g"}));
        // The translate function turns "lbs" into "lb" for the list texts; other strings pass
        // unchanged.
        ChartFixture pounds("lbs", [](const QString& s) { return s == "lbs" ? QString("lb") : s; });
        QCOMPARE(pounds.chart.filterauswahl3(),
                 QStringList({"0lb-3lb", "1lb-4lb", "2lb-5lb", "2lb-7lb", "4lb-14lb", "6lb-20lb", "22lb-45lb",
                              "33lb-67lb", "33lb-89lb"}));
        // checkBorderHisto gives the same text as entry 2 of the list.
        QCOMPARE(pounds.chart.checkBorderHisto(2), QString("2lb-5lb"));
    }

    void drawsBarsFrameMarksAndArrows_data()
    {
        QTest::addColumn<QString>("distributor");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("blue bars") << "vondral" << blue;
        QTest::newRow("orange bars for bv") << "bv" << orange;
    }
    void drawsBarsFrameMarksAndArrows()
    {
        ChartFixture f;
        QFETCH(QString, distributor);
        QFETCH(QColor, colour);
        // The two rows differ only in this code and in the bar colour they expect, so it is set
        // before draw renders.
        f.state.DistributorCode = distributor;
        // The average mark is placed from this value; 1500 g gives x 322 below.
        f.state.statistics.average = 1500;
        f.draw("999 1000 1049 1050 2000");
        const QImage& image = f.chart.histoImage();
        QCOMPARE(image.size(), QSize(W, H));

        // Class 1 holds the most birds: its bar takes the whole room of H - 43 pixels, twice class 2.
        QCOMPARE(barHeightAt(image, 16, colour), 270);
        // Each class takes 32 pixels: x 16 and 48 are the middles of classes 1 and 2, and x 0 and
        // 32 are their first columns.
        QCOMPARE(barHeightAt(image, 32 + 16, colour), 135);
        QCOMPARE(barHeightAt(image, 2 * 32 + 16, colour), 0);
        QCOMPARE(image.pixelColor(0, H - 40), QColor(Qt::white)); // bars keep a pixel apart
        QCOMPARE(image.pixelColor(32, H - 40), QColor(Qt::white));
        // From x 64 on, where class 3 begins, the bar colour appears nowhere.
        QVERIFY(!hasPixelOf(image, QRect(2 * 32, 0, W - 2 * 32, H), colour));
        QVERIFY(hasDarkPixel(image, QRect(32 + 15, H - 46 - 135, 10, 12))); // the count "1" above class 2
        // Nothing dark lies in the left part of class 2 at that height, so the count is not drawn
        // at the bar's left edge.
        QVERIFY(!hasDarkPixel(image, QRect(32 + 1, H - 46 - 135, 13, 12)));

        // Only the bottom part of the frame stays; the axis runs across.
        QCOMPARE(image.pixelColor(100, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, 100), QColor(Qt::white));
        QCOMPARE(image.pixelColor(W - 1, 100), QColor(Qt::white));
        // The bottom corners at H-5 are black while both edges are white at mid-height, so only
        // the bottom of the frame remains.
        QCOMPARE(image.pixelColor(0, H - 5), QColor(Qt::black));
        QCOMPARE(image.pixelColor(W - 1, H - 5), QColor(Qt::black));
        QCOMPARE(image.pixelColor(300, H - 1), QColor(Qt::black));
        // The axis is one pixel high at H-31, with white just above it.
        QCOMPARE(image.pixelColor(600, H - 31), QColor(Qt::black));
        QCOMPARE(image.pixelColor(600, H - 32), QColor(Qt::white));

        // Average 1500 g at x 322, its ±10 % at 225 and 418, joined by a line 3 pixels thick.
        for (const int x : {322, 225, 418}) {
            QCOMPARE(image.pixelColor(x, H - 27), QColor(Qt::black));
            QCOMPARE(image.pixelColor(x, H - 17), QColor(Qt::black));
        }
        QCOMPARE(image.pixelColor(322, H - 28), QColor(Qt::white));
        // The joining line is black at H-22 and white at H-25, and it does not run past the marks,
        // as x 200 and 450 show.
        QCOMPARE(image.pixelColor(300, H - 22), QColor(Qt::black));
        QCOMPARE(image.pixelColor(300, H - 25), QColor(Qt::white));
        QCOMPARE(image.pixelColor(200, H - 22), QColor(Qt::white));
        QCOMPARE(image.pixelColor(450, H - 22), QColor(Qt::white));

        // Both arrows: heads pointing outwards, tips at the ends of the strip.
        const QImage& strip = f.chart.arrowImage();
        // The strip is W wide and 52 high, with the tips on the middle row 26.
        QCOMPARE(strip.size(), QSize(W, 52));
        QCOMPARE(strip.pixelColor(0, 26), red);
        // 20 pixels from the tip, the head reaches 20 rows above the middle but not 21.
        QCOMPARE(strip.pixelColor(20, 26 - 20), red);
        QCOMPARE(strip.pixelColor(20, 26 - 21), QColor(Qt::white));
        // At x 45 the shaft reaches 6 rows below the middle but not 7.
        QCOMPARE(strip.pixelColor(45, 26 + 6), red);
        QCOMPARE(strip.pixelColor(45, 26 + 7), QColor(Qt::white));
        // The right arrow is checked at the mirrored points; x W-51 on the middle row lies past
        // the end of its shaft.
        QCOMPARE(strip.pixelColor(W - 20, 26 + 20), red);
        QCOMPARE(strip.pixelColor(W - 45, 26 - 6), red);
        QCOMPARE(strip.pixelColor(W - 51, 26), QColor(Qt::white));

        // A series inside the range clears the arrows of the one before.
        f.draw("1500");
        // No red is left anywhere in the strip.
        QVERIFY(!hasPixelOf(f.chart.arrowImage(), f.chart.arrowImage().rect(), red));
    }

    void axisLabels_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("range");
        QTest::addColumn<QStringList>("labels"); // lo, the three inner ones, hi
        QTest::addColumn<int>("right");          // x of the hi label
        // The inner labels start at (W-1)/4 = 160, (W-1)/2 = 321 and 481; lo starts at 2 and hi at
        // the given x.
        QTest::newRow("grams") << "g" << 2 << QStringList{"1000g", "1250g", "1500g", "1750g", "2000g"}
                               << W - 36;
        // The six-character "30000g" makes the hi label start further left, at W-41.
        QTest::newRow("five-digit grams")
            << "g" << 7 << QStringList{"15000g", "18750g", "22500g", "26250g", "30000g"} << W - 41;
        // Between 20 and 50 tenths the quarters are 27.5, 35 and 42.5, shown as "2,7", "3,5" and
        // "4,2": the tenth is cut, not rounded.
        QTest::newRow("pounds with tenths")
            << "lbs" << 2 << QStringList{"2lbs", "2,7lbs", "3,5lbs", "4,2lbs", "5lbs"} << W - 36;
        // Entry 4 runs from 40 to 140 tenths; 90 shows as "9lbs", without ",0".
        QTest::newRow("pounds without zero tenths")
            << "lbs" << 4 << QStringList{"4lbs", "6,5lbs", "9lbs", "11,5lbs", "14lbs"} << W - 36;
    }
    void axisLabels()
    {
        QFETCH(QString, unit);
        QFETCH(int, range);
        QFETCH(QStringList, labels);
        QFETCH(int, right);
        ChartFixture f(unit);
        f.draw("1500", range);
        const QImage& image = f.chart.histoImage();
        const int xs[5] = {2, (W - 1) / 4, (W - 1) / 2, (W - 1) / 2 + (W - 1) / 4, right};
        for (int k = 0; k < 5; ++k)
            QVERIFY2(showsText(image, xs[k], H - 15, labels[k]), qPrintable(labels[k]));
        // An extra character or a neighbouring label must fail, so the check cannot pass on any
        // image.
        QVERIFY(!showsText(image, xs[2], H - 15, labels[2] + "x"));
        QVERIFY(!showsText(image, xs[2], H - 15, labels[1]));
    }

    void barsNeverVanish()
    {
        ChartFixture f;
        // 400 birds in class 1 leave less than a pixel per bird.
        f.draw("400000x400 1500");
        const QImage& image = f.chart.histoImage();
        QCOMPARE(f.histogram.shownCount(1), 400);
        // 400000 g for 400 birds lands as 1000 g each in class 1, whose bar fills H-43 pixels.
        QCOMPARE(barHeightAt(image, 16, blue), H - 43);
        // The bird of 1500 g in class (1500-1000)/50+1 = 11 still gets a bar of 1 pixel.
        QCOMPARE(barHeightAt(image, 10 * 32 + 16, blue), 1);
    }

    void everyBirdOfALargeSeriesCounts()
    {
        ChartFixture f;
        QString series;
        for (int i = 0; i < 1500; ++i)
            series += "1200 ";
        f.draw(series + "2500");
        // 1200 g lands in class (1200-1000)/50+1 = 5; all 1500 birds count, and 2500 above hi 2000
        // raises the right arrow only.
        QCOMPARE(f.histogram.shownCount(5), 1500);
        QCOMPARE(f.histogram.birds(), 1501);
        QCOMPARE(f.histogram.largestWeight(), 2500);
        QVERIFY(f.histogram.rightArrow());
        QVERIFY(!f.histogram.leftArrow());
    }

    void arrowPanelsMoveThroughTheList()
    {
        ChartFixture f;
        // Entry 8 spans 15000 to 40000 g, so 45000 lies beyond and the right panels show.
        f.draw("0 45000", 8);
        QVERIFY(f.chart.rightPanelsVisible());
        // At the last entry, a right click stays at 8 and hides the right panels.
        f.chart.pnlpfeilRClick();
        QCOMPARE(f.histogram.intervalIndex(), 8);
        QVERIFY(!f.chart.rightPanelsVisible());
        QVERIFY(f.histogram.rightArrow()); // the arrow itself stays for the report

        // A left click moves to entry 7, 15000 to 30000 g, where 45000 lies beyond again.
        f.chart.pnlpfeilLClick();
        QCOMPARE(f.histogram.intervalIndex(), 7);
        QCOMPARE(f.histogram.lo(), 15000);
        QCOMPARE(f.histogram.hi(), 30000);
        QVERIFY(f.chart.rightPanelsVisible());

        // On entry 0, 0 to 1000 g, the bird of 0 g sits on lo and shows the left panels; a left
        // click there stays at 0 and hides them.
        f.chart.tenkgClick(0);
        QVERIFY(f.chart.leftPanelsVisible());
        f.chart.pnlpfeilLClick();
        QCOMPARE(f.histogram.intervalIndex(), 0);
        QVERIFY(!f.chart.leftPanelsVisible());
        f.chart.pnlpfeilRClick();
        QCOMPARE(f.histogram.intervalIndex(), 1);
        QCOMPARE(f.histogram.lo(), 500);
        QVERIFY(f.chart.leftPanelsVisible()); // the bird of 0 g lies below 500 g
    }

    void hoverValue_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("value");
        QTest::newRow("grams, middle") << "g" << 322 << "1500";
        // x maps back to lo + x*(hi-lo)/(W-1): 100 gives 1000 + 100000/643, about 1155.5, shown as
        // 1155, so the value is cut, not rounded.
        QTest::newRow("grams, cut off") << "g" << 100 << "1155";
        // In pounds the value is in tenths: 20 + 322*30/643, about 35.02, shown as "35".
        QTest::newRow("tenths of a pound") << "lbs" << 322 << "35";
    }
    void hoverValue()
    {
        QFETCH(QString, unit);
        ChartFixture f(unit);
        f.draw("1500");
        QFETCH(int, x);
        QTEST(f.chart.hoverText(x), "value");
    }

    void queryErrorReachesTheCaller()
    {
        // A named in-memory SQLite connection without tables, so the query inside GetWeightHisto
        // fails.
        QSqlDatabase empty = QSqlDatabase::addDatabase("QSQLITE", "no-tables");
        empty.setDatabaseName(":memory:");
        QVERIFY(empty.open());
        WeightUnit unit;
        Histogram histogram(unit);
        // The failure reaches the caller as a KorvaError.
        QVERIFY_THROWS_EXCEPTION(KorvaError, histogram.GetWeightHisto(empty, 1));
        empty.close();
    }
};

// QTEST_MAIN gives this file its own main, which runs TestHistogram.
QTEST_MAIN(TestHistogram)
#include "test_histogram.moc"
