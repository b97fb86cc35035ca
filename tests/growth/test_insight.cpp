#include "FlockFixture.h"
#include "core/AppFonts.h"
#include "flocks/FlockCheckin.h"
#include "growth/CompareChart.h"
#include "growth/CurveStore.h"
#include "growth/ExampleCurves.h"
#include "growth/FlockAlarms.h"
#include "growth/FlockComparison.h"
#include "growth/FlockReport.h"
#include "growth/FlockTargets.h"
#include "growth/GrowthReach.h"
#include "print/PageRecords.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"

#include <QtTest>
#include <cmath>

namespace {

using PageRecords::Record;

const QDate hatch(2026, 3, 1);

DayRow dayRow(int age, double avg, double uniformity = 80)
{
    DayRow r;
    r.date = hatch.addDays(age);
    r.avg = avg;
    r.count = 50;
    r.min = int(avg * 0.8);
    r.max = int(avg * 1.2);
    r.uniformity = uniformity;
    return r;
}

// An open flock hatched on `hatch` with the given rows, following `curve` when one is given.
FlockGrowth growthOf(const QList<DayRow>& rows, const std::optional<GrowthCurve>& curve, int targetAge = 42)
{
    FlockGrowth g;
    g.flock.id = 1;
    g.flock.name = "A";
    g.flock.hatchdate = hatch;
    g.flock.checkin = hatch.addDays(1);
    g.curve = curve;
    if (curve)
        g.target = FlockTarget{1, targetAge, false, 1};
    g.days = growthDays(rows, hatch, curve ? &*curve : nullptr);
    return g;
}

// A flat curve of 1000 g from day 0 to day 60.
GrowthCurve flatCurve()
{
    GrowthCurve c;
    for (int d = 0; d <= 60; ++d)
        c.points << CurvePoint{d, 1000, std::nullopt};
    return c;
}

// A flock of house `house` weighed on the days of age `ages`, its birds at `factor` times the
// example broiler curve.
int addFlock(FlockFixture& f, const QString& name, int house, const QDate& hatched, QList<int> ages,
             double factor, std::optional<QDate> checkout = std::nullopt)
{
    const GrowthCurve curve = ExampleCurves::broilerCurve();
    for (const int age : ages) {
        const double target = *curve.targetAt(age) * factor;
        QStringList weights;
        for (const double spread : {0.9, 0.95, 1.0, 1.05, 1.1})
            weights << QString::number(std::lround(target * spread));
        f.addSeries(house, QDateTime(hatched.addDays(age), QTime(7, 0)), weights.join(' '));
    }
    FlockMasterData data{name, "Hatchery", "Broiler", hatched, hatched, checkout};
    FlockCheckin checkin(f.dm);
    checkin.store(quint32(house), data);
    return checkin.flockId();
}

QStringList codesOf(const FlockStatus& status)
{
    QStringList codes;
    for (const FlockAlarm a : status.alarms)
        codes << alarmCode(a);
    return codes;
}

} // namespace

