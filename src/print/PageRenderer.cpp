/*
 * Draws a page's records through a QPainter, taking picture images from a PicturePool. draw either
 * parses the page string or takes records already parsed, then hands each record to PrintLine,
 * PrintRectangle, Printtext or the picture branch. These convert page coordinates with deviceX and
 * deviceY. Text first goes through filled, which puts the page count or max in place of a
 * placeholder, and then through a small font cache keyed on the painter's device.
 */
#include "PageRenderer.h"

#include "PicturePool.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

PageRenderer::PageRenderer(const PicturePool& pictures) : m_pictures(pictures) {}

QString PageRenderer::filled(const QString& text) const
{
    QString out = text;
    // Everything from <anzahl> on is replaced by the trimmed pageCount: "Page 3 of <anzahl>" with
    // pageCount " 7" gives "Page 3 of 7".
    if (const qsizetype at = out.indexOf(QStringLiteral("<anzahl>")); at >= 0)
        out = out.left(at) + pageCount.trimmed();
    // Searches the result of the first step and replaces in the same way, using the number max.
    if (const qsizetype at = out.indexOf(QStringLiteral("<max>")); at >= 0)
        out = out.left(at) + QString::number(max);
    return out;
}

QFont PageRenderer::font(const QString& name, int points, int styleCode) const
{
    QFont f(name);
    // Character height without internal leading, rounded half to even as the old canvas did.
    const double height = double(PixelsPerInch) / 72.0 * std::min(points, MaxPoints);
    f.setPixelSize(std::max(1, int(std::nearbyint(height))));
    const PageRecords::FontStyle style = PageRecords::IntToFontStyle(styleCode);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeOut);
    return f;
}

const PageRenderer::DeviceFont& PageRenderer::deviceFont(const QString& name, int points, int style,
                                                         const QPaintDevice* device) const
{
    // Metrics depend on the device, so the device and its DPI are part of the cache key; with no
    // device the DPI is 0.
    const int dpi = device ? device->logicalDpiY() : 0;
    for (const DeviceFont& f : m_fonts) {
        if (f.points == points && f.style == style && f.pixelsPerInch == PixelsPerInch &&
            f.device == device && f.deviceDpi == dpi && f.name == name)
            return f;
    }
    // At 32 fonts the whole cache is emptied rather than evicting one entry. Printtext uses the
    // returned reference before any further lookup.
    if (m_fonts.size() >= 32)
        m_fonts.clear();
    const QFont f = font(name, points, style);
    m_fonts.push_back({name, points, style, PixelsPerInch, device, dpi, f, QFontMetrics(f, device)});
    return m_fonts.back();
}

void PageRenderer::Printtext(QPainter& painter, int x, int y, int groesse, int FontStyle,
                             const QString& FontName, const QString& Text, const QString& Richtung,
                             const QColor& Farbe) const
{
    const DeviceFont& cached = deviceFont(FontName, groesse, FontStyle, painter.device());
    const QFontMetrics& metrics = cached.metrics;
    painter.setFont(cached.font);
    painter.setPen(Farbe);
    int X = deviceX(x);
    const int Y = deviceY(y);
    // R makes x the right end of the text and Z its centre. Any other value, L included, keeps x
    // as the left end.
    if (Richtung == QStringLiteral("R"))
        X -= metrics.horizontalAdvance(Text);
    else if (Richtung == QStringLiteral("Z"))
        X -= metrics.horizontalAdvance(Text) / 2;
    // The position is the text's top left corner.
    painter.drawText(QPoint(X, Y + metrics.ascent()), Text);
}

void PageRenderer::PrintLine(QPainter& painter, int x1, int y1, int x2, int y2, int pen) const
{
    // Flat caps make the line end exactly at its two points.
    painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(deviceX(x1), deviceY(y1), deviceX(x2), deviceY(y2));
}

void PageRenderer::PrintRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& HFarbe,
                                  const QColor& VFarbe, int Style) const
{
    // The right and bottom device edges are exclusive: a box from 0 to 10 covers device pixels up
    // to deviceX(10) − 1.
    const QRect box(QPoint(deviceX(x1), deviceY(y1)), QPoint(deviceX(x2) - 1, deviceY(y2) - 1));
    painter.fillRect(box, HFarbe);
    painter.setPen(QPen(VFarbe, 1, Style == 2 ? Qt::DotLine : Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen on drawRect reaches one pixel past the right and bottom edges, so the frame
    // is shrunk by one to stay on the filled area.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void PageRenderer::draw(QPainter& painter, const QString& page) const
{
    draw(painter, PageRecords::parse(page));
}

void PageRenderer::draw(QPainter& painter, const QList<PageRecords::Record>& records) const
{
    using Kind = PageRecords::Record::Kind;
    for (const PageRecords::Record& r : records) {
        switch (r.kind) {
        case Kind::Line:
            PrintLine(painter, r.x1, r.y1, r.x2, r.y2, r.pen);
            break;
        case Kind::Rectangle:
            PrintRectangle(painter, r.x1, r.y1, r.x2, r.y2, PageRecords::FarbenCol(r.colour),
                           PageRecords::FarbenCol(r.frameColour), r.style);
            break;
        case Kind::Text:
            Printtext(painter, r.x1, r.y1, r.size, r.style, r.fontName, filled(r.text), r.alignment,
                      PageRecords::FarbenCol(r.colour));
            break;
        case Kind::Picture: {
            // A picture number the pool has no image for is skipped, with nothing drawn.
            const QImage image = m_pictures.image(r.picture);
            if (!image.isNull()) {
                // The image is stretched to the box, using the same exclusive right and bottom
                // edges as rectangles.
                const QRect target(QPoint(deviceX(r.x1), deviceY(r.y1)),
                                   QPoint(deviceX(r.x2) - 1, deviceY(r.y2) - 1));
                painter.drawImage(target, image);
            }
            break;
        }
        }
    }
}
