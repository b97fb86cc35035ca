#include "FlockFixture.h"
#include "core/AppFonts.h"
#include "core/KorvaError.h"
#include "data/DatabaseSchema.h"
#include "data/DayDistribution.h"
#include "data/SeriesMaintenance.h"
#include "data/SqlRunner.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "flocks/FlockRecords.h"
#include "flocks/FlockStore.h"
#include "growth/CurveCsv.h"
#include "growth/CurveStore.h"
#include "growth/ExampleCurves.h"
#include "growth/FlockAlarms.h"
#include "growth/FlockDaysCsv.h"
#include "growth/FlockGrowth.h"
#include "growth/FlockKpi.h"
#include "growth/TargetLine.h"
#include "growth/UniformityBand.h"

#include <QtEndian>
#include <QtTest>
#include <cmath>

namespace {

// A curve from "day weight" pairs.
GrowthCurve curveOf(std::initializer_list<std::pair<int, double>> points)
{
    GrowthCurve c;
    for (const auto& [day, weight] : points)
        c.points << CurvePoint{day, weight, std::nullopt};
    c.points = fillMissingDays(c.points);
    return c;
}

FlockRecord recordOf(const QDate& date, std::optional<int> dead, std::optional<int> culled = {},
                     std::optional<int> removed = {}, std::optional<double> removedKg = {},
                     std::optional<double> feedKg = {})
{
    FlockRecord r;
    r.date = date;
    r.dead = dead;
    r.culled = culled;
    r.removed = removed;
    r.removedKg = removedKg;
    r.feedKg = feedKg;
    return r;
}

// The figures as one line, empty ones as "-", so a table row shows every figure at once.
QString figuresLine(const FlockFigures& f)
{
    const auto text = [](const auto& v) { return v ? QString::number(double(*v), 'g', 10) : QString("-"); };
    return QStringList{f.kpiDay ? f.kpiDay->toString(Qt::ISODate) : "-",
                       text(f.age),
                       text(f.placed),
                       QString::number(f.dead),
                       QString::number(f.culled),
                       QString::number(f.removed),
                       text(f.alive),
                       text(f.mortality),
                       text(f.livability),
                       text(f.weight),
                       text(f.adg),
                       text(f.feedKg),
                       text(f.fcr),
                       text(f.cfcr),
                       text(f.epef)}
        .join(' ');
}

DayRow dayRow(const QDate& date, double avg, int count = 50)
{
    DayRow r;
    r.date = date;
    r.avg = avg;
    r.count = count;
    r.min = int(avg * 0.8);
    r.max = int(avg * 1.2);
    r.uniformity = 80;
    r.cv = 9;
    return r;
}

const QDate hatch(2026, 3, 1);

} // namespace

