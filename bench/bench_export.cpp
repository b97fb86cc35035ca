// The series export of a large series, as the speed button writes it.
//
//   bench_export [WEIGHINGS]     (default 10000)
//
// Generates a fresh program home with one series made by the test-data generator, then reports
// the time to build the export in memory and to build and write the file (beside its goal), best of
// ten runs each.
#include "BenchGoal.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/Tdm.h"
#include "export/RandomSource.h"
#include "export/SeriesExport.h"
#include "export/TestData.h"
#include "stats/SeriesStatistics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int weighings = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);
    Tdm dm(home);
    RandomSource random(42);
    const GeneratedSeries series =
        TestData(dm, random)
            .store(EnteredSeries{weighings, 1, 3, QStringLiteral("2211-0042"), 1600, 5, 1},
                   QDateTime(QDate(2026, 3, 2), QTime(6, 0)));

    ExportFigures figures;
    SeriesStatistics(dm.con(), 1.0).load(int(series.id), figures.statistics);
    figures.count = figures.statistics.Anzahl;
    const SeriesExport exporter(dm, figures);

    double build = 1e9, write = 1e9;
    qsizetype size = 0;
    for (int run = 0; run < 10; ++run) {
        QElapsedTimer t;
        t.start();
        size = exporter.build(int(series.id)).size();
        build = std::min(build, t.nsecsElapsed() / 1e6);
        t.restart();
        exporter.write(int(series.id), dir.filePath(QStringLiteral("export.csv")));
        write = std::min(write, t.nsecsElapsed() / 1e6);
    }
    std::printf("export of %d weighings (%lld bytes): build %.1f ms\n", weighings,
                static_cast<long long>(size), build);
    printGoal("export built and written, best of 10", write, "ms", 50);
    return 0;
}
