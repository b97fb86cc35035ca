#include "PdfOutput.h"

#include "PageRenderer.h"
#include "PageStore.h"
#include "PicturePool.h"
#include "core/KorvaError.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void writePdf(const QString& fileName, const PageStore& store, const PicturePool& pictures, int firstPage,
              int lastPage, const QString& pageCountText)
{
    constexpr int Resolution = 600;
    QPdfWriter writer(fileName);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     store.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Korva"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw KorvaError(QStringLiteral("Cannot write %1").arg(fileName));
    PageRenderer renderer(pictures);
    const QSize page = store.pageSize();
    renderer.FaktorX = double(writer.width()) / page.width();
    renderer.FaktorY = double(writer.height()) / page.height();
    renderer.PixelsPerInch = Resolution;
    renderer.pageCount = pageCountText;
    renderer.max = store.max;
    for (int p = firstPage; p <= lastPage; ++p) {
        if (p > firstPage)
            writer.newPage();
        renderer.draw(painter, store.page(p));
    }
    painter.end();
    if (!QFile::exists(fileName))
        throw KorvaError(QStringLiteral("Cannot write %1").arg(fileName));
}
