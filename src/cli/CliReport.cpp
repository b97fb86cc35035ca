#include "CliReport.h"

#include "core/Branding.h"
#include "data/Tdm.h"
#include "print/PageStore.h"
#include "print/PdfOutput.h"
#include "print/PicturePool.h"
#include "print/ReportFile.h"
#include "print/WeighingReport.h"
#include "stats/HistogramChart.h"
#include "stats/SeriesStatistics.h"

int runReport(Tdm& dm, const CliOptions& options, const ReportRequest& request, QTextStream& out)
{
    const Settings settings = dm.settings();
    SelectionState state;
    state.unit = request.unit;
    state.LanguageIndex = request.LanguageIndex;
    // As the main window brands itself: a code the table does not know gets the maker's name.
    state.DistributorCode = settings.distributor();
    const std::optional<Distributor> distributor = distributorAt(CheckDistributor(state.DistributorCode));
    state.ScaleName = distributor ? distributor->scaleName : settings.scaleName();
    SeriesStatistics(dm.con(), state.unit.UnitFactor).load(request.id, state.statistics);
    state.DatenbankData.Anzahl = state.statistics.Anzahl;

    Histogram histogram(state.unit);
    histogram.applyInterval(options.range);
    HistogramChart chart(histogram, dm.con(), state,
                         [&dm](const QString& text) { return dm.Translator1.Uebersetzen(text); });
    chart.zeichnegrafik(request.id);

    ReportInputs inputs;
    inputs.seriesId = request.id;
    inputs.selection = state;
    inputs.leftArrow = histogram.leftArrow();
    inputs.rightArrow = histogram.rightArrow();
    PageStore store;
    PicturePool pictures;
    pictures.setSource(PicturePool::Histogram, [&chart] { return chart.histoImage(); });
    pictures.setSource(PicturePool::TrendArrows, [&chart] { return chart.arrowImage(); });
    const int pages = WeighingReport(dm, store, pictures, inputs).WiegeberichtDrucken();

    // A file that cannot be written throws; scale-cli reports it with status 1.
    if (!options.pdf.isEmpty()) {
        writePdf(options.pdf, store, pictures, 1, pages, QString::number(pages));
        out << QStringLiteral("%1: %2 pages\n").arg(options.pdf).arg(pages);
    }
    if (!options.vrb.isEmpty())
        out << QStringLiteral("%1: %2 pages\n").arg(ReportFile::save(options.vrb, store, pages)).arg(pages);
    return 0;
}