class TestInsight : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    void alarmsAtTheirEdges_data()
    {
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("newest");
        QTest::addColumn<double>("uniformity");
        QTest::addColumn<int>("daysOld");
        QTest::addColumn<bool>("curve");
        QTest::addColumn<QStringList>("codes");
        // The curve wants 1000 g; the day before weighed 900 g.
        QTest::newRow("95.00 % is on track") << 900.0 << 950.0 << 80.0 << 0 << true << QStringList{};
        QTest::newRow("94.99 % is behind") << 900.0 << 949.9 << 80.0 << 0 << true << QStringList{"behind"};
        QTest::newRow("no curve, never behind") << 100.0 << 200.0 << 80.0 << 0 << false << QStringList{};
        QTest::newRow("equal averages gain nothing")
            << 950.0 << 950.0 << 80.0 << 0 << true << QStringList{"nogain"};
        QTest::newRow("a lighter day gains nothing")
            << 990.0 << 980.0 << 80.0 << 1 << false << QStringList{"nogain"};
        QTest::newRow("uniformity 70 is enough") << 900.0 << 1000.0 << 70.0 << 0 << true << QStringList{};
        QTest::newRow("uniformity 69.99 is low")
            << 900.0 << 1000.0 << 69.99 << 0 << true << QStringList{"uniformity"};
        QTest::newRow("2 days old is fresh") << 900.0 << 1000.0 << 80.0 << 2 << true << QStringList{};
        QTest::newRow("3 days old is stale") << 900.0 << 1000.0 << 80.0 << 3 << true << QStringList{"stale"};
        QTest::newRow("everything at once")
            << 950.0 << 900.0 << 50.0 << 5 << true << QStringList{"behind", "nogain", "uniformity", "stale"};
    }

    void alarmsAtTheirEdges()
    {
        QFETCH(double, before);
        QFETCH(double, newest);
        QFETCH(double, uniformity);
        QFETCH(int, daysOld);
        QFETCH(bool, curve);
        const FlockGrowth g = growthOf({dayRow(20, before), dayRow(21, newest, uniformity)},
                                       curve ? std::optional(flatCurve()) : std::nullopt);
        const FlockStatus status =
            FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(21 + daysOld), std::nullopt);
        QTEST(codesOf(status), "codes");
        QCOMPARE(status.age.value(), 21);
        QCOMPARE(status.percent.has_value(), curve);
    }

    void alarmLimitsComeFromTheSettings()
    {
        FlockFixture f;
        Settings settings = f.dm.settings();
        QCOMPARE(AlarmLimits::read(settings).percent, 95.0);
        // No limit set: the windows warn only about flocks that follow a curve.
        QVERIFY(!AlarmLimits::read(settings).set);
        QVERIFY(!FlockAlarms::watched(growthOf({}, std::nullopt), AlarmLimits::read(settings)));
        QVERIFY(FlockAlarms::watched(growthOf({}, flatCurve()), AlarmLimits::read(settings)));
        settings.file().writeString("Growth", "alarmpercent", "90,5");
        settings.file().writeString("Growth", "alarmuniformity", "60");
        settings.file().writeString("Growth", "alarmdays", "seven");
        const AlarmLimits limits = AlarmLimits::read(settings);
        QCOMPARE(limits.percent, 90.5);
        QCOMPARE(limits.uniformity, 60.0);
        QCOMPARE(limits.days, 2); // unreadable: the default
        QVERIFY(limits.set);
        // A lower limit quiets the alarm of 94.99 %.
        const FlockGrowth g = growthOf({dayRow(20, 900), dayRow(21, 949.9)}, flatCurve());
        QVERIFY(FlockAlarms::statusOf(g, limits, hatch.addDays(21), std::nullopt).alarms.isEmpty());
    }

    void aFlockNeverWeighedIsStaleFromItsCheckin()
    {
        const FlockGrowth g = growthOf({}, std::nullopt);
        QVERIFY(FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(3), std::nullopt).alarms.isEmpty());
        const FlockStatus late = FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(4), std::nullopt);
        QCOMPARE(codesOf(late), QStringList{"stale"});
        QVERIFY(!late.avg);
        QCOMPARE(FlockAlarms::statusLine({late}, [](const QString& s) { return s; }),
                 QString("Herde A: keine Wiegung seit 3 Tagen"));
    }

    void reach_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("curve");
        QTest::addColumn<double>("weight");
        QTest::addColumn<int>("age");
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        QTest::newRow("on the curve: the curve's day") << 1.0 << true << *broiler.targetAt(42) << 42;
        // 10 % above: the first day at which 1.1 × the curve is at least the curve's day-42 weight.
        int above = 21;
        while (*broiler.targetAt(above) * 1.1 < *broiler.targetAt(42))
            ++above;
        QTest::newRow("10 % above: earlier") << 1.1 << true << *broiler.targetAt(42) << above;
        QTest::newRow("already there: the newest day") << 1.0 << true << 500.0 << 21;
        QTest::newRow("past the curve's end: never") << 1.0 << true << 20000.0 << -1;
        // Without a curve: 40 g a day from 1000 g at day 21, so 2000 g in 25 days.
        QTest::newRow("no curve: the daily gain") << 0.0 << false << 2000.0 << 46;
        QTest::newRow("no curve: a partial day counts whole") << 0.0 << false << 2001.0 << 47;
    }

    void reach()
    {
        QFETCH(double, factor);
        QFETCH(bool, curve);
        QFETCH(double, weight);
        QFETCH(int, age);
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        QList<DayRow> rows;
        for (int a = 1; a <= 21; ++a) {
            // Early days far off must not count: only ages 15 to 21 do.
            const double along =
                curve ? *broiler.targetAt(a) * (a < 15 ? 0.5 : factor) : 1000 - 40 * (21 - a);
            rows << dayRow(a, along);
        }
        const FlockGrowth g = growthOf(rows, curve ? std::optional(broiler) : std::nullopt);
        const std::optional<GrowthReach> reach = GrowthReach::of(g, weight);
        QVERIFY(reach);
        QCOMPARE(reach->weight, weight);
        if (age < 0) {
            QVERIFY(!reach->age);
            QVERIFY(!reach->date);
        } else {
            QCOMPARE(reach->age.value(), age);
            QCOMPARE(reach->date.value(), hatch.addDays(age));
        }
    }

    void reachWithoutGrowthIsNeverAndDefaultsToTheTargetAge()
    {
        const FlockGrowth flat = growthOf({dayRow(20, 1000), dayRow(21, 1000)}, std::nullopt);
        const auto never = GrowthReach::of(flat, 1500);
        QVERIFY(never && !never->age && !never->date);
        QVERIFY(!GrowthReach::defaultWeight(flat));
        QVERIFY(!GrowthReach::of(growthOf({}, std::nullopt), 1500));
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        QCOMPARE(GrowthReach::defaultWeight(growthOf({}, broiler, 35)).value(), *broiler.targetAt(35));
    }

    void mixedColumnIsTheMeanOfBoth()
    {
        GrowthCurve c;
        c.points = {{0, 40, 50}, {1, 60, 80}};
        QCOMPARE(c.targetAt(1, GrowthCurve::MixedColumn).value(), 70.0);
        QCOMPARE(c.targetAt(0.5, GrowthCurve::MixedColumn).value(), 57.5);
        c.points[1].weight2.reset();
        QVERIFY(!c.targetAt(1, GrowthCurve::MixedColumn));
    }

    void threeFlocksByAge()
    {
        FlockFixture f;
        const int a = addFlock(f, "Winter", 1, QDate(2026, 1, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1.0,
                               QDate(2026, 1, 12));
        const int b = addFlock(f, "Spring", 2, QDate(2026, 2, 10), {3, 4, 5, 7, 8, 9, 10, 11, 12}, 1.05);
        const int c = addFlock(f, "Summer", 1, QDate(2026, 3, 15), {0, 1, 2, 3, 4, 5, 7, 8}, 0.95);
        const int broilerId = CurveStore(f.dm.con()).load(QString("Beispiel Broiler"))->id;
        FlockTargets::set(f.dm.con(), a, FlockTarget{broilerId, 42, false, 1});
        const FlockComparison cmp = FlockComparison::load(f.dm.con(), {a, b, c, 9999});
        QCOMPARE(cmp.flocks.size(), 3);
        QCOMPARE(cmp.flocks[2].flock.name, QString("Summer"));
        QCOMPARE(cmp.flocks[2].points.first().age, 0);
        QCOMPARE(cmp.flocks[1].points.size(), 9);
        // Ages all three have; Spring has no day 6.
        QCOMPARE(cmp.commonAges(), (QList<int>{3, 4, 5, 7, 8}));
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        for (const int age : cmp.commonAges()) {
            QVERIFY(std::abs(*cmp.difference(1, age) - 0.05 * *broiler.targetAt(age)) <= 1);
            QVERIFY(std::abs(*cmp.difference(2, age) + 0.05 * *broiler.targetAt(age)) <= 1);
        }
        QCOMPARE(cmp.difference(0, 8).value(), 0.0);
        QVERIFY(!cmp.difference(1, 1));
        QVERIFY(cmp.curve);
        QCOMPARE(cmp.lastAge(), 12);

        CompareChart chart({}, WeightUnit{});
        chart.draw(cmp);
        const auto checkin = [](int y, int m, int d) {
            return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
        };
        QCOMPARE(chart.legend(), (QStringList{"Winter, Stall-Nr 1, Check-In " + checkin(2026, 1, 1),
                                              "Spring, Stall-Nr 2, Check-In " + checkin(2026, 2, 10),
                                              "Summer, Stall-Nr 1, Check-In " + checkin(2026, 3, 15),
                                              "Zielkurve: Beispiel Broiler"}));
        // Each flock's last day in its colour, the curve dashed under them.
        for (qsizetype i = 0; i < cmp.flocks.size(); ++i) {
            const FlockComparison::Point last = cmp.flocks[i].points.last();
            QCOMPARE(chart.image().pixelColor(chart.pixel(last.age, last.avg)), CompareChart::colour(i));
        }
    }

    void reportTargetLineLeavesTheChartAtItsTop()
    {
        // Birds at half the curve: the chart's weight axis ends far below the target of the later
        // days, so the target line must leave the chart there instead of running along its top.
        FlockFixture f;
        QList<int> ages;
        for (int age = 0; age <= 30; ++age)
            ages << age;
        const int id = addFlock(f, "Behind", 1, QDate(2026, 1, 1), ages, 0.5);
        const int broilerId = CurveStore(f.dm.con()).load(QString("Beispiel Broiler"))->id;
        FlockTargets::set(f.dm.con(), id, FlockTarget{broilerId, 42, false, 1});
        PageStore store;
        PicturePool pictures;
        FlockReport(f.dm, store, pictures, SelectionState{}).build(*flockById(f.dm.con(), id));

        // The target line is every sloped line of the page; its highest point is the chart's top.
        // Between the weight axis and the uniformity axis no level line may lie on that top.
        QList<Record> sloped;
        QList<Record> level;
        int rightAxis = 0;
        for (const Record& r : PageRecords::parse(store.page(1))) {
            if (r.kind != Record::Kind::Line)
                continue;
            if (r.x1 == r.x2)
                rightAxis = std::max(rightAxis, r.x1);
            else
                (r.y1 == r.y2 ? level : sloped) << r;
        }
        QVERIFY(sloped.size() > 10);
        int top = std::numeric_limits<int>::max();
        int leftmost = std::numeric_limits<int>::max();
        for (const Record& r : sloped) {
            top = std::min({top, r.y1, r.y2});
            leftmost = std::min({leftmost, r.x1, r.x2});
        }
        for (const Record& r : level) {
            const bool insidePlot = std::max(r.x1, r.x2) > leftmost && std::min(r.x1, r.x2) < rightAxis;
            QVERIFY2(r.y1 != top || !insidePlot, "the target line runs along the chart's top");
        }
    }
};

QTEST_MAIN(TestInsight)
#include "test_insight.moc"
