// The weighing report of a large series, as the print button builds it.
//
//   bench_report [WEIGHINGS [PDF]]     (default 10000, which makes 63 pages; PDF keeps a copy)
//
// Generates a fresh program home with one series, then reports the time to build the report into
// the page store (with its log lines), to draw one full page onto the preview's 695 x 983 page
// image, and to write every page as a PDF, each beside its goal.
#include "BenchGoal.h"
#include "BenchSupport.h"
#include "core/ProgramHome.h"
#include "data/HomeSeeder.h"
#include "data/SqlRunner.h"
#include "data/Tdm.h"
#include "print/PageRenderer.h"
#include "print/PageStore.h"
#include "print/PdfOutput.h"
#include "print/PicturePool.h"
#include "print/WeighingReport.h"
#include "stats/HistogramChart.h"
#include "stats/SeriesStatistics.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Fills one series in house 3 through the program's own runSql and returns its rowid. With 10000
// weighings the timestamps run every 4 s from 06:00:00 to 17:06:36, and the values lie between
// 1600 and 2099.
int generate(Tdm& dm, int weighings)
{
    QSqlDatabase db = dm.con();
    // All the inserts commit together instead of one by one.
    db.transaction();
    runSql(db,
           {QStringLiteral("INSERT INTO testseries (testseries_id, houses_id, date, dev_sn, utc, timezone) "
                           "VALUES (1, 3, '2026-03-02 06:00:00', '2211-0042', 0, 1)")});
    // last_insert_rowid is read on the same connection right after the series insert, so it gives
    // that series' rowid.
    QSqlQuery id = runSql(db, {QStringLiteral("select last_insert_rowid()")});
    id.next();
    const int t = id.value(0).toInt();
    // A fixed seed gives every run the same weights.
    QRandomGenerator random(42);
    const QDateTime start(QDate(2026, 3, 2), QTime(6, 0));
    for (int w = 0; w < weighings; ++w) {
        runSql(db,
               {QStringLiteral("INSERT INTO measurements (testseries_id, value, timestamp, number, mt) "
                               "VALUES (:t, :v, :ts, :n, 1)")},
               {{QStringLiteral(":t"), t},
                {QStringLiteral(":v"), 1600 + int(random.bounded(500))},
                {QStringLiteral(":ts"), sqlDateTime(start.addSecs(w * 4))},
                {QStringLiteral(":n"), w + 1}});
    }
    db.commit();
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    // Without a display the offscreen platform is used; a QGuiApplication is still needed to paint
    // images and PDFs.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int weighings = argc > 1 ? std::atoi(argv[1]) : 10000;

    QTemporaryDir dir;
    const ProgramHome home(dir.path());
    seedProgramHome(home);
    Tdm dm(home);
    ReportInputs inputs;
    inputs.seriesId = generate(dm, weighings);
    SelectionState& state = inputs.selection;
    state.LanguageIndex = 1;
    state.DistributorCode = QStringLiteral("vd");
    state.ScaleName = QStringLiteral("KORVA");
    // The statistics are loaded before the histogram and the report are built, and the count is
    // copied into DatenbankData as well.
    SeriesStatistics(dm.con(), 1.0).load(inputs.seriesId, state.statistics);
    state.DatenbankData.Anzahl = state.statistics.Anzahl;
    Histogram histogram(state.unit);
    HistogramChart chart(histogram, dm.con(), state, {});
    // The histogram is drawn once, outside the timings; the pool below fetches its image through
    // the lambda, so the chart must outlive the pool's use.
    chart.zeichnegrafik(inputs.seriesId);
    inputs.rightArrow = histogram.rightArrow();

    PageStore store;
    PicturePool pictures;
    pictures.setSource(PicturePool::Histogram, [&chart] { return chart.histoImage(); });
    std::vector<double> builds;
    int pages = 0;
    QElapsedTimer timer;
    // Five builds go into the same store; the page count of the last one is used for drawing and
    // the PDF.
    for (int i = 0; i < 5; ++i) {
        timer.start();
        pages = WeighingReport(dm, store, pictures, inputs).WiegeberichtDrucken();
        builds.push_back(ms(timer));
    }
    std::printf("%d weighings, %d pages (first build %.1f ms)\n", weighings, pages, builds.front());
    printGoal("build into the page store, median of 5", median(builds), "ms", 50);

    // The report writes one log line per weighing.
    timer.start();
    // The log is timed on its own, writing as many lines as there are weighings, to show its share
    // of a build.
    for (int i = 0; i < weighings; ++i)
        dm.Protokoll1.Schreiben(QStringLiteral("Drucken1: Daten 1 xKor142 yKor517"));
    std::printf("  of which the log, one line per weighing: about %.1f ms\n", ms(timer));

    QImage image(store.pageSize(), QImage::Format_RGB32);
    PageRenderer renderer(pictures);
    renderer.max = store.max;
    for (const int page : {1, 2}) {
        std::vector<double> draws;
        for (int i = 0; i < 20; ++i) {
            timer.start();
            // The image is cleared before each draw, so the previous page cannot show through.
            image.fill(Qt::white);
            QPainter painter(&image);
            renderer.draw(painter, store.page(page));
            // Ending the painter before the timer is read counts the whole drawing.
            painter.end();
            draws.push_back(ms(timer));
        }
        const QByteArray what =
            QStringLiteral("draw page %1 onto 695 x 983, median of 20").arg(page).toUtf8();
        printGoal(what.constData(), median(draws), "ms", 10);
    }

    std::vector<double> pdfs;
    for (int i = 0; i < 3; ++i) {
        timer.start();
        // Each run writes pages 1 to `pages` into the same file, so the size printed afterwards is
        // that of the last run.
        writePdf(dir.filePath(QStringLiteral("report.pdf")), store, pictures, 1, pages,
                 QString::number(pages));
        pdfs.push_back(ms(timer));
    }
    std::printf("PDF of %d pages: %lld bytes (first %.0f ms)\n", pages,
                QFileInfo(dir.filePath(QStringLiteral("report.pdf"))).size(), pdfs.front());
    printGoal("write every page as PDF, median of 3", median(pdfs), "ms", 200);
    // Kept for a look at the pages: bench_report 10000 /tmp/report.pdf
    if (argc > 2)
        QFile::copy(dir.filePath(QStringLiteral("report.pdf")), QString::fromLocal8Bit(argv[2]));
    return 0;
}
