/*
 * Produces the weighing report of the print button for one series from the command line.
 * printReport checks the series and that a QGuiApplication exists, loads the language from --lang
 * or the settings and settles the unit, then writeReport builds the same SelectionState the main
 * window would. That state feeds a HistogramChart whose drawn images are served through a
 * PicturePool, while WeighingReport lays the pages into a PageStore. The stored pages are written
 * as a PDF, a report file, or both.
 */
#include "CliReport.h"
#include "CliHome.h"

#include "CliStats.h"
#include "core/Branding.h"
#include "core/KorvaError.h"
#include "data/Tdm.h"
#include "print/PageStore.h"
#include "print/PdfOutput.h"
#include "print/PicturePool.h"
#include "print/ReportFile.h"
#include "print/WeighingReport.h"
#include "stats/HistogramChart.h"
#include "stats/SeriesStatistics.h"

#include <QGuiApplication>

namespace {

// What the report has settled before it builds: an existing series, the unit and the language the
// report is printed in (the translator is loaded with it).
struct ReportRequest
{
    int id;
    WeightUnit unit;
    // Index of the report language, from languageIndexOf of the language code.
    int LanguageIndex;
};

// The chart is the main window's at the --range entry. A file that cannot be written throws
// KorvaError.
int writeReport(Tdm& dm, const CliCall& call, const ReportRequest& request, QTextStream& out)
{
    const Settings settings = dm.settings();
    SelectionState state;
    state.unit = request.unit;
    state.LanguageIndex = request.LanguageIndex;
    // As the main window brands itself: a code the table does not know gets the maker's name.
    state.DistributorCode = settings.distributor();
    // A code the table does not know yields no distributor, and the scale name then comes from the
    // settings.
    const std::optional<Distributor> distributor = distributorAt(CheckDistributor(state.DistributorCode));
    state.ScaleName = distributor ? distributor->scaleName : settings.scaleName();
    // Statistics are loaded already converted by the unit factor; their count is copied into
    // DatenbankData.Anzahl.
    SeriesStatistics(dm.con(), state.unit.UnitFactor).load(request.id, state.statistics);
    state.DatenbankData.Anzahl = state.statistics.Anzahl;

    Histogram histogram(state.unit);
    // --range picks an entry of the range list, entry 2 when it is not given.
    histogram.applyInterval(call.number(QStringLiteral("--range"), 2));
    HistogramChart chart(histogram, dm.con(), state,
                         [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); });
    // Drawn before the report is built, so the picture sources below return this series' images.
    chart.zeichnegrafik(request.id);

    ReportInputs inputs;
    inputs.seriesId = request.id;
    inputs.selection = state;
    inputs.leftArrow = histogram.leftArrow();
    inputs.rightArrow = histogram.rightArrow();
    PageStore store;
    PicturePool pictures;
    // The sources capture the chart by reference; chart, pool and store are all locals of this
    // function and are used only within it.
    pictures.setSource(PicturePool::Histogram, [&chart] { return chart.histoImage(); });
    pictures.setSource(PicturePool::TrendArrows, [&chart] { return chart.arrowImage(); });
    const int pages = WeighingReport(dm, store, pictures, inputs).WiegeberichtDrucken();

    // A file that cannot be written throws; scale-cli reports it with status 1.
    const QString pdf = call.value(QStringLiteral("--pdf"));
    const QString vrb = call.value(QStringLiteral("--vrb"));
    // --pdf and --vrb may both be given; each is then written from the same pages.
    if (!pdf.isEmpty()) {
        writePdf(pdf, store, pictures, 1, pages, QString::number(pages));
        out << QStringLiteral("%1: %2 pages\n").arg(pdf).arg(pages);
    }
    if (!vrb.isEmpty())
        out << QStringLiteral("%1: %2 pages\n").arg(ReportFile::save(vrb, store, pages)).arg(pages);
    return 0;
}

int printReport(const CliCall& call, Tdm& dm, QTextStream& out, QTextStream& err)
{
    const int id = existingSeries(dm, call, err);
    if (id == 0)
        return 1;
    // Checked before any language is loaded, because drawing the chart needs a graphical
    // application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "drawing the report needs a QGuiApplication\n";
        return 1;
    }
    // --lang falls back to the settings' language and changes only this run.
    const QString language = call.value(QStringLiteral("--lang"), dm.settings().language());
    loadCommandLanguage(dm, err, language);
    WeightUnit unit;
    unit.einheitladen(dm.settings());
    if (call.has(QStringLiteral("--unit"))) {
        unit.WeightUnit = call.value(QStringLiteral("--unit"));
        // Any unit other than lbs gets the factor 1.0.
        unit.UnitFactor = unit.WeightUnit == QStringLiteral("lbs") ? WeightUnit::PoundsPerGram : 1.0;
    }
    return writeReport(dm, call, {id, unit, languageIndexOf(language)}, out);
}

} // namespace

QList<CliCommand> reportCommands()
{
    return {
        {.name = QStringLiteral("report"),
         .synopsis = {QStringLiteral("ID (--pdf FILE | --vrb FILE)"),
                      QStringLiteral("[--lang cn|de|en|ru|es] [--unit g|lbs] [--range 0-8]")},
         .description =
             QStringLiteral("the weighing report of the print button, as a PDF of A4 pages or as a\n"
                            "report file for the preview; --lang prints in that language, settings.ini\n"
                            "stays as it is."),
         .options = {valueOption(QStringLiteral("--pdf"), QStringLiteral("FILE")),
                     valueOption(QStringLiteral("--vrb"), QStringLiteral("FILE")), languageOption(),
                     unitOption(), rangeOption()},
         .maxArguments = 1,
         .check =
             [](const CliCall& call) {
                 // At least one output file is required; the series id is then checked like the
                 // stats commands.
                 if (call.value(QStringLiteral("--pdf")).isEmpty() &&
                     call.value(QStringLiteral("--vrb")).isEmpty())
                     return QStringLiteral("report needs --pdf FILE or --vrb FILE");
                 return seriesIdCheck(call);
             },
         .run = printReport},
    };
}
