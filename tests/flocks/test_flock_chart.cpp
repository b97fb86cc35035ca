#include "core/AppFonts.h"
#include "flocks/FlockChart.h"

#include <QtTest>
#include <algorithm>

namespace {

constexpr int W = 765;
constexpr int H = 317;
const QDate first(2026, 3, 1);
const QColor red(255, 0, 0);
const QColor green(0, 128, 0);

// `n` daily rows from `first`, days listed in `skip` left out; the average grows 40 g a day.
QList<DayRow> days(int n, QList<int> skip = {}, int uniformity = 80)
{
    QList<DayRow> rows;
    for (int d = 0; rows.size() < n; ++d) {
        if (skip.contains(d))
            continue;
        DayRow r;
        r.date = first.addDays(d);
        r.avg = 40 + 40 * d;
        r.min = int(r.avg * 0.8);
        r.max = int(r.avg * 1.2);
        r.sd = 30;
        r.uniformity = uniformity;
        r.count = 100;
        rows << r;
    }
    return rows;
}

int maxOf(const QList<DayRow>& rows)
{
    int m = 0;
    for (const DayRow& r : rows)
        m = std::max(m, r.max);
    return m;
}

QList<double> xs(const FlockChart& chart)
{
    QList<double> list;
    for (const auto& p : chart.points())
        list << p.x;
    return list;
}

FlockChart draw(const QList<DayRow>& rows, int maxi, int language = 2, const QString& unit = "g")
{
    WeightUnit u;
    u.WeightUnit = unit;
    u.UnitFactor = unit == "lbs" ? WeightUnit::PoundsPerGram : 1.0;
    FlockChart chart({}, language, u);
    chart.plotflock(7, rows, maxi);
    return chart;
}

// The leftmost x of a non-white pixel in the given rows and columns.
int leftmostInk(const QImage& image, int x0, int x1, int y0, int y1)
{
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (image.pixelColor(x, y) != Qt::white)
                return x;
        }
    }
    return -1;
}

} // namespace

class TestFlockChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    void fortyRowsAreDrawnDayByDay()
    {
        const QList<DayRow> rows = days(40);
        const FlockChart chart = draw(rows, maxOf(rows));
        QVERIFY(!chart.weekly());
        QCOMPARE(chart.points().size(), 40);
        QCOMPARE(chart.timeLabels(), (QStringList{"0", "5", "10", "15", "20", "25", "30", "35", "40"}));
        // Point i at X0 + trunc(i · 665 / 40), its average at H − B − trunc(avg · 257 / maxi).
        const double xs = (W - 100) / 40.0;
        const double ys = (H - 60) / double(maxOf(rows));
        for (int i : {0, 19, 39}) {
            const FlockChart::Point& p = chart.points()[i];
            QCOMPARE(p.x, double(i + 1));
            QCOMPARE(p.px, 50 + int((i + 1) * xs));
            QCOMPARE(p.py, H - 30 - int(rows[i].avg * ys));
            QCOMPARE(chart.image().pixelColor(p.px - 1, p.py), red);
            QCOMPARE(chart.image().pixelColor(p.px + 1, p.py), red);
            QCOMPARE(chart.image().pixelColor(p.px, H - 30 - int(80 * (H - 60) / 100.0)), green);
        }
    }

    void fortyOneRowsAreDrawnByWeeks()
    {
        const QList<DayRow> rows = days(41);
        const FlockChart chart = draw(rows, maxOf(rows));
        QVERIFY(chart.weekly());
        // The first week takes 8 days, the later ones 7; the unfinished last week (days 36–40)
        // is a point of its own at the end of its week, and the axis reaches it.
        QCOMPARE(xs(chart), (QList<double>{7, 14, 21, 28, 35, 42}));
        QCOMPARE(chart.points()[0].avg, 180.0);  // days 0–7: (40 + … + 320) / 8
        QCOMPARE(chart.points()[1].avg, 480.0);  // days 8–14
        QCOMPARE(chart.points()[5].avg, 1560.0); // days 36–40
        QCOMPARE(chart.xmax(), 42.0);
        QCOMPARE(chart.points().last().px, W - 50);
        QCOMPARE(chart.timeLabels().first(), QString("0"));
        QCOMPARE(chart.timeLabels().last(), QString("40"));
    }

    void theLastWeekOfASlaughteredFlockIsDrawn()
    {
        // A 42-day flock weighed daily from day 1 to day 42: six full weeks of age, the last one
        // the week of slaughter.
        const QList<DayRow> rows = days(43).mid(1);
        const FlockChart byDate = draw(rows, maxOf(rows));
        QCOMPARE(xs(byDate), (QList<double>{7, 14, 21, 28, 35, 42}));
        QCOMPARE(byDate.points().last().avg, 1620.0); // days 37–42 of age: (1520 + … + 1720) / 6

        WeightUnit grams;
        FlockChart byAge({}, 2, grams);
        byAge.setAgeAxis(1);
        byAge.plotflock(7, rows, maxOf(rows));
        // Ages 1–7, 8–14, …, 36–42, each at its last age: x is the age less the first row's age.
        QCOMPARE(xs(byAge), (QList<double>{6, 13, 20, 27, 34, 41}));
        QCOMPARE(byAge.points()[0].avg, 200.0);      // ages 1–7
        QCOMPARE(byAge.points().last().avg, 1600.0); // ages 36–42
        QCOMPARE(byAge.points().last().px, 50 + int(41 * (W - 100) / 42.0));
    }

    void weeksOfAgeKeepTheHatchDayAndAnUnfinishedWeek()
    {
        // Ages 0 to 45: the hatch day alone, six full weeks, and ages 43–45 at the end of week 7.
        const QList<DayRow> rows = days(46);
        const QList<FlockChart::Week> weeks = FlockChart::weeksOf(rows, 0);
        QList<double> x;
        QList<int> counts;
        for (const FlockChart::Week& w : weeks) {
            x << w.x;
            counts << w.rows;
        }
        QCOMPARE(x, (QList<double>{0, 7, 14, 21, 28, 35, 42, 49}));
        QCOMPARE(counts, (QList<int>{1, 7, 7, 7, 7, 7, 7, 3}));
    }

    void weightTicks_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("ymax");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("40 rows") << 40 << 1234.0 << QStringList{"0", "500", "1000"};
        QTest::newRow("41 rows") << 41 << 2500.0 << QStringList{"0", "500", "1000", "1500", "2000", "2500"};
    }

    void weightTicks()
    {
        QFETCH(int, rows);
        const FlockChart chart = draw(days(rows), 1234);
        QTEST(chart.ymax(), "ymax");
        QTEST(chart.weightLabels(), "labels");
    }

    void weightLabelsOfSmallSteps_data()
    {
        QTest::addColumn<int>("maxi");
        QTest::addColumn<QStringList>("labels");
        // Below a step of 50 each tick shows its own value; from 50 on the labels are rounded to 50.
        QTest::newRow("step 10") << 60 << QStringList{"0", "10", "20", "30", "40", "50", "60"};
        QTest::newRow("step 20") << 120 << QStringList{"0", "20", "40", "60", "80", "100", "120"};
        QTest::newRow("step 50") << 260 << QStringList{"0", "50", "100", "150", "200", "250"};
        QTest::newRow("step 100") << 520 << QStringList{"0", "100", "200", "300", "400", "500"};
    }

    void weightLabelsOfSmallSteps()
    {
        QFETCH(int, maxi);
        QTEST(draw(days(5), maxi).weightLabels(), "labels");
    }

    void daysWithoutWeightsAreLeftOut()
    {
        QList<DayRow> rows = days(5);
        rows[2] = DayRow{rows[2].date}; // the day's series hold no weights: all its values are 0
        const FlockChart daily = draw(rows, 400);
        QCOMPARE(xs(daily), (QList<double>{1, 2, 4, 5}));
        const int x3 = 50 + int(3 * (W - 100) / 5.0);
        for (int y = H - 33; y <= H - 31; ++y)
            QVERIFY(daily.image().pixelColor(x3, y) != red);

        // By weeks the day does not pull the week's average down.
        QList<DayRow> many = days(41);
        many[3] = DayRow{many[3].date};
        const FlockChart weekly = draw(many, maxOf(many));
        QCOMPARE(xs(weekly), (QList<double>{7, 14, 21, 28, 35, 42}));
        QCOMPARE(weekly.points()[0].avg, 182.0); // days 0–7 without day 3: 1280 / 7
        QCOMPARE(weekly.points()[1].avg, 480.0);
    }

    void weeklyTopRoundsUpToTheNextThousandAndAHalf_data()
    {
        QTest::addColumn<int>("maxi");
        QTest::addColumn<int>("top");
        QTest::newRow("below 1000") << 999 << 1500;
        QTest::newRow("1000") << 1000 << 2500;
        QTest::newRow("9999") << 9999 << 10500;
        QTest::newRow("10000 unchanged") << 10000 << 10000;
    }

    void weeklyTopRoundsUpToTheNextThousandAndAHalf()
    {
        QFETCH(int, maxi);
        QTEST(FlockChart::weeklyTop(maxi), "top");
    }

    void sixtyDaysAndMoreCountWeeks()
    {
        const FlockChart chart = draw(days(71), 3000);
        QCOMPARE(chart.timeLabels(), (QStringList{"0", "2", "4", "6", "8", "10"}));
    }

    void aMissingDayNeitherStopsNorSwallowsWeeks()
    {
        // Day 14, the end of week 2, has no row: week 2 is closed by day 15 and the walk goes on.
        const QList<DayRow> rows = days(50, {14});
        const FlockChart chart = draw(rows, maxOf(rows));
        QCOMPARE(xs(chart), (QList<double>{7, 14, 21, 28, 35, 42, 49, 56}));
        QCOMPARE(chart.points()[1].avg, 460.0);      // days 8–13
        QCOMPARE(chart.points()[2].avg, 760.0);      // days 15–21
        QCOMPARE(chart.points().last().avg, 2040.0); // day 50 alone
        QVERIFY(chart.points().last().px <= W - 50);
    }

    void aDayAfterAGapStandsAtItsDate()
    {
        // The fourth day was not weighed: the day after it stands at 5, the axis runs to day 11,
        // and nothing is drawn at 4.
        const QList<DayRow> rows = days(10, {3});
        const FlockChart chart = draw(rows, maxOf(rows));
        QCOMPARE(xs(chart), (QList<double>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
        QCOMPARE(chart.xmax(), 11.0);
        const double xs = (W - 100) / 11.0;
        QCOMPARE(chart.points()[3].px, 50 + int(5 * xs));
        QCOMPARE(chart.dateAt(5), first.addDays(4));
        const int gapX = 50 + int(4 * xs);
        for (int y = 30; y < H - 30; ++y)
            QVERIFY(chart.image().pixelColor(gapX, y) != red);
    }

    void dayPointsFollowTheDates()
    {
        QList<DayRow> rows = days(5);
        std::reverse(rows.begin(), rows.end());
        const FlockChart chart = draw(rows, 400);
        QCOMPARE(chart.points().first().avg, 40.0);
        QCOMPARE(chart.points().last().avg, 200.0);
    }

    void uniformityHundredAtThePlotTop()
    {
        const FlockChart full = draw(days(3, {}, 100), 200);
        QCOMPARE(full.image().pixelColor(full.points()[0].px, 30), green);
        const FlockChart none = draw(days(3, {}, 0), 200);
        QCOMPARE(none.image().pixelColor(none.points()[0].px, H - 30), green);
    }

    void russianUniformityCaptionStandsFurtherLeft()
    {
        const QList<DayRow> rows = days(10);
        const int english = leftmostInk(draw(rows, 500, 2).image(), 600, W, 0, 14);
        const int russian = leftmostInk(draw(rows, 500, 3).image(), 600, W, 0, 14);
        QVERIFY(english > 0);
        QCOMPARE(english - russian, 37);
    }

    void aFlockWithoutRowsDrawsItsAxes()
    {
        const FlockChart chart = draw({}, 0);
        QVERIFY(chart.points().isEmpty());
        QCOMPARE(chart.timeLabels(), QStringList{"0"});
        for (int x : {50, 300, W - 50})
            QCOMPARE(chart.image().pixelColor(x, H - 30), QColor(Qt::black));
        QCOMPARE(chart.image().pixelColor(50, 100), QColor(Qt::black));
        const int caption = leftmostInk(chart.image(), 0, W, 0, 14); // the weight caption at x 5
        QVERIFY(caption >= 5 && caption <= 7);
    }

    void poundsAreConverted()
    {
        const QList<DayRow> rows = days(41);
        const FlockChart chart = draw(rows, maxOf(rows), 2, "lbs");
        QCOMPARE(chart.ymax(), 2500 * WeightUnit::PoundsPerGram);
        QCOMPARE(chart.points()[0].avg, 180 * WeightUnit::PoundsPerGram);
        QCOMPARE(chart.weightLabels(), (QStringList{"0", "1", "2", "3", "4", "5"}));
    }
};

QTEST_MAIN(TestFlockChart)
#include "test_flock_chart.moc"
