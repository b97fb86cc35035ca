/*
 * Tests the flock growth insight: alarm status (behind the curve, no gain, low uniformity, stale),
 * alarm limits read from and stored to the settings, the forecast of when a weight is reached, the
 * mixed curve column, the comparison of several flocks with its mean and chart, and the report's
 * target line. The helpers either build rows and a FlockGrowth in memory around one hatch day, or
 * use a FlockFixture to store weighing series and check in flocks to a database. The data-driven
 * slots pair a `_data` function of named rows with a slot that fetches its columns.
 */
#include "FlockFixture.h"
#include "core/AppFonts.h"
#include "core/KorvaError.h"
#include "core/Settings.h"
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

// Every in-memory flock hatched on this day, so age 21 is `hatch.addDays(21)` and a test's "today"
// is given as hatch plus days.
const QDate hatch(2026, 3, 1);

// Builds the row of one weighed day with 50 birds, min and max at 80 % and 120 % of the average
// truncated to int. For example, avg 949.9 gives min 759 and max 1139.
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
    // The stale count of a flock never weighed runs from this day, one day after hatch. At hatch+3
    // it is 2 days and at hatch+4 it is 3.
    g.flock.checkin = hatch.addDays(1);
    g.curve = curve;
    // Only a flock with a curve gets a target, and `growthDays` gets a null curve pointer without
    // one.
    if (curve)
        g.target = FlockTarget{1, targetAge, false, 1};
    g.days = growthDays(rows, hatch, curve ? &*curve : nullptr);
    return g;
}

// A flat curve of 1000 g from day 0 to day 60.
GrowthCurve flatCurve()
{
    // 61 points, so every whole day from 0 to 60 has a target of exactly 1000 g and no second
    // weight.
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
    // Each weighed day stores five weights, rounded, at 90 % to 110 % of the example curve times
    // `factor`, taken at 07:00. The checkin then returns the id of the new flock.
    const GrowthCurve curve = ExampleCurves::broilerCurve();
    for (const int age : ages) {
        const double target = *curve.targetAt(age) * factor;
        QStringList weights;
        // The spreads are symmetric about 1.0, so the day's average is target × factor up to
        // rounding. The comparison test allows 1 g for that.
        for (const double spread : {0.9, 0.95, 1.0, 1.05, 1.1})
            weights << QString::number(std::lround(target * spread));
        f.addSeries(house, QDateTime(hatched.addDays(age), QTime(7, 0)), weights.join(' '));
    }
    FlockMasterData data{name, "Hatchery", "Broiler", hatched, hatched, checkout};
    FlockCheckin checkin(f.dm);
    checkin.store(quint32(house), data);
    return checkin.flockId();
}

