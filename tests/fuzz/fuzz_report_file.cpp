// A report file (".vrb") as the preview opens it: loaded into the page store, every page read into
// its records and drawn on a small page image, and the first page taken into the template designer,
// drawn there and written back as a template. Saving what was loaded and loading it again must give
// the same pages.
#include "FuzzFile.h"
#include "print/PageRecords.h"
#include "print/PageRenderer.h"
#include "print/PageStore.h"
#include "print/PicturePool.h"
#include "print/ReportFile.h"
#include "print/TemplateDesigner.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_report_file";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

namespace {

const PicturePool& pictures()
{
    static const PicturePool pool = [] {
        PicturePool p;
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        for (int n = PicturePool::DesignerSlot; n <= PicturePool::LogoSquareAgain; n += 2)
            p.setImage(n, image);
        return p;
    }();
    return pool;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = FuzzFile::write(QStringLiteral("report.vrb"), data, size);
    PageStore store;
    const ReportFile::LoadResult loaded = ReportFile::DateiLaden(file, store);
    if (!loaded.exists || loaded.pages < 0)
        std::abort();

    PageRenderer renderer(pictures());
    renderer.pageCount = QString::number(loaded.pages);
    renderer.max = store.max;
    // A tenth of the page: every record is drawn, most of it clipped.
    const QSize sheet = store.pageSize() / 10;
    renderer.FaktorX = renderer.FaktorY = 0.1;
    const int last = std::min(loaded.pages + 1, int(PageStore::MaxPages));
    for (int p = 1; p <= last; ++p) {
        QImage image(sheet, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.draw(painter, store.page(p));
    }

    TemplateDesigner designer;
    designer.loadPage(PageRecords::parse(store.page(1)), renderer);
    QImage designerPage(70, 98, QImage::Format_RGB32);
    designer.AllesNeuZeichnen(designerPage);
    if (!designer.liste().isEmpty())
        designer.listClicked(designerPage, 0);
    PageStore templateStore;
    designer.BerichtvorlageSpeichern(templateStore, store.landscape());

    if (!loaded.valid)
        return 0;
    const QString saved =
        ReportFile::save(FuzzFile::folder() + QStringLiteral("/saved.vrb"), store, loaded.pages);
    PageStore reread;
    const ReportFile::LoadResult again = ReportFile::DateiLaden(saved, reread);
    if (again.pages != loaded.pages || reread.ausrichtung != store.ausrichtung)
        std::abort();
    for (int p = 1; p <= loaded.pages; ++p) {
        if (reread.page(p) != store.page(p))
            std::abort();
    }
    return 0;
}