class TestGrowth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installApplicationFonts(); }

    void curveImport_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("points"); // "day:weight[:weight2]" … or the error
        QTest::newRow("good file") << "day;weight\n0;42\n1;55\n2;70\n"
                                   << "0:42 1:55 2:70";
        QTest::newRow("comma decimals, CRLF, BOM")
            << QString(QChar(0xFEFF)) + "Tag;Gewicht\r\n0;42,5\r\n1;55.25\r\n"
            << "0:42.5 1:55.25";
        QTest::newRow("missing days filled linearly") << "day;weight\n0;40\n3;100\n4;110\n"
                                                      << "0:40 1:60 2:80 3:100 4:110";
        QTest::newRow("second column") << "day;hen;cock\n0;40;42\n2;60;70\n"
                                       << "0:40:42 1:50:56 2:60:70";
        QTest::newRow("without header, blank lines") << "\n0;40\n\n1;50\n"
                                                     << "0:40 1:50";
        QTest::newRow("bad weight") << "day;weight\n0;42\n1;abc\n2;70\n"
                                    << "line 3: \"abc\" is not a weight in grams";
        QTest::newRow("a huge bad weight is quoted cut")
            << "day;weight\n0;42\n1;" + QString(10'000'000, 'x') + "\n"
            << "line 3: \"" + QString(40, 'x') + "\u2026\" is not a weight in grams";
        QTest::newRow("a bad weight of 40 characters is quoted whole")
            << "day;weight\n0;" + QString(40, 'y') + "\n"
            << "line 2: \"" + QString(40, 'y') + "\" is not a weight in grams";
        QTest::newRow("day not rising") << "day;weight\n0;42\n2;60\n1;50\n"
                                        << "line 4: day 1 does not follow day 2";
        QTest::newRow("negative weight") << "day;weight\n0;-1\n"
                                         << "line 2: \"-1\" is not a weight in grams";
        QTest::newRow("fraction of a day") << "day;weight\n0.5;42\n"
                                           << "line 2: the day must be a whole number from 0 to 3650";
        QTest::newRow("uneven columns") << "d;w;w2\n0;40;41\n1;50\n"
                                        << "line 3: expected 3 fields like the lines before";
        QTest::newRow("one field") << "day;weight\n0\n"
                                   << "line 2: expected day;weight or day;weight;weight2";
        QTest::newRow("thousands point read as grams")
            << "day;weight\n34;1800\n35;1.900\n"
            << "line 3: 1.9 g falls by more than 20 % from 1800 g of day 34; is a point used as thousands "
               "separator (\"1.900\" reads as 1.9 g)?";
        QTest::newRow("a fall in the second column")
            << "d;hen;cock\n0;40;42\n1;50;33\n"
            << "line 3: 33 g falls by more than 20 % from 42 g of day 0; is a "
               "point used as thousands separator (\"1.900\" reads as 1.9 g)?";
        QTest::newRow("a fall of exactly 20 % is kept") << "day;weight\n0;100\n1;80\n"
                                                        << "0:100 1:80";
        QTest::newRow("header only") << "day;weight\n"
                                     << "the curve has no lines with a day and a weight";
    }
    void curveImport()
    {
        QFETCH(QString, text);
        QFETCH(QString, points);
        QString got;
        try {
            QStringList list;
            for (const CurvePoint& p : CurveCsv::read(text)) {
                list << QString("%1:%2").arg(p.day).arg(p.weight) +
                            (p.weight2 ? QString(":%1").arg(*p.weight2) : QString());
            }
            got = list.join(' ');
        } catch (const KorvaError& e) {
            got = e.message();
        }
        QCOMPARE(got, points);
    }

    void curvesAreStoredExportedAndReadBack()
    {
        FlockFixture f;
        CurveStore store(f.dm.con());
        // The examples come with the first listing.
        QStringList names;
        for (const GrowthCurve& c : store.curves())
            names << c.name;
        QCOMPARE(names, QStringList({"Beispiel Broiler", "Beispiel Junghenne"}));

        GrowthCurve mine{0, "Hatchery table", "from the hatchery", {}};
        mine.points = CurveCsv::read("day;w\n0;40,5\n2;100\n");
        const int id = store.save(mine);
        const QString file = f.home.filePath("mine.csv");
        CurveCsv::writeFile(*store.load("Hatchery table"), file);
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(csv.readAll()), QString("day;weight\n0;40.5\n1;70.25\n2;100\n"));

        // Importing under the same name replaces the points and keeps the id.
        mine.points = CurveCsv::read("day;weight\n0;41\n1;60\n");
        QCOMPARE(store.save(mine), id);
        QCOMPARE(store.load(id)->points.size(), 2);
        QCOMPARE(store.load(id)->targetAt(0.5).value(), 50.5);
        QVERIFY(!store.load(id)->targetAt(1.5));
        QVERIFY(!store.load("no such curve"));
    }

    void anExampleOfAnOlderProgramTakesTheNewFit()
    {
        FlockFixture f;
        CurveStore store(f.dm.con());
        const GrowthCurve old{
            0,
            "Beispiel Broiler",
            "Example from a Gompertz model (A=6000 g, b=0.0457/day, ti=35 days), not a breed standard",
            {{0, 42, std::nullopt}, {1, 45, std::nullopt}}};
        const int id = store.save(old);
        GrowthCurve own{0, "Beispiel Junghenne", "pullets.csv", {{0, 36, std::nullopt}}};
        store.save(own);
        store.curves();
        const GrowthCurve broiler = *store.load("Beispiel Broiler");
        QCOMPARE(broiler.id, id); // the flocks following it keep it
        QCOMPARE(broiler.note, ExampleCurves::broilerCurve().note);
        QCOMPARE(broiler.lastDay(), 56);
        // A farm's own table under an example's name stays.
        QCOMPARE(store.load("Beispiel Junghenne")->points.size(), 1);
        QVERIFY_THROWS_EXCEPTION(KorvaError, store.save(GrowthCurve{0, " ", {}, {{0, 1, std::nullopt}}}));
    }

    void examplesFollowTheirModel()
    {
        const GrowthCurve broiler = ExampleCurves::broilerCurve();
        QCOMPARE(broiler.firstDay(), 0);
        QCOMPARE(broiler.lastDay(), 56);
        QVERIFY(broiler.note.contains("not a breed standard"));
        // Within 3 % of the typical weights it was fitted to, which its note names; rising throughout.
        for (const auto& [day, weight] : ExampleCurves::broilerObjectives) {
            QVERIFY2(std::abs(*broiler.targetAt(day) / weight - 1) <= 0.03, qPrintable(QString::number(day)));
            QVERIFY(broiler.note.contains(QString::number(weight)));
        }
        for (int d = 1; d <= 56; ++d)
            QVERIFY(*broiler.targetAt(d) > *broiler.targetAt(d - 1));
        const GrowthCurve pullet = ExampleCurves::pulletCurve();
        QVERIFY(std::abs(*pullet.targetAt(0) - 36) <= 2);
        QVERIFY(std::abs(*pullet.targetAt(126) - 1500) <= 15);
    }

    void ageGainAndPercent()
    {
        const GrowthCurve curve = curveOf({{10, 300}, {14, 500}});
        // Day 12 of age is missing; a day without weights in between is skipped.
        const QList<DayRow> rows{dayRow(hatch.addDays(13), 480), dayRow(hatch.addDays(10), 300),
                                 dayRow(hatch.addDays(11), 360), dayRow(hatch.addDays(14), 0, 0)};
        const QList<GrowthDay> days = growthDays(rows, hatch, &curve);
        QCOMPARE(days.size(), 4);
        QCOMPARE(days[0].age.value(), 10);
        QVERIFY(!days[0].gain);
        QCOMPARE(days[1].gain.value(), 60.0);
        QCOMPARE(days[2].age.value(), 13);
        QCOMPARE(days[2].gain.value(), 60.0); // 120 g over two days
        QCOMPARE(days[2].target.value(), 450.0);
        QCOMPARE(days[2].percent.value(), 480.0 / 450 * 100);
        QVERIFY(!days[3].gain);
        QVERIFY(!days[3].percent);
        QCOMPARE(newestWeighedDay(days)->age.value(), 13);
        // Without a hatch date there is no age, so no target, but still the gain.
        const QList<GrowthDay> noHatch = growthDays(rows, QDate(), &curve);
        QVERIFY(!noHatch[1].age);
        QVERIFY(!noHatch[1].target);
        QCOMPARE(noHatch[1].gain.value(), 60.0);
    }

    void projection_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("lastAge");
        QTest::newRow("along the curve") << 1.0 << 30;
        QTest::newRow("10 % above") << 1.1 << 30;
        QTest::newRow("8 % below, short history") << 0.92 << 3;
    }
    void projection()
    {
        QFETCH(double, factor);
        QFETCH(int, lastAge);
        const GrowthCurve curve = ExampleCurves::broilerCurve();
        QList<DayRow> rows;
        // Early days far off the curve must not count: only the last seven days of age do.
        for (int age = 1; age <= lastAge; ++age)
            rows << dayRow(hatch.addDays(age), *curve.targetAt(age) * (age <= lastAge - 7 ? 0.5 : factor));
        const QList<GrowthDay> days = growthDays(rows, hatch, &curve);
        QCOMPARE(projectedWeight(days, curve, 42).value(), *curve.targetAt(42) * factor);
        QVERIFY(!projectedWeight(days, curve, 57)); // beyond the curve
        QVERIFY(!projectedWeight({}, curve, 42));
    }

    void uniformityBandFollowsTheSetting()
    {
        FlockFixture f;
        const QDate day(2026, 3, 20);
        // Seven birds averaging 1000 g: 880 and 1120 are inside ±15 % but not inside ±10 %; 3000 g
        // weighed at once for three birds counts three birds of 1000 g.
        f.addSeries(4, QDateTime(day, QTime(7, 0)), "880 1120 3000x3 1050 950");
        // An earlier flock of the same house weighed other birds: they must not count.
        f.addSeries(4, QDateTime(day.addDays(-60), QTime(7, 0)), "100 5000");
        FlockStore(f.dm.con())
            .insert(4, {"Vorher", "N", "B", day.addDays(-61), day.addDays(-60), day.addDays(-30)});
        const int id = FlockStore(f.dm.con()).insert(4, {"A", "N", "B", day.addDays(-20), day, {}});
        Settings settings = f.dm.settings();
        QCOMPARE(UniformityBand::band(settings), 10);
        const FlockRow flock = *flockById(f.dm.con(), id);
        const auto counted = [&] {
            FlockGrowth g = FlockGrowth::load(f.dm.con(), flock);
            g.countUniformityInBand(f.dm.con(), settings);
            return g.days.value(0).uniformity;
        };
        QCOMPARE(counted(), roundTo2(5 * 100.0 / 7));
        QVERIFY(UniformityBand::setBand(settings, 15));
        QVERIFY(!UniformityBand::setBand(settings, 0));
        QCOMPARE(settings.file().readString("General", "uniformityband"), QString("15"));
        QCOMPARE(counted(), 100.0);
        // The window's values read the stored uniformity and leave the weights alone.
        QCOMPARE(FlockGrowth::load(f.dm.con(), flock).days.value(0).uniformity, roundTo2(5 * 100.0 / 7));
        // The stored daily row keeps ±10 %.
        QCOMPARE(
            f.value(QString("SELECT suniformity FROM statistic WHERE flocks_id = %1").arg(id)).toDouble(),
            roundTo2(5 * 100.0 / 7));
        settings.file().writeString("General", "uniformityband", "abc");
        QCOMPARE(UniformityBand::band(settings), 10);
    }

    void everyPathCountsAsTheDayQuery()
    {
        // Per-bird weights on the band's edges (900 and 1100 around 1000; 850/1150 and 670/1330
        // around 1000, some of them weighed three birds at once; 240 g exactly 10 % below 800 / 3 g,
        // which 0.9 times the average in floating point misses; 185.5 g, 371 g for two birds,
        // exactly 10 % above 1855 / 11 g), weighings of several birds whose weight does not divide
        // (2000 g for 3 birds is 666.67 g each, beside a bird of 666 g) and a day of one bird: the
        // stored distributions and the one pass over all days must count what the query of a
        // single day counts.
        FlockFixture f;
        const QDate day(2026, 3, 20);
        f.addSeries(4, QDateTime(day, QTime(7, 0)), "900 1100 1000 1000 2700x3 1300");
        f.addSeries(4, QDateTime(day, QTime(15, 0)), "1000 950");
        f.addSeries(4, QDateTime(day.addDays(1), QTime(7, 0)), "2000x3 700 1400 1050 666 1000");
        f.addSeries(4, QDateTime(day.addDays(2), QTime(7, 0)), "900 1100 1000");
        f.addSeries(4, QDateTime(day.addDays(3), QTime(7, 0)), "1234");
        f.addSeries(4, QDateTime(day.addDays(4), QTime(7, 0)), "850 1150 670 1330 1000 2550x3 3450x3");
        f.addSeries(4, QDateTime(day.addDays(5), QTime(7, 0)), "240 280 280");
        f.addSeries(4, QDateTime(day.addDays(6), QTime(7, 0)),
                    "371x2 " + QString("165 ").repeated(8) + "164");
        const int id = FlockStore(f.dm.con()).insert(4, {"A", "N", "B", day.addDays(-1), day, {}});
        const QList<QDate> days{
            day,           day.addDays(1), day.addDays(2), day.addDays(3), day.addDays(4), day.addDays(5),
            day.addDays(6)};
        for (const int band : {1, 10, 15, 33, 50}) {
            const auto stored = storedUniformityByDay(f.dm.con(), id, band);
            QVERIFY(stored);
            const QHash<QDate, double> onePass = UniformityBand::uniformityByDayOnePass(f.dm.con(), id, band);
            QCOMPARE(stored->size(), days.size());
            QCOMPARE(onePass.size(), days.size());
            for (const QDate& d : days) {
                const double query = UniformityBand::uniformity(f.dm.con(), id, d, band);
                QCOMPARE(stored->value(d, -1), query);
                QCOMPARE(onePass.value(d, -1), query);
            }
        }
        const QHash<QDate, double> tenPerCent = UniformityBand::uniformityByDay(f.dm.con(), id, 10);
        QCOMPARE(tenPerCent.value(day), 80.0);             // 1100 and 1300 g lie outside 895.5…1094.5
        QCOMPARE(tenPerCent.value(day.addDays(2)), 100.0); // both edges belong to the band
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 15).value(day.addDays(4)),
                 roundTo2(9 * 100.0 / 11)); // 670 and 1330 g lie outside 850…1150
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 33).value(day.addDays(4)), 100.0);
        QCOMPARE(tenPerCent.value(day.addDays(5)), 100.0);
        QCOMPARE(tenPerCent.value(day.addDays(6)), 100.0);
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 9).value(day.addDays(6)),
                 roundTo2(900.0 / 11));
        // The stored daily rows count the same at ±10 %.
        QCOMPARE(f.count(QString("SELECT count(*) FROM statistic WHERE flocks_id = %1 AND suniformity = 100 "
                                 "AND date >= '%2'")
                             .arg(id)
                             .arg(sqlDate(day.addDays(5)))),
                 2);
    }

    // Every daily row has its distribution and every distribution its row, and the stored
    // distributions count what the weighings left count.
    static void checkDistributions(FlockFixture& f, int flockId)
    {
        QCOMPARE(f.count("SELECT count(*) FROM statistic s LEFT JOIN statistic_distribution d "
                         "ON d.statistic_id = s._id WHERE d.statistic_id IS NULL"),
                 0);
        QCOMPARE(f.count("SELECT count(*) FROM statistic_distribution "
                         "WHERE statistic_id NOT IN (SELECT _id FROM statistic)"),
                 0);
        for (const int band : {10, 15}) {
            const auto stored = storedUniformityByDay(f.dm.con(), flockId, band);
            QVERIFY(stored);
            QCOMPARE(stored->size(),
                     f.count(QString("SELECT count(*) FROM statistic WHERE flocks_id = %1").arg(flockId)));
            for (auto d = stored->cbegin(); d != stored->cend(); ++d)
                QCOMPARE(d.value(), UniformityBand::uniformity(f.dm.con(), flockId, d.key(), band));
        }
    }

    void distributionsFollowTheDailyRows()
    {
        FlockFixture f;
        const QDate day(2026, 3, 20);
        f.addSeries(4, QDateTime(day, QTime(7, 0)), "880 1120 3000x3 1050 950");
        const int second = f.addSeries(4, QDateTime(day, QTime(15, 0)), "1300 1290 700");
        const int alone = f.addSeries(4, QDateTime(day.addDays(1), QTime(7, 0)), "1000 1100");
        f.addSeries(4, QDateTime(day.addDays(2), QTime(7, 0)), "1200 1000 1100");
        FlockStore flocks(f.dm.con());
        const int id = flocks.insert(4, {"A", "N", "B", day.addDays(-1), day, {}});
        checkDistributions(f, id);
        const double before = UniformityBand::uniformityByDay(f.dm.con(), id, 15).value(day);

        // A series of a day with another one goes: that day is counted again from what is left.
        SeriesMaintenance maintenance(f.dm);
        maintenance.DeleteRow(second);
        checkDistributions(f, id);
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 15).value(day), 100.0);
        QVERIFY(before < 100);
        // The only series of a day goes, and with it the day's row and distribution.
        maintenance.DeleteRow(alone);
        checkDistributions(f, id);
        QVERIFY(!UniformityBand::uniformityByDay(f.dm.con(), id, 15).contains(day.addDays(1)));
        // One weighing goes.
        const int weighing =
            f.count(QString("SELECT m._id FROM measurements m JOIN testseries t ON "
                            "t._id = m.testseries_id WHERE t.date LIKE '%1%' AND m.value = 1200")
                        .arg(sqlDate(day.addDays(2))));
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 5).value(day.addDays(2)), 33.33);
        maintenance.DeleteRowMeasure(weighing);
        checkDistributions(f, id);
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 5).value(day.addDays(2)), 100.0);

        // Checked in a day later: the first day leaves the flock with its distribution.
        flocks.update(id, {"A", "N", "B", day.addDays(-1), day.addDays(2), {}});
        checkDistributions(f, id);
        QCOMPARE(UniformityBand::uniformityByDay(f.dm.con(), id, 15).keys(), QList<QDate>{day.addDays(2)});
        flocks.remove(id);
        QCOMPARE(f.count("SELECT count(*) FROM statistic_distribution"), 0);
    }

    // A file of the version before the distributions (or rows an older program stored without
    // one) counts the same: from the weighings until the distributions are filled on opening.
    void olderFilesGainTheirDistributions()
    {
        FlockFixture f;
        const QDate day(2026, 3, 20);
        f.addSeries(4, QDateTime(day, QTime(7, 0)), "900 1100 1000 1000 2700x3 1300");
        f.addSeries(4, QDateTime(day.addDays(1), QTime(7, 0)), "2000x3 700 1400 1050 666 1000");
        const int id = FlockStore(f.dm.con()).insert(4, {"A", "N", "B", day.addDays(-1), day, {}});
        // A row whose weighings are gone counts none in the band, as before.
        runSql(f.fx.db(),
               {"INSERT INTO statistic (date, houeses_id, flocks_id, scount) "
                "VALUES ('2026-03-25', 4, :f, 3)"},
               {{":f", id}});
        const QList<QDate> days{day, day.addDays(1), QDate(2026, 3, 25)};
        // What the days table shows for each day: a day missing from the result shows 0.
        const auto shown = [&](const QHash<QDate, double>& byDay) {
            QList<double> list;
            for (const QDate& d : days)
                list << byDay.value(d, 0);
            return list;
        };
        const auto expected = [&](int band) {
            QList<double> list;
            for (const QDate& d : days)
                list << UniformityBand::uniformity(f.dm.con(), id, d, band);
            return list;
        };
        QVERIFY(!storedUniformityByDay(f.dm.con(), id, 15)); // the new row has no distribution
        for (const int band : {10, 15, 33})
            QCOMPARE(shown(UniformityBand::uniformityByDay(f.dm.con(), id, band)), expected(band));

        runSql(f.fx.db(), {"DROP TRIGGER statistic_distribution_follows"});
        runSql(f.fx.db(), {"DROP TABLE statistic_distribution"});
        runSql(f.fx.db(), {"PRAGMA user_version = 4"});
        Tdm reopened(f.home.home());
        QCOMPARE(reopened.GetDatabaseVersion(), DatabaseSchema::CurrentVersion);
        QVERIFY(QFile::exists(f.home.filePath("korva-v4-backup.db")));
        for (const int band : {10, 15, 33}) {
            const auto stored = storedUniformityByDay(reopened.con(), id, band);
            QVERIFY(stored);
            QCOMPARE(stored->size(), days.size());
            QCOMPARE(shown(*stored), expected(band));
        }
        checkDistributions(f, id);

        // An older program stores a row again (without a distribution); the next start fills it.
        runSql(f.fx.db(), {"DELETE FROM statistic WHERE date = '2026-03-20'"});
        runSql(f.fx.db(),
               {"INSERT INTO statistic (date, houeses_id, flocks_id, scount) "
                "VALUES ('2026-03-20', 4, :f, 8)"},
               {{":f", id}});
        QVERIFY(!storedUniformityByDay(reopened.con(), id, 15));
        Tdm again(f.home.home());
        const auto filled = storedUniformityByDay(again.con(), id, 15);
        QVERIFY(filled);
        QCOMPARE(shown(*filled), expected(15));
    }

    // The farmer's day: 113 birds averaging 19010 / 113 g, whose band ends at 185.05 g. Its two birds
    // of 185.5 g (371 g on the scale at once) lie outside: 79 of 113 birds, 69.91 %, below the alarm
    // limit of 70 %. A version 5 file kept them cut to 185 g and inside: 81 birds, 71.68 %. Opening
    // the file computes the row and its distribution again; an upgrade that fails leaves the file
    // as it was.
    void upgradeCountsPerBirdWeightsExactly()
    {
        FlockFixture f;
        const QDate day = QDate::currentDate();
        f.addSeries(4, QDateTime(day, QTime(0, 5)),
                    "371x2 " + QString("140 ").repeated(16) + QString("200 ").repeated(16) +
                        QString("168 ").repeated(6) + QString("167 ").repeated(73));
        const int id = FlockStore(f.dm.con()).insert(4, {"A", "N", "B", day.addDays(-20), day, {}});
        const qint64 row = f.value("SELECT _id FROM statistic").toLongLong();

        // The row and distribution as version 5 stored them: per-bird weights in whole grams, 8-byte
        // entries of weight and birds.
        QByteArray cut;
        for (const auto& [weight, birds] : {std::pair{140, 16}, {167, 73}, {168, 6}, {185, 2}, {200, 16}}) {
            char entry[8];
            qToLittleEndian<qint32>(weight, entry);
            qToLittleEndian<qint32>(birds, entry + 4);
            cut.append(entry, 8);
        }
        runSql(f.fx.db(), {"UPDATE statistic SET suniformity = 71.68"});
        runSql(f.fx.db(), {"UPDATE statistic_distribution SET weights = :w"}, {{":w", cut}});
        runSql(f.fx.db(), {"PRAGMA user_version = 5"});
        const auto stored = [&] {
            return QStringList{f.value("PRAGMA user_version").toString(),
                               f.value("SELECT suniformity FROM statistic").toString(),
                               f.value("SELECT hex(weights) FROM statistic_distribution").toString()};
        };
        const QStringList before = stored();

        runSql(f.fx.db(), {"CREATE TRIGGER refuse BEFORE UPDATE ON statistic BEGIN "
                           "SELECT RAISE(ABORT, 'the disk gave out'); END"});
        f.responder.clear();
        {
            Tdm failed(f.home.home());
            QVERIFY2(f.responder.texts().join('\n').contains("the disk gave out"),
                     qPrintable(f.responder.texts().join('\n')));
        }
        QCOMPARE(stored(), before);
        runSql(f.fx.db(), {"DROP TRIGGER refuse"});

        Tdm upgraded(f.home.home());
        QCOMPARE(upgraded.GetDatabaseVersion(), DatabaseSchema::CurrentVersion);
        QVERIFY(QFile::exists(f.home.filePath("korva-v5-backup.db")));
        QCOMPARE(f.value("SELECT _id FROM statistic").toLongLong(), row);
        QCOMPARE(f.value("SELECT suniformity FROM statistic").toDouble(), 69.91);
        QCOMPARE(storedUniformityByDay(upgraded.con(), id, 10).value_or(QHash<QDate, double>{}).value(day),
                 69.91);
        QCOMPARE(UniformityBand::uniformityByDayOnePass(upgraded.con(), id, 10).value(day), 69.91);
        QCOMPARE(UniformityBand::uniformity(upgraded.con(), id, day, 10), 69.91);
        const QList<FlockStatus> open = FlockAlarms::openFlocks(upgraded.con(), AlarmLimits{}, day);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open[0].uniformity.value_or(0), 69.91);
        QVERIFY(open[0].alarms.contains(FlockAlarm::Uniformity));
        checkDistributions(f, id);
    }

    void flockDaysCsvReadsBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("German") << "de_DE"
                                << ";";
        QTest::newRow("English") << "en_US"
                                 << ",";
    }
    void flockDaysCsvReadsBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, delimiter);
        const GrowthCurve curve = curveOf({{0, 40}, {20, 840}});
        const QList<GrowthDay> days =
            growthDays({dayRow(hatch.addDays(9), 400.5), dayRow(hatch.addDays(10), 460)}, hatch, &curve);
        FlockFixture f;
        const QString path = f.home.filePath("days.csv");
        FlockDaysCsv::writeFile(path, days, QLocale(locale), WeightUnit{});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].split(delimiter), QStringList({"date", "age", "avg[g]", "gain[g/day]", "cv[%]",
                                                         "uniformity[%]", "target[g]", "percent"}));
        const QStringList row = lines[2].split(delimiter);
        QCOMPARE(row.size(), 8);
        const QLocale l(locale);
        QCOMPARE(row[0], QString("2026-03-11"));
        QCOMPARE(row[1].toInt(), 10);
        QCOMPARE(l.toDouble(row[2]), 460.0);
        QCOMPARE(l.toDouble(row[3]), 59.5);
        QCOMPARE(l.toDouble(row[6]), 440.0);
        QCOMPARE(l.toDouble(row[7]), 104.5);
        QVERIFY(lines[1].split(delimiter)[3].isEmpty()); // no gain on the first day
    }

    // Figures worked out by hand. Each line: KPI day, age, placed, dead, culled, removed, alive,
    // mortality, livability, weight, ADG, feed, FCR, cFCR, EPEF.
    void flockFiguresByHand_data()
    {
        QTest::addColumn<std::optional<int>>("placed");
        QTest::addColumn<QDate>("checkout");
        QTest::addColumn<QList<DayRow>>("days");
        QTest::addColumn<QList<FlockRecord>>("records");
        QTest::addColumn<QString>("figures");
        const QDate hatch(2026, 1, 1);
        const QList<DayRow> weighedAt37{dayRow(hatch.addDays(30), 1650), dayRow(hatch.addDays(37), 2257)};
        // 9,600 birds of 2,257 g are 21,667.2 kg; FCR 1.62 takes 35,100.864 kg of feed. The losses of
        // the day after the KPI day do not count.
        const QList<FlockRecord> example{recordOf(hatch.addDays(9), 300, {}, {}, {}, 10000),
                                         recordOf(hatch.addDays(19), {}, 100),
                                         recordOf(hatch.addDays(37), {}, {}, {}, {}, 25100.864),
                                         recordOf(hatch.addDays(38), 50, {}, {}, {}, 900)};
        QTest::newRow("worked example")
            << std::optional<int>(10000) << QDate() << weighedAt37 << example
            << "2026-02-07 37 10000 300 100 0 9600 4 96 2257 61 35100.864 1.62 1.669 361";
        QList<FlockRecord> withoutFeed = example;
        for (FlockRecord& r : withoutFeed)
            r.feedKg.reset();
        QTest::newRow("without feed") << std::optional<int>(10000) << QDate() << weighedAt37 << withoutFeed
                                      << "2026-02-07 37 10000 300 100 0 9600 4 96 2257 61 - - - -";
        QTest::newRow("without placed") << std::optional<int>() << QDate() << weighedAt37 << example
                                        << "2026-02-07 37 - 300 100 0 - - - 2257 61 35100.864 - - -";
        // 14,800 birds of 2.5 kg and 8,000 kg taken out at thinning: 75,000 kg of feed for 45,000 kg.
        QTest::newRow("thinning with removed kg")
            << std::optional<int>(20000) << QDate(2026, 2, 12)
            << QList<DayRow>{dayRow(hatch.addDays(40), 2500)}
            << QList<FlockRecord>{recordOf(hatch.addDays(10), 200, {}, {}, {}, 30000),
                                  recordOf(hatch.addDays(30), {}, {}, 5000, 8000.0, 45000)}
            << "2026-02-10 40 20000 200 0 5000 14800 1 99 2500 62.5 75000 1.667 1.667 371";
        // Day-old birds: no ADG and no EPEF; cFCR brings 40 g up to 2,500 g.
        QTest::newRow("age 0") << std::optional<int>(1000) << QDate() << QList<DayRow>{dayRow(hatch, 40)}
                               << QList<FlockRecord>{recordOf(hatch, 5, {}, {}, {}, 10)}
                               << "2026-01-01 0 1000 5 0 0 995 0.5 99.5 40 - 10 0.251 0.743 -";
        QTest::newRow("checked out, never weighed")
            << std::optional<int>(1000) << QDate(2026, 1, 20) << QList<DayRow>{}
            << QList<FlockRecord>{recordOf(hatch.addDays(3), 7, 3)}
            << "2026-01-20 19 1000 7 3 0 990 1 99 - - - - - -";
    }
    void flockFiguresByHand()
    {
        QFETCH(std::optional<int>, placed);
        QFETCH(QDate, checkout);
        QFETCH(QList<DayRow>, days);
        QFETCH(QList<FlockRecord>, records);
        QFETCH(QString, figures);
        FlockRow flock;
        flock.id = 1;
        flock.hatchdate = QDate(2026, 1, 1);
        flock.checkin = flock.hatchdate;
        flock.checkout = checkout;
        flock.placed = placed;
        QCOMPARE(figuresLine(FlockKpi::figures(flock, days, records, PerformanceSettings{})), figures);
    }

    // The figures of all flocks at once are those of each flock read alone.
    void figuresOfAllFlocksAreEachFlocks()
    {
        FlockFixture f;
        f.addDays(1, QDate(2026, 1, 2), 10);
        f.addDays(2, QDate(2026, 1, 5), 4);
        FlockCheckin(f.dm).store(1, {"A", "Nord", "Broiler", QDate(2026, 1, 1), QDate(2026, 1, 2), {}, 5000});
        FlockCheckin(f.dm).store(2, {"B", "Süd", "Broiler", QDate(2026, 1, 4), QDate(2026, 1, 5), {}, {}});
        const QList<FlockRow> flocks = flockRows(f.dm.con());
        QCOMPARE(flocks.size(), 2);
        FlockRecords records(f.dm.con());
        for (const FlockRow& flock : flocks) {
            QVERIFY(!records.set(flock.id, recordOf(flock.checkin.addDays(2), 12, 3, {}, {}, 400),
                                 allRecordFields));
            QVERIFY(!records.set(flock.id, recordOf(flock.checkin.addDays(3), 4, {}, {}, {}, 450),
                                 allRecordFields));
        }
        const QHash<int, FlockFigures> all =
            FlockKpi::figuresOfAll(f.dm.con(), flocks, PerformanceSettings{});
        QCOMPARE(all.size(), 2);
        for (const FlockRow& flock : flocks) {
            const FlockFigures alone = FlockKpi::figures(f.dm.con(), flock, PerformanceSettings{});
            QVERIFY(alone.feedKg && alone.weight);
            QCOMPARE(figuresLine(all.value(flock.id)), figuresLine(alone));
        }
        QVERIFY(all.value(flocks[0].id).fcr.has_value() != all.value(flocks[1].id).fcr.has_value());
    }

    // The daily table's figures so far and the mortality alarm: 10 of 1,000 birds is over 0.5 %, 4
    // of the 990 left (0.40 %) is not.
    void performanceDaysSoFar()
    {
        FlockRow flock;
        flock.hatchdate = QDate(2026, 1, 1);
        flock.checkin = flock.hatchdate;
        flock.placed = 1000;
        const QList<PerformanceDay> days = FlockKpi::days(
            flock, {dayRow(QDate(2026, 1, 2), 100, 5)},
            {recordOf(QDate(2026, 1, 1), 10, {}, {}, {}, 50), recordOf(QDate(2026, 1, 2), {}, 4, {}, {}, 60)},
            PerformanceSettings{});
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].alive, std::optional<qint64>(990));
        QCOMPARE(days[0].mortality, std::optional<double>(1));
        QCOMPARE(days[0].feedPerBird, std::optional<double>(0.051));
        QCOMPARE(days[0].fcr, std::optional<double>());
        QVERIFY(days[0].mortalityAlarm);
        QCOMPARE(days[1].alive, std::optional<qint64>(986));
        QCOMPARE(days[1].mortality, std::optional<double>(1.4));
        QCOMPARE(days[1].feedPerBird, std::optional<double>(0.112));
        QCOMPARE(days[1].fcr, std::optional<double>(1.116));
        QVERIFY(!days[1].mortalityAlarm);
    }

    void mortalityAlarmRule_data()
    {
        QTest::addColumn<qint64>("alive");
        QTest::addColumn<qint64>("lost");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("alarm");
        QTest::newRow("exactly the limit") << qint64(10000) << qint64(50) << 0.5 << false;
        QTest::newRow("one over") << qint64(10000) << qint64(51) << 0.5 << true;
        QTest::newRow("a limit of its own") << qint64(10000) << qint64(51) << 1.0 << false;
        QTest::newRow("no birds left") << qint64(0) << qint64(3) << 0.5 << false;
    }
    void mortalityAlarmRule()
    {
        QFETCH(qint64, alive);
        QFETCH(qint64, lost);
        QFETCH(double, limit);
        QFETCH(bool, alarm);
        QCOMPARE(FlockKpi::mortalityAlarm(alive, lost, limit), alarm);
    }

    // [Growth] fcrweight and fcrpoints move the cFCR; an unreadable value keeps the default.
    void performanceSettingsAreRead()
    {
        FlockFixture f;
        Settings settings = f.dm.settings();
        settings.file().writeString("Growth", "fcrweight", "2700");
        settings.file().writeString("Growth", "fcrpoints", "0,03");
        settings.file().writeString("Growth", "alarmmortality", "zwei");
        const PerformanceSettings read = PerformanceSettings::read(settings);
        QCOMPARE(read.fcrWeight, 2700.0);
        QCOMPARE(read.fcrPoints, 0.03);
        QCOMPARE(read.alarmMortality, 0.5);
    }

    void targetLineOnTheChart()
    {
        // Twenty days of age 1 to 20 at 150 % of the broiler curve, without spread, so the points
        // stay clear of the line.
        const GrowthCurve curve = ExampleCurves::broilerCurve();
        const QColor lineColour(0, 102, 204);
        QList<DayRow> rows;
        int maxi = 0;
        for (int age = 1; age <= 20; ++age) {
            DayRow r = dayRow(hatch.addDays(age), std::round(*curve.targetAt(age) * 1.5));
            r.min = r.max = int(r.avg);
            r.sd = 0;
            maxi = std::max(maxi, r.max);
            rows << r;
        }
        FlockChart plain({}, 2, WeightUnit{});
        plain.plotflock(5, rows, maxi);
        FlockChart lined({}, 2, WeightUnit{});
        lined.setBackdrop(
            [&](FlockChart& c) { c.drawCurve(targetLinePoints(c, curve, hatch, 1.0), lineColour); });
        lined.plotflock(5, rows, maxi);

        const QImage a = plain.image();
        const QImage b = lined.image();
        int changed = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    QCOMPARE(b.pixelColor(x, y), lineColour);
                    ++changed;
                }
            }
        }
        QVERIFY(changed > 100);
        const double xs = (765 - 100) / 20.0;
        const double ys = (317 - 60) / double(maxi);
        for (int age = 2; age <= 20; ++age) {
            const QPoint at(50 + int(std::trunc(age * xs)),
                            317 - 30 - int(std::trunc(*curve.targetAt(age) * ys)));
            QCOMPARE(b.pixelColor(at), lineColour);
        }
        // The points and labels stay where they were.
        QCOMPARE(lined.timeLabels(), plain.timeLabels());
        QCOMPARE(lined.points().size(), 20);
        QCOMPARE(lined.points()[4].px, plain.points()[4].px);
    }

    void ageAxis()
    {
        // Days of age 10 to 30 with day 12 missing: on either axis the points stand at their dates;
        // the age axis labels them with the days of age.
        QList<DayRow> rows;
        for (int age = 10; age <= 30; ++age) {
            if (age != 12)
                rows << dayRow(hatch.addDays(age), 100 + 10 * age);
        }
        FlockChart byDay({}, 2, WeightUnit{});
        byDay.plotflock(5, rows, 500);
        FlockChart byAge({}, 2, WeightUnit{});
        byAge.setAgeAxis(10);
        byAge.plotflock(5, rows, 500);
        QCOMPARE(byDay.timeLabels().first(), QString("0"));
        QCOMPARE(byAge.timeLabels(), QStringList({"10", "15", "20", "25", "30"}));
        for (const FlockChart* chart : {&byDay, &byAge}) {
            QCOMPARE(chart->points()[2].x, 4.0);
            QCOMPARE(chart->points().last().x, 21.0);
            QCOMPARE(chart->dateAt(4), hatch.addDays(13));
        }
    }
};

QTEST_MAIN(TestGrowth)
#include "test_growth.moc"