// Keeps the order of `status.alarms`, which the tests compare as it is, e.g. behind, nogain,
// uniformity, stale.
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
        // The C locale fixes number and date texts, and the legend check formats its dates with
        // this same default.
        QLocale::setDefault(QLocale::c());
        installApplicationFonts();
    }

    // The percent is the newest average over the flat curve's 1000 g. `daysOld` puts today that
    // many days after the newest weighed day, age 21.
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
        // The default percent limit is 95 (checked in alarmLimitsComeFromTheSettings), so 95.00 %
        // itself is on track and anything below it is behind.
        QTest::newRow("94.99 % is behind") << 900.0 << 949.9 << 80.0 << 0 << true << QStringList{"behind"};
        // Without a curve there is no percent to fall behind, even though 200 g is far below 1000.
        QTest::newRow("no curve, never behind") << 100.0 << 200.0 << 80.0 << 0 << false << QStringList{};
        // 950 g is exactly 95 %, so only the lack of gain is left.
        QTest::newRow("equal averages gain nothing")
            << 950.0 << 950.0 << 80.0 << 0 << true << QStringList{"nogain"};
        // One day old is within the default of 2 days, so only nogain remains.
        QTest::newRow("a lighter day gains nothing")
            << 990.0 << 980.0 << 80.0 << 1 << false << QStringList{"nogain"};
        // The default uniformity limit is 70, and the limit value itself is not low.
        QTest::newRow("uniformity 70 is enough") << 900.0 << 1000.0 << 70.0 << 0 << true << QStringList{};
        QTest::newRow("uniformity 69.99 is low")
            << 900.0 << 1000.0 << 69.99 << 0 << true << QStringList{"uniformity"};
        // With the default of 2 days, 2 days is fresh and 3 days is stale.
        QTest::newRow("2 days old is fresh") << 900.0 << 1000.0 << 80.0 << 2 << true << QStringList{};
        QTest::newRow("3 days old is stale") << 900.0 << 1000.0 << 80.0 << 3 << true << QStringList{"stale"};
        // 900 g is 90 %, lighter than 950, with uniformity 50 under 70 and 5 days over 2, so all
        // four alarms fire in that fixed order.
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
        // The older day is age 20 and the newest, with the given uniformity, is age 21.
        const FlockGrowth g = growthOf({dayRow(20, before), dayRow(21, newest, uniformity)},
                                       curve ? std::optional(flatCurve()) : std::nullopt);
        // Today is the newest weighed day plus `daysOld`. With no curve, the "behind" alarm cannot
        // arise.
        const FlockStatus status =
            FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(21 + daysOld), std::nullopt);
        QTEST(codesOf(status), "codes");
        // The age is that of the newest weighed day, 21, whatever `daysOld` is.
        QCOMPARE(status.age.value(), 21);
        // A percent is reported only when the flock follows a curve.
        QCOMPARE(status.percent.has_value(), curve);
    }

    void alarmLimitsComeFromTheSettings()
    {
        FlockFixture f;
        // A fresh fixture's settings carry no Growth keys, so every limit reads as its default.
        Settings settings = f.dm.settings();
        QCOMPARE(AlarmLimits::read(settings).percent, 95.0);
        // No limit set: the windows warn only about flocks that follow a curve.
        QVERIFY(!AlarmLimits::read(settings).set);
        QVERIFY(!FlockAlarms::watched(growthOf({}, std::nullopt), AlarmLimits::read(settings)));
        QVERIFY(FlockAlarms::watched(growthOf({}, flatCurve()), AlarmLimits::read(settings)));
        // "90,5" is read with a decimal comma as 90.5. "seven" does not parse, so the days limit
        // falls back to its default.
        settings.file().writeString("Growth", "alarmpercent", "90,5");
        settings.file().writeString("Growth", "alarmuniformity", "60");
        settings.file().writeString("Growth", "alarmdays", "seven");
        const AlarmLimits limits = AlarmLimits::read(settings);
        QCOMPARE(limits.percent, 90.5);
        QCOMPARE(limits.uniformity, 60.0);
        QCOMPARE(limits.days, 2); // unreadable: the default
        // Any limit written to the settings marks them as set, which makes every open flock
        // watched.
        QVERIFY(limits.set);
        // A lower limit quiets the alarm of 94.99 %.
        const FlockGrowth g = growthOf({dayRow(20, 900), dayRow(21, 949.9)}, flatCurve());
        // 94.99 % is above 90.5, uniformity 80 is above 60, and today is the weighed day, so no
        // alarm remains.
        QVERIFY(FlockAlarms::statusOf(g, limits, hatch.addDays(21), std::nullopt).alarms.isEmpty());
    }

    void aFlockNeverWeighedIsStaleFromItsCheckin()
    {
        const FlockGrowth g = growthOf({}, std::nullopt);
        // Two days after the checkin is still within the default of 2 days.
        QVERIFY(FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(3), std::nullopt).alarms.isEmpty());
        const FlockStatus late = FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(4), std::nullopt);
        QCOMPARE(codesOf(late), QStringList{"stale"});
        // A flock never weighed has no average at all.
        QVERIFY(!late.avg);
        // The identity translator leaves the German text untranslated, so the line can be compared
        // as it stands.
        QCOMPARE(FlockAlarms::statusLine({late}, [](const QString& s) { return s; }),
                 QString("Herde A: keine Wiegung seit 3 Tagen"));
    }

    void staleAgainstTheFlocksRhythm_data()
    {
        QTest::addColumn<QList<int>>("ages");
        QTest::addColumn<int>("daysLater");   // today, counted from the newest weighed day
        QTest::addColumn<double>("usualGap"); // -1: none, the plain rule
        QTest::addColumn<bool>("stale");
        const QList<int> weekly{7, 14, 21, 28};
        // These rows expect a flock to become stale once the days since its newest weighing exceed
        // the usual gap plus the 2-day limit. Weekly gives 9 ≤ 7 + 2 (fresh) and 10 > 9 (stale).
        QTest::newRow("weekly, between weighings") << weekly << 6 << 7.0 << false;
        QTest::newRow("weekly, two days overdue") << weekly << 9 << 7.0 << false;
        QTest::newRow("weekly, three days overdue") << weekly << 10 << 7.0 << true;
        // Daily weighing has a usual gap of 1, so 3 days ≤ 1 + 2 is fresh and 4 is stale.
        QTest::newRow("daily, three days") << QList<int>{1, 2, 3, 4, 5} << 3 << 1.0 << false;
        QTest::newRow("daily, four days") << QList<int>{1, 2, 3, 4, 5} << 4 << 1.0 << true;
        // A single gap yields no usual gap (`-1`), so the plain rule calls 3 days, which exceeds
        // 2, stale.
        QTest::newRow("two weighed days: the plain rule") << QList<int>{7, 14} << 3 << -1.0 << true;
        // Gaps 7, 7, 7 and 1: the median is 7, where a mean of 5.5 would call day 9 stale.
        QTest::newRow("one extra weighing keeps the rhythm")
            << QList<int>{0, 7, 14, 21, 22} << 9 << 7.0 << false;
        // Gaps 2 and 7: the median of an even count is the mean of the middle two.
        QTest::newRow("even count, within") << QList<int>{0, 2, 9} << 6 << 4.5 << false;
        // With a gap of 4.5, 6 days is within 4.5 + 2 = 6.5 and 7 days exceeds it.
        QTest::newRow("even count, beyond") << QList<int>{0, 2, 9} << 7 << 4.5 << true;
    }

    void staleAgainstTheFlocksRhythm()
    {
        QFETCH(QList<int>, ages);
        QFETCH(int, daysLater);
        QList<DayRow> rows;
        for (const int age : ages)
            rows << dayRow(age, 100 + 40 * age);
        const FlockGrowth g = growthOf(rows, std::nullopt);
        const FlockStatus status =
            FlockAlarms::statusOf(g, AlarmLimits{}, hatch.addDays(ages.last() + daysLater), std::nullopt);
        QFETCH(double, usualGap);
        // `value_or(-1)` maps a missing usual gap onto the -1 of the data column.
        QCOMPARE(status.usualGap.value_or(-1), usualGap);
        QTEST(codesOf(status).contains("stale"), "stale");
        QCOMPARE(status.daysSinceNewest.value(), daysLater);
    }

    void alarmLimitsAreStoredWithinTheirRanges_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("uniformity");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("refusal");
        // These are the values read from empty settings, and the edge row shows each bound is
        // inclusive.
        QTest::newRow("the defaults") << 95.0 << 70.0 << 2 << 10 << "";
        QTest::newRow("the edges") << 1000.0 << 100.0 << 3650 << 50 << "";
        QTest::newRow("percent below 0")
            << -0.5 << 70.0 << 2 << 10 << "Die Grenze für den Zielwert liegt zwischen 0 und 1000 %";
        QTest::newRow("uniformity above 100")
            << 95.0 << 100.5 << 2 << 10 << "Die Grenze für die Uniformität liegt zwischen 0 und 100 %";
        QTest::newRow("days above 3650")
            << 95.0 << 70.0 << 3651 << 10 << "Die Tage ohne Wiegung liegen zwischen 0 und 3650";
        QTest::newRow("band 0") << 95.0 << 70.0 << 2 << 0 << "Das Uniformitätsband liegt zwischen 1 und 50 %";
        QTest::newRow("band 51") << 95.0 << 70.0 << 2 << 51
                                 << "Das Uniformitätsband liegt zwischen 1 und 50 %";
    }

    void alarmLimitsAreStoredWithinTheirRanges()
    {
        FlockFixture f;
        Settings settings = f.dm.settings();
        AlarmLimits limits;
        QFETCH(double, percent);
        QFETCH(double, uniformity);
        QFETCH(int, days);
        QFETCH(int, band);
        QFETCH(QString, refusal);
        limits.percent = percent;
        limits.uniformity = uniformity;
        limits.days = days;
        limits.band = band;
        // `refusal` names the first limit out of range. The range rows change one limit each, so
        // each expects its own text.
        QCOMPARE(limits.refusal(), refusal);
        // This snapshot of the settings file, or an empty array when the file cannot be opened,
        // lets the refusal branch show that a refused store leaves the file byte for byte
        // unchanged.
        const QByteArray before = [&] {
            QFile file(settings.file().path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        if (!refusal.isEmpty()) {
            // `store` throws a `KorvaError` instead of writing a refused limit.
            QVERIFY_THROWS_EXCEPTION(KorvaError, limits.store(settings));
            QFile file(settings.file().path());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            return;
        }
        limits.store(settings);
        const AlarmLimits stored = AlarmLimits::read(settings);
        QCOMPARE(stored.percent, percent);
        QCOMPARE(stored.uniformity, uniformity);
        QCOMPARE(stored.days, days);
        QCOMPARE(stored.band, band);
        // Confirming the defaults writes nothing: the windows keep watching only flocks with a curve.
        QCOMPARE(stored.set, QTest::currentDataTag() != QString("the defaults"));
    }

    void reach_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("curve");
        QTest::addColumn<double>("weight");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("reason");
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        // At factor 1 the curve's own day-42 weight is reached on day 42.
        QTest::newRow("on the curve: the curve's day") << 1.0 << true << *broiler.targetAt(42) << 42 << "";
        // 10 % above: the first day at which 1.1 × the curve is at least the curve's day-42 weight.
        int above = 21;
        // The scan starts at the newest weighed age, 21, and stops at the first day on which the
        // scaled curve reaches the day-42 weight.
        while (*broiler.targetAt(above) * 1.1 < *broiler.targetAt(42))
            ++above;
        QTest::newRow("10 % above: earlier") << 1.1 << true << *broiler.targetAt(42) << above << "";
        // A weight the flock already has is reached on its newest weighed day, 21.
        QTest::newRow("already there: the newest day") << 1.0 << true << 500.0 << 21 << "";
        // One gram above the curve's last weight has no day, and the reason names the curve's end.
        QTest::newRow("past the curve's end: the curve ends")
            << 1.0 << true << *broiler.targetAt(broiler.lastDay()) + 1 << -1 << "curve-ends";
        QTest::newRow("the curve's last day")
            << 1.0 << true << *broiler.targetAt(broiler.lastDay()) << broiler.lastDay() << "";
        // Without a curve: 40 g a day from 1000 g at day 21, for at most 14 days.
        QTest::newRow("no curve: the daily gain") << 0.0 << false << 1400.0 << 31 << "";
        // 1401 g needs 10.025 days, which is rounded up to 11, giving day 32.
        QTest::newRow("no curve: a partial day counts whole") << 0.0 << false << 1401.0 << 32 << "";
        // 1000 + 14 × 40 = 1560 g is the furthest a 14-day forecast reaches, on day 35.
        QTest::newRow("no curve: 14 days ahead") << 0.0 << false << 1560.0 << 35 << "";
        QTest::newRow("no curve: not past 14 days") << 0.0 << false << 1561.0 << -1 << "no-curve-days";
        // 2500 g would need 37.5 days, well past the 14-day window.
        QTest::newRow("no curve: no straight line to 2500 g")
            << 0.0 << false << 2500.0 << -1 << "no-curve-days";
    }

    void reach()
    {
        QFETCH(double, factor);
        QFETCH(bool, curve);
        QFETCH(double, weight);
        QFETCH(int, age);
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        QList<DayRow> rows;
        // The flock is weighed daily from age 1 to 21, so 21 is always the newest weighed age.
        for (int a = 1; a <= 21; ++a) {
            // Early days far off must not count: only ages 15 to 21 do.
            const double along =
                curve ? *broiler.targetAt(a) * (a < 15 ? 0.5 : factor) : 1000 - 40 * (21 - a);
            rows << dayRow(a, along);
        }
        const FlockGrowth g = growthOf(rows, curve ? std::optional(broiler) : std::nullopt);
        // Each row here has weighed days, so a reach always exists, even when it has no day.
        const std::optional<GrowthReach> reach = GrowthReach::of(g, weight);
        QVERIFY(reach);
        QCOMPARE(reach->weight, weight);
        QTEST(reach->reasonCode(), "reason");
        // A negative age in the data means neither an age nor a date is given.
        if (age < 0) {
            QVERIFY(!reach->age);
            QVERIFY(!reach->date);
        } else {
            QCOMPARE(reach->age.value(), age);
            QCOMPARE(reach->date.value(), hatch.addDays(age));
        }
        // Where the curve ends the window and scale-cli name its last day and weight.
        QCOMPARE(reach->curveEndAge.has_value(), reach->reason == GrowthReach::Reason::CurveEnds);
        if (reach->curveEndAge) {
            // The example broiler curve ends at day 56.
            QCOMPARE(*reach->curveEndAge, 56);
            QCOMPARE(reach->curveEndWeight.value(), *broiler.targetAt(56));
        }
    }

    void reachWithoutGrowthIsNeverAndDefaultsToTheTargetAge()
    {
        const FlockGrowth flat = growthOf({dayRow(20, 1000), dayRow(21, 1000)}, std::nullopt);
        // Two equal averages give no gain, so the weight is never reached and no day is given.
        const auto never = GrowthReach::of(flat, 1500);
        QVERIFY(never && !never->age && !never->date);
        QCOMPARE(never->reasonCode(), QString("no-gain"));
        // Without a curve and its target age there is no default weight.
        QVERIFY(!GrowthReach::defaultWeight(flat));
        // A flock without any weighed day has no reach at all.
        QVERIFY(!GrowthReach::of(growthOf({}, std::nullopt), 1500));
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        // With a curve, the default weight is the curve's weight at the target age, here 35.
        QCOMPARE(GrowthReach::defaultWeight(growthOf({}, broiler, 35)).value(), *broiler.targetAt(35));
    }

    void mixedColumnIsTheMeanOfBoth()
    {
        GrowthCurve c;
        c.points = {{0, 40, 50}, {1, 60, 80}};
        // The mixed column is the mean of both weights: (60 + 80) / 2 = 70 on day 1.
        QCOMPARE(c.targetAt(1, GrowthCurve::MixedColumn).value(), 70.0);
        // Day 0.5 lies halfway between the day means 45 and 70, which gives 57.5.
        QCOMPARE(c.targetAt(0.5, GrowthCurve::MixedColumn).value(), 57.5);
        c.points[1].weight2.reset();
        // Once a point lacks its second weight, the mixed column has no value there.
        QVERIFY(!c.targetAt(1, GrowthCurve::MixedColumn));
    }

    void threeFlocksByAge()
    {
        FlockFixture f;
        const int a = addFlock(f, "Winter", 1, QDate(2026, 1, 1), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1.0,
                               QDate(2026, 1, 12));
        // Spring runs 5 % above the curve and Summer, below, 5 % under it. Winter is checked out
        // and is the only flock given a target curve.
        const int b = addFlock(f, "Spring", 2, QDate(2026, 2, 10), {3, 4, 5, 7, 8, 9, 10, 11, 12}, 1.05);
        const int c = addFlock(f, "Summer", 1, QDate(2026, 3, 15), {0, 1, 2, 3, 4, 5, 7, 8}, 0.95);
        const int broilerId = CurveStore(f.dm.con()).load(QString("Beispiel Broiler"))->id;
        FlockTargets::set(f.dm.con(), a, FlockTarget{broilerId, 42, false, 1});
        // The unknown id 9999 is dropped, and the three flocks keep the order of the given ids.
        const FlockComparison cmp = FlockComparison::load(f.dm.con(), {a, b, c, 9999});
        QCOMPARE(cmp.flocks.size(), 3);
        QCOMPARE(cmp.flocks[2].flock.name, QString("Summer"));
        QCOMPARE(cmp.flocks[2].points.first().age, 0);
        QCOMPARE(cmp.flocks[1].points.size(), 9);
        // Every age any of them has: the table's rows, a flock without the age showing a dash.
        QCOMPARE(cmp.ages(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        for (const int age : {3, 4, 5, 7, 8}) {
            // `difference(i, age)` is flock i's average minus the first flock's. The 1 g tolerance
            // covers the rounding of the five stored weights.
            QVERIFY(std::abs(*cmp.difference(1, age) - 0.05 * *broiler.targetAt(age)) <= 1);
            QVERIFY(std::abs(*cmp.difference(2, age) + 0.05 * *broiler.targetAt(age)) <= 1);
        }
        // The first flock measured against itself differs by nothing.
        QCOMPARE(cmp.difference(0, 8).value(), 0.0);
        // Spring has no weighing on day 1, so there is no difference there.
        QVERIFY(!cmp.difference(1, 1));
        QVERIFY(!cmp.difference(1, 6)); // Spring has no day 6
        // The comparison takes its curve from Winter's target.
        QVERIFY(cmp.curve);
        QCOMPARE(cmp.lastAge(), 12);

        // One flock has left its house: the mean is that of all three, over the ages 3 to 8 that
        // each covers; day 6, weighed by Winter alone, lies on the others' lines between 5 and 7.
        const FlockComparison::Reference mean = cmp.reference();
        QVERIFY(!mean.closedOnly);
        QCOMPARE(mean.flockIds, (QList<int>{a, b, c}));
        QCOMPARE(mean.points.first().age, 3);
        QCOMPARE(mean.points.last().age, 8);
        // Gives the midpoint of days 5 and 7 on the lines of the flocks not weighed on day 6.
        const auto between = [&](qsizetype i) {
            return (*cmp.flocks[i].avgAt(5) + *cmp.flocks[i].avgAt(7)) / 2;
        };
        // The mean's points run 3, 4, 5, 6, so index 3 is day 6.
        QCOMPARE(mean.points[3].age, 6);
        QVERIFY(std::abs(mean.points[3].avg - (*cmp.flocks[0].avgAt(6) + between(1) + between(2)) / 3) <
                1e-9);

        CompareChart chart({}, WeightUnit{});
        chart.draw(cmp);
        // Formats the check-in dates the way the legend does, with the default locale's short
        // format.
        const auto checkin = [](int y, int m, int d) {
            return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
        };
        QCOMPARE(chart.legend(), (QStringList{"Winter, Stall-Nr 1, Check-In " + checkin(2026, 1, 1),
                                              "Spring, Stall-Nr 2, Check-In " + checkin(2026, 2, 10),
                                              "Summer, Stall-Nr 1, Check-In " + checkin(2026, 3, 15),
                                              "Mittel der Herden", "Zielkurve: Beispiel Broiler"}));
        // Each flock's last day in its colour, the mean and the curve dashed under them.
        for (qsizetype i = 0; i < cmp.flocks.size(); ++i) {
            const FlockComparison::Point last = cmp.flocks[i].points.last();
            // The last point of each flock shows that flock's own colour, so the flock lines are
            // drawn over the mean and the curve.
            QCOMPARE(chart.image().pixelColor(chart.pixel(last.age, last.avg)), CompareChart::colour(i));
        }
    }

    // A house's flocks over the years: the last ones in one step, newest first, and the flock in
    // the house measured against the mean of those that have left.
    void lastFlocksOfAHouseAgainstTheirMean()
    {
        FlockFixture f;
        QList<int> house1;
        for (int i = 0; i < 4; ++i) {
            // The flocks are hatched 60 days apart. The first three leave after 40 days, the
            // fourth stays open, and their factors rise from 0.9 by 0.05 each.
            const QDate hatched = QDate(2025, 1, 1).addDays(60 * i);
            const std::optional<QDate> out = i < 3 ? std::optional(hatched.addDays(40)) : std::nullopt;
            house1 << addFlock(f, QString("H1-%1").arg(i + 1), 1, hatched, {7, 14, 21, 28}, 0.9 + 0.05 * i,
                               out);
        }
        addFlock(f, "H2", 2, QDate(2025, 2, 1), {7, 14}, 1.0);
        // Returns the newest flocks of the house first, cut to the count asked for.
        QCOMPARE(FlockComparison::lastOfHouse(f.dm.con(), 1, 3),
                 (QList<int>{house1[3], house1[2], house1[1]}));
        // Asking for more flocks than the house has returns all 4.
        QCOMPARE(FlockComparison::lastOfHouse(f.dm.con(), 1, 6).size(), 4);
        QCOMPARE(FlockComparison::lastOfHouse(f.dm.con(), 2, 4).size(), 1);

        const FlockComparison cmp =
            FlockComparison::load(f.dm.con(), FlockComparison::lastOfHouse(f.dm.con(), 1, 3));
        const FlockComparison::Reference mean = cmp.reference();
        // The open flock is left out, and the mean is taken over the closed flocks only.
        QVERIFY(mean.closedOnly);
        QCOMPARE(mean.flockIds, (QList<int>{house1[2], house1[1]}));
        // Weighed weekly: the mean runs through every day from 7 to 28, on each flock's line.
        QCOMPARE(mean.points.size(), 22);
        QCOMPARE(mean.points[0].avg, (*cmp.flocks[1].avgAt(7) + *cmp.flocks[2].avgAt(7)) / 2);
        CompareChart chart({}, WeightUnit{});
        chart.draw(cmp);
        QVERIFY(chart.legend().contains("Mittel der abgeschlossenen Herden"));
        // Counting pixels of the reference colour shows that the mean line was actually drawn.
        int meanPixels = 0;
        for (int y = 0; y < chart.image().height(); ++y) {
            for (int x = 0; x < chart.image().width(); ++x)
                meanPixels += chart.image().pixelColor(x, y) == CompareChart::referenceColour();
        }
        QVERIFY(meanPixels > 50);
    }

    void reportTargetLineLeavesTheChartAtItsTop()
    {
        // Birds at half the curve: the chart's weight axis ends far below the target of the later
        // days, so the target line must leave the chart there instead of running along its top.
        FlockFixture f;
        QList<int> ages;
        // The flock is weighed every day from 0 to 30, and the target follows up to day 42.
        for (int age = 0; age <= 30; ++age)
            ages << age;
        const int id = addFlock(f, "Behind", 1, QDate(2026, 1, 1), ages, 0.5);
        const int broilerId = CurveStore(f.dm.con()).load(QString("Beispiel Broiler"))->id;
        FlockTargets::set(f.dm.con(), id, FlockTarget{broilerId, 42, false, 1});
        PageStore store;
        PicturePool pictures;
        // The report is built into `store`. Its first page holds the chart as line records.
        FlockReport(f.dm, store, pictures, SelectionState{}).build(*flockById(f.dm.con(), id));

        // The target line is every sloped line of the page; its highest point is the chart's top.
        // Between the weight axis and the uniformity axis no level line may lie on that top.
        QList<Record> sloped;
        QList<Record> level;
        int rightAxis = 0;
        // Vertical lines are the axes, and the rightmost of them is the uniformity axis.
        // Horizontal lines go to `level`, and every other line goes to `sloped`.
        for (const Record& r : PageRecords::parse(store.page(1))) {
            if (r.kind != Record::Kind::Line)
                continue;
            if (r.x1 == r.x2)
                rightAxis = std::max(rightAxis, r.x1);
            else
                (r.y1 == r.y2 ? level : sloped) << r;
        }
        // More than 10 sloped segments show that the target line was drawn.
        QVERIFY(sloped.size() > 10);
        int top = std::numeric_limits<int>::max();
        int leftmost = std::numeric_limits<int>::max();
        for (const Record& r : sloped) {
            // Page y grows downward, so the smallest y is the chart's top. The leftmost x marks
            // the start of the plot.
            top = std::min({top, r.y1, r.y2});
            leftmost = std::min({leftmost, r.x1, r.x2});
        }
        for (const Record& r : level) {
            // Only level lines between the plot's left edge and the right axis could be the target
            // line clipped along the top.
            const bool insidePlot = std::max(r.x1, r.x2) > leftmost && std::min(r.x1, r.x2) < rightAxis;
            QVERIFY2(r.y1 != top || !insidePlot, "the target line runs along the chart's top");
        }
    }
};

// Creates the application that the widget and chart tests need, then runs every private slot in
// order.
QTEST_MAIN(TestInsight)
#include "test_insight.moc"
