// Checking in a large flock and drawing its growth chart, as the flock windows do.
//
//   bench_flocks [DAYS [SERIES_PER_DAY [WEIGHINGS]]]     (default 60 days, 8 series of 1000 weighings)
//
// Generates a fresh program home in a temporary folder with the flock's series in one house,
// then reports the time of the check-in (daily rows of every day), of drawing the chart from
// those rows, and of the growth views against the example broiler curve (with the stored ±10 %
// uniformity and with a band of 15 %, which counts every day from the rows' weight distributions,
// as the days table does), each the median of several runs beside its goal. Then, without goals:
// the band counted from the weighings (what a file without distributions costs) and the schema
// step that fills the distributions of a version 4 file.
#include "BenchGoal.h"
#include "BenchSupport.h"
#include "core/AppFonts.h"
#include "core/ProgramHome.h"
#include "data/DatabaseSchema.h"
#include "data/HomeSeeder.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "flocks/FlockChart.h"
#include "flocks/FlockCheckin.h"
#include "flocks/FlockDays.h"
#include "growth/CurveStore.h"
#include "growth/FlockGrowth.h"
#include "growth/TargetLine.h"
#include "growth/UniformityBand.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QDate firstDay(2026, 1, 1);

void generate(const QString& file, int days, int perDay, int weighings)
{
    BenchDatabase db(file);
    QRandomGenerator random(42);
    int number = 0;
    for (int d = 0; d < days; ++d) {
        const int mean = 42 + d * 55;
        for (int s = 0; s < perDay; ++s) {
            const QDateTime date(firstDay.addDays(d), QTime(5 + 2 * s, 0));
            const QByteArray dateText = date.toString("yyyy-MM-dd hh:mm:ss").toUtf8();
            const qint64 id = db.addSeries(++number, 1, date, "1000-0000");
            for (int w = 0; w < weighings; ++w)
                db.addWeighing(id, mean + int(random.bounded(mean / 5 + 1)) - mean / 10, dateText, w + 1);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    installApplicationFonts();
    const int days = argc > 1 ? std::atoi(argv[1]) : 60;
    const int perDay = argc > 2 ? std::atoi(argv[2]) : 8;
    const int weighings = argc > 3 ? std::atoi(argv[3]) : 1000;

    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);
    QElapsedTimer timer;
    timer.start();
    generate(home.databaseFile(), days, perDay, weighings);
    std::printf("generated %d days x %d series x %d weighings (%d weighings) in %.1f s\n", days, perDay,
                weighings, days * perDay * weighings, ms(timer) / 1000);

    Tdm dm(home);
    const FlockMasterData flock{"Bench", "Nord", "Broiler", firstDay.addDays(-1), firstDay, {}};
    const auto rows = [&dm] { return dayRows(dm.con(), flockRows(dm.con()).first().id); };
    std::vector<double> checkins;
    for (int run = 0; run < 5; ++run) {
        timer.restart();
        // The first run inserts the flock, later runs update it and compute every day again.
        FlockCheckin(dm).store(1, flock);
        checkins.push_back(ms(timer));
    }
    std::printf("check-in of %lld daily rows: first %.1f ms\n", qint64(rows().size()), checkins.front());
    printGoal("check-in, median of 5", median(checkins), "ms", 1000);

    std::vector<double> charts;
    for (int run = 0; run < 20; ++run) {
        timer.restart();
        FlockChart chart({}, 1, WeightUnit{});
        const QList<DayRow> days = rows();
        chart.plotflock(1, days, maxDailyMax(days));
        charts.push_back(ms(timer));
    }
    std::printf("chart: max of 20 %.2f ms\n", *std::max_element(charts.begin(), charts.end()));
    printGoal("chart (read daily rows, draw 765 x 317), median", median(charts), "ms", 20);

    const FlockRow row = flockRows(dm.con()).first();
    FlockTargets::set(dm.con(), row.id,
                      {CurveStore(dm.con()).load(QStringLiteral("Beispiel Broiler"))->id, 42, false, 1});
    Settings settings = dm.settings();
    for (const int band : {10, 15}) {
        UniformityBand::setBand(settings, band);
        std::vector<double> growth;
        for (int run = 0; run < 9; ++run) {
            timer.restart();
            FlockGrowth g = FlockGrowth::load(dm.con(), row);
            g.countUniformityInBand(dm.con(), settings);
            FlockChart chart({}, 1, WeightUnit{});
            chart.setBackdrop([&](FlockChart& c) {
                c.drawCurve(targetLinePoints(c, *g.curve, row.hatchdate, 1.0), Qt::blue);
            });
            const QList<DayRow> days = rows();
            chart.plotflock(1, days, maxDailyMax(days));
            growth.push_back(ms(timer));
        }
        const QByteArray what =
            QStringLiteral("growth days table, band %1 %, median of 9").arg(band).toUtf8();
        printGoal(what.constData(), median(growth), "ms", 5);
    }

    std::vector<double> onePass;
    for (int run = 0; run < 3; ++run) {
        timer.restart();
        UniformityBand::uniformityByDayOnePass(dm.con(), row.id, 15);
        onePass.push_back(ms(timer));
    }
    std::printf("band 15 %% counted from the weighings, median of 3: %.1f ms\n", median(onePass));

    runSql(dm.con(), {QStringLiteral("DROP TRIGGER statistic_distribution_follows")});
    runSql(dm.con(), {QStringLiteral("DROP TABLE statistic_distribution")});
    runSql(dm.con(), {QStringLiteral("PRAGMA user_version = 4")});
    timer.restart();
    const Tdm upgraded(home);
    std::printf("opening a version 4 file (backup copy, steps to version %d filling %lld distributions and "
                "computing the daily rows again): %.1f ms\n",
                DatabaseSchema::userVersion(upgraded.con()), qint64(rows().size()), ms(timer));
    return 0;
}
