// Opening a large database and selecting series in it, as the main window does.
//
//   bench_database [SERIES [WEIGHINGS]]     (default 5000 series of 1000 weighings)
//
// Generates a fresh program home in a temporary folder, then reports the time to open the data
// module and fill the series list and both filters, the time per selection (weighings grid plus
// statistics) over a spread of series, and the peak resident memory; the first two beside their goals.
#include "BenchGoal.h"
#include "BenchSupport.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"
#include "stats/SeriesBrowser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

void generate(const QString& file, int seriesCount, int weighings)
{
    BenchDatabase db(file);
    QRandomGenerator random(42);
    const QDateTime start(QDate(2020, 1, 1), QTime(6, 0));
    for (int s = 0; s < seriesCount; ++s) {
        const QDateTime date = start.addSecs(qint64(s) * 6 * 3600);
        const QByteArray sn = QStringLiteral("%1-0000").arg(1000 + s % 20).toUtf8();
        const qint64 id = db.addSeries(s / 20 + 1, s % 20 + 1, date, sn);
        const int mean = 40 + (s % 50) * 60;
        for (int w = 0; w < weighings; ++w) {
            const QByteArray ts = date.addSecs(w * 15).toString("yyyy-MM-dd hh:mm:ss").toUtf8();
            db.addWeighing(id, mean + int(random.bounded(mean / 5 + 1)) - mean / 10, ts, w + 1);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int seriesCount = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int weighings = argc > 2 ? std::atoi(argv[2]) : 1000;

    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);
    QElapsedTimer timer;
    timer.start();
    generate(home.databaseFile(), seriesCount, weighings);
    std::printf("generated %d series x %d weighings in %.1f s\n", seriesCount, weighings, ms(timer) / 1000);

    timer.restart();
    Tdm dm(home);
    SelectionState state;
    SeriesBrowser browser(dm, state);
    browser.Filterauswahl();
    browser.FilterSN();
    browser.FilterStallnr();
    browser.select(0);
    printGoal("open (data module, list, filters, selection)", ms(timer), "ms", 1000);

    std::vector<double> times;
    const int rows = dm.fd_testseries.rowCount();
    for (int i = 0; i < 100; ++i) {
        const int row = int((qint64(i) * 7919) % rows);
        timer.restart();
        browser.select(row);
        times.push_back(ms(timer));
    }
    std::sort(times.begin(), times.end());
    std::printf("select one series (weighings + statistics), 100 series: median %.2f ms, p95 %.2f ms\n",
                times[times.size() / 2], times[times.size() * 95 / 100]);
    printGoal("select one series, slowest of 100", times.back(), "ms", 30);

    // A file from before the indexes existed builds them once, on its first opening.
    {
        {
            BenchDatabase db(home.databaseFile());
            db.check(sqlite3_exec(db.handle(),
                                  "DROP INDEX measurements_testseries; DROP INDEX testseries_dev_sn; "
                                  "DROP INDEX testseries_date",
                                  nullptr, nullptr, nullptr));
        }
        timer.restart();
        Tdm reopened(home);
        std::printf("first open of a file without indexes (builds them once): %.1f ms\n", ms(timer));
    }

    std::printf("peak resident memory: %.1f MiB\n", peakResidentMiB());
    return 0;
}
