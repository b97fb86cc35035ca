/*
 * Builds both ruler images from a tick list computed per axis and orientation, then moves the
 * mouse markers by saving and restoring a 16-pixel strip of each ruler. Lineal must run before
 * LinealZeichnen: it draws fresh images, fills both saved strips with grey and puts the remembered
 * positions back to 1, so the first move writes grey back at column and row 1. ticks and
 * statusText are static and use the same A4 sizes, 695 × 983 units for 210 × 297 mm.
 */
#include "PreviewRulers.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace {

bool inPixels(const QString& einheit)
{
    return einheit == QStringLiteral("pix");
}

QFont labelFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9); // 7 pt on the 96-dpi canvas the rulers were laid out for
    return font;
}

// A marker pixel as the ruler shows it under the mouse.
QRgb inverted(QRgb pixel)
{
    // Only the RGB bits are compared, because Format_RGB32 pixels carry 0xFF in their alpha byte.
    // An exactly grey pixel becomes white; any other, such as a white tick or label, becomes
    // black.
    return (pixel & 0xFFFFFF) == (PreviewRulers::Grey.rgb() & 0xFFFFFF) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

QImage blankRuler(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(PreviewRulers::Grey);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // The frame lies inside the image, so its last column and row are width − 1 and height − 1.
    painter.drawRect(0, 0, width - 1, height - 1);
    return image;
}

} // namespace

QList<PreviewRulers::Tick> PreviewRulers::ticks(Axis axis, bool landscape, const QString& einheit)
{
    // The top ruler of a portrait page and the left ruler of a landscape page run along the short side.
    const bool shortSide = (axis == Axis::X) != landscape;
    const bool pixels = inPixels(einheit);
    // In pixels there is one tick per 25 units: 28 ticks reach 700 on the 695 side and 40 reach
    // 1000 on the 983 side. In centimetres, 85 ticks of 2.5 mm cover 212.5 of 210 mm and 119 cover
    // 297.5 of 297 mm; ticks past the image are clipped by the painter.
    const int count = pixels ? (shortSide ? 28 : 40) : (shortSide ? 85 : 119);
    // One factor per orientation serves both rulers, 983/297 landscape or 695/210 portrait units
    // per mm; times 2.5 that is about 8.27 units per tick either way.
    const double step = pixels ? 25.0 : (landscape ? 983.0 / 297 : 695.0 / 210) * 2.5;
    QList<Tick> ticks;
    for (int i = 1; i <= count; ++i) {
        Tick tick;
        tick.position = i * step;
        const bool fourth = i % 4 == 0;
        if (fourth)
            tick.label = QString::number(pixels ? 100 * (i / 4) : i / 4);
        if (axis == Axis::X) {
            tick.shortLine = true;
            // Along x every tick has a short line, and each even tick adds the long one.
            tick.longLine = i % 2 == 0;
        } else if (!fourth) {
            // Along y a fourth tick is only its label, which stands across the ruler.
            tick.shortLine = i % 2 == 1;
            tick.longLine = i % 2 == 0;
        }
        ticks.append(tick);
    }
    return ticks;
}

QString PreviewRulers::statusText(Axis axis, int coordinate, bool landscape, const QString& einheit)
{
    const QString prefix = axis == Axis::X ? QStringLiteral(" X: ") : QStringLiteral(" Y: ");
    if (inPixels(einheit))
        return prefix + QString::number(coordinate) + QStringLiteral(" Pixel");
    const bool alongWidth = axis == Axis::X;
    // The units and millimetres of the side this axis runs along: x in landscape or y in portrait
    // is the long side. For example, X 350 in portrait gives 350 / 695 × 210 / 10 = 10.58 cm.
    const double units = alongWidth == landscape ? 983 : 695;
    const double millimetres = alongWidth == landscape ? 297 : 210;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return prefix + locale.toString(coordinate / units * millimetres / 10, 'f', 2) + QStringLiteral(" cm");
}

