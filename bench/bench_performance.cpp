// The performance figures of a farm's whole history, as the flocks grid and `flock kpi` need them.
//
//   bench_performance [WEIGHINGS_PER_DAY]     (default 136: about 2 million weighings)
//
// Generates a fresh program home with ten years of one farm: 5 houses, 70 flocks each (42 days in
// the house, 10 days empty), a weighed series and a daily row for every day and 42 days of records
// per flock. Then reports, each the median of several runs beside its goal: the figures of all 350
// flocks, the figures of one flock, and `scale-cli flock kpi ID --json` as a process (its start,
// opening the database and printing included).
#include "BenchGoal.h"
#include "BenchSupport.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "flocks/FlockDays.h"
#include "growth/FlockKpi.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

constexpr int Houses = 5;
constexpr int FlocksPerHouse = 70;
constexpr int DaysInHouse = 42;
constexpr int DaysEmpty = 10;
const QDate firstDay(2016, 1, 1);

double meanOfDay(int age)
{
    return 42 + age * 55.0;
}

void generateWeighings(const QString& file, int perDay)
{
    BenchDatabase db(file);
    int number = 0;
    for (int house = 1; house <= Houses; ++house) {
        for (int f = 0; f < FlocksPerHouse; ++f) {
            const QDate checkin = firstDay.addDays(f * (DaysInHouse + DaysEmpty));
            for (int d = 0; d < DaysInHouse; ++d) {
                const QDateTime date(checkin.addDays(d), QTime(6, 0));
                const QByteArray dateText = date.toString("yyyy-MM-dd hh:mm:ss").toUtf8();
                const qint64 id = db.addSeries(++number, house, date, "1000-0000");
                const int mean = int(meanOfDay(d + 1));
                for (int w = 0; w < perDay; ++w)
                    db.addWeighing(id, mean - mean / 10 + (w * 7919) % (mean / 5 + 1), dateText, w + 1);
            }
        }
    }
}

// Flocks, their daily rows and records straight into the tables (computing 14,700 daily rows from
// their weighings is what bench_flocks measures, not this one).
void generateFlocks(Tdm& dm)
{
    const QSqlDatabase db = dm.con();
    inTransaction(db, [&] {
        QSqlQuery flock(db), day(db), record(db);
        flock.prepare(
            "INSERT INTO flocks (number, description, hatchdate, race, origin, check_in, check_out, "
            "placed) VALUES (?, ?, ?, 'Broiler', 'Bench', ?, ?, 20000)");
        day.prepare("INSERT INTO statistic (date, houeses_id, smin, smax, savg, scount, sdeviation, scv, "
                    "suniformity, sumUp, flocks_id) VALUES (?, ?, 0, 0, ?, 50, 0, 0, 80, 0, ?)");
        record.prepare(
            "INSERT INTO flock_records (flock_id, date, dead, culled, removed, removed_kg, feed_kg, "
            "water_l) VALUES (?, ?, ?, ?, 0, 0, ?, ?)");
        for (int house = 1; house <= Houses; ++house) {
            for (int f = 0; f < FlocksPerHouse; ++f) {
                const QDate checkin = firstDay.addDays(f * (DaysInHouse + DaysEmpty));
                const QDate checkout = checkin.addDays(DaysInHouse - 1);
                flock.addBindValue(house);
                flock.addBindValue(QString("H%1 %2").arg(house).arg(f + 1));
                flock.addBindValue(sqlDate(checkin.addDays(-1)));
                flock.addBindValue(sqlDate(checkin));
                flock.addBindValue(sqlDate(checkout));
                if (!flock.exec())
                    qFatal("flock not stored");
                const qint64 id = flock.lastInsertId().toLongLong();
                for (int d = 0; d < DaysInHouse; ++d) {
                    const QString date = sqlDate(checkin.addDays(d));
                    day.addBindValue(date);
                    day.addBindValue(house);
                    day.addBindValue(meanOfDay(d + 1));
                    day.addBindValue(id);
                    record.addBindValue(id);
                    record.addBindValue(date);
                    record.addBindValue(d < 7 ? 20 : 5);
                    record.addBindValue(2);
                    record.addBindValue(20000 * (0.02 + d * 0.004));
                    record.addBindValue(20000 * (0.04 + d * 0.008));
                    if (!day.exec() || !record.exec())
                        qFatal("day not stored");
                }
            }
        }
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int perDay = argc > 1 ? std::atoi(argv[1]) : 136;
    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);
    QElapsedTimer timer;
    timer.start();
    generateWeighings(home.databaseFile(), perDay);
    {
        Tdm dm(home);
        generateFlocks(dm);
    }
    std::printf("generated %d flocks, %d days of records each, %lld weighings in %.1f s\n",
                Houses * FlocksPerHouse, DaysInHouse, qint64(Houses) * FlocksPerHouse * DaysInHouse * perDay,
                ms(timer) / 1000);

    Tdm dm(home);
    const PerformanceSettings settings = PerformanceSettings::read(dm.settings());
    std::vector<double> all;
    qint64 sum = 0;
    for (int run = 0; run < 7; ++run) {
        timer.restart();
        const QHash<int, FlockFigures> figures =
            FlockKpi::figuresOfAll(dm.con(), flockRows(dm.con()), settings);
        for (const FlockFigures& f : figures)
            sum += f.epef.value_or(0);
        all.push_back(ms(timer));
    }
    printGoal("figures of all 350 flocks, median of 7", median(all), "ms", 100);

    const FlockRow one = flockRows(dm.con()).first();
    std::vector<double> single;
    for (int run = 0; run < 21; ++run) {
        timer.restart();
        sum += FlockKpi::figures(dm.con(), *flockById(dm.con(), one.id), settings).epef.value_or(0);
        single.push_back(ms(timer));
    }
    printGoal("figures of one flock, median of 21", median(single), "ms", 5);

    const QString cli = QDir(QCoreApplication::applicationDirPath()).filePath("../bin/scale-cli");
    std::vector<double> process;
    for (int run = 0; run < 5; ++run) {
        QProcess p;
        timer.restart();
        p.start(cli, {"--home", home.folder(), "flock", "kpi", QString::number(one.id), "--json"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            std::printf("scale-cli flock kpi failed: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        process.push_back(ms(timer));
    }
    printGoal("scale-cli flock kpi ID --json, median of 5", median(process), "ms", 150);
    std::printf("(sum of the EPEFs, so no run is left out: %lld)\n", sum);
    return 0;
}
