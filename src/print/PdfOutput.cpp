#include "PdfOutput.h"

#include "PageRenderer.h"
#include "PageStore.h"
#include "PicturePool.h"
#include "core/AtomicFile.h"
#include "core/KorvaError.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

void writePdf(const QString& fileName, const PageStore& store, const PicturePool& pictures, int firstPage,
              int lastPage, const QString& pageCountText)
{
    constexpr int Resolution = 600;
    // The document is made whole in memory and then written as one file: a page that cannot be
    // drawn or a disk that is full never leaves half a PDF in place of the old one.
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&document);
        writer.setResolution(Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         store.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setCreator(QStringLiteral("Korva"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw KorvaError(AtomicFile::failure(fileName, QStringLiteral("the PDF cannot be started")));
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
        if (!painter.end())
            throw KorvaError(AtomicFile::failure(fileName, QStringLiteral("the PDF cannot be finished")));
    }
    AtomicFile::write(fileName, document.data());
}