void PreviewRulers::Lineal(bool landscape, const QString& einheit)
{
    const int width = landscape ? 983 : 695;
    const int height = landscape ? 695 : 983;
    m_oben = blankRuler(width, Thickness);
    m_links = blankRuler(Thickness, height);
    const QFont font = labelFont();
    const QFontMetrics metrics(font);

    QPainter top(&m_oben);
    top.setPen(Qt::white);
    top.setFont(font);
    for (const Tick& tick : ticks(Axis::X, landscape, einheit)) {
        const int p = qRound(tick.position);
        if (tick.shortLine)
            top.drawLine(p, 8, p, Thickness - 8);
        if (tick.longLine)
            top.drawLine(p, 6, p, Thickness - 6);
        const int textWidth = metrics.horizontalAdvance(tick.label);
        const int left = p - textWidth / 2;
        // Labels are centred on their tick and dropped when their right end would reach the
        // image's width.
        if (!tick.label.isEmpty() && left + textWidth < width) {
            // The label stands on the ruler's background: its own tick line continues below it.
            top.fillRect(left - 1, 3, textWidth + 2, metrics.height(), Grey);
            top.drawText(left, 3 + metrics.ascent(), tick.label);
        }
    }

    QPainter side(&m_links);
    side.setPen(Qt::white);
    side.setFont(font);
    for (const Tick& tick : ticks(Axis::Y, landscape, einheit)) {
        const int p = qRound(tick.position);
        if (tick.shortLine)
            side.drawLine(8, p, Thickness - 8, p);
        if (tick.longLine)
            side.drawLine(6, p, Thickness - 6, p);
        const int textWidth = metrics.horizontalAdvance(tick.label);
        const int middle = p + 1;
        // The label's start, half its width below middle, is its lowest point once rotated; a
        // label that would cross the ruler's end is skipped.
        if (tick.label.isEmpty() || middle + textWidth / 2 >= height)
            continue;
        // Read from bottom to top, as the rotated font of the old canvas wrote it.
        side.save();
        // x centres the glyphs' ascent and descent across the ruler's thickness; y places the
        // text's start so that, after the −90° turn, the label runs upward centred on middle.
        side.translate((Thickness + metrics.ascent() - metrics.descent()) / 2, middle + textWidth / 2);
        side.rotate(-90);
        side.drawText(0, 0, tick.label);
        side.restore();
    }

    // No marker is shown on a fresh ruler, so the strips to restore are plain grey at position 1.
    m_moveTempX = 1;
    m_moveTempY = 1;
    m_linieX.fill(Grey.rgb());
    m_linieY.fill(Grey.rgb());
}

void PreviewRulers::LinealZeichnen(int x, int y)
{
    // Each row first restores the old marker pixel and then saves the new one, so when x equals
    // the old position the saved value is the clean pixel, not the inverted one. Row 16 is saved
    // and restored but never inverted, and positions outside the image are skipped.
    for (int row = 1; row <= Saved; ++row) {
        if (m_oben.valid(m_moveTempX, row))
            m_oben.setPixel(m_moveTempX, row, m_linieX[row - 1]);
        if (m_oben.valid(x, row))
            m_linieX[row - 1] = m_oben.pixel(x, row);
        if (row < Saved && m_oben.valid(x, row))
            m_oben.setPixel(x, row, inverted(m_linieX[row - 1]));
    }
    for (int column = 1; column <= Saved; ++column) {
        if (m_links.valid(column, m_moveTempY))
            m_links.setPixel(column, m_moveTempY, m_linieY[column - 1]);
        if (m_links.valid(column, y))
            m_linieY[column - 1] = m_links.pixel(column, y);
        if (column < Saved && m_links.valid(column, y))
            m_links.setPixel(column, y, inverted(m_linieY[column - 1]));
    }
    // Remembered so that the next call knows which pixels to put back.
    m_moveTempX = x;
    m_moveTempY = y;
}
