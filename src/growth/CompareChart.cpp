/*
 * Renders a flock comparison into an RGB image of fixed size. draw() first sets the axis ranges
 * m_xmax and m_ymax from the comparison's last age and heaviest weight. It then paints, in order,
 * the grid, axes and captions, the target curve, the flocks' mean, each flock's polyline with
 * dots, and last a legend box. pixel() maps age and grams into the plot inside the
 * Left/Right/Top/Bottom margins using those ranges, so its results belong to the most recent
 * draw(). Every caption passes through the optional translate function.
 */
#include "CompareChart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Ticks of 1, 2 or 5 times a power of ten, at most `most` steps over the range.
double niceStep(double range, int most)
{
    // Tries powers from 0.001 upward and, within each power, factors 1, 2 and 5, returning the
    // first step that fits; e.g. range 2749 with most 8: 50 gives 55 steps, 100 gives 27.5, 200
    // gives 13.7, and 500 gives 5.5, so 500. draw() keeps the range positive.
    for (double power = 0.001;; power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (range / (factor * power) <= most)
                return factor * power;
        }
    }
}

} // namespace

CompareChart::CompareChart(Translate translate, const WeightUnit& unit, QSize size)
    : m_translate(std::move(translate)), m_unit(unit), m_image(size, QImage::Format_RGB32)
{
    // Filled here too, so image() shows white before the first draw().
    m_image.fill(Qt::white);
}

QString CompareChart::tr(const QString& s) const
{
    // Without a translate function the text stays untranslated.
    return m_translate ? m_translate(s) : s;
}

QColor CompareChart::colour(qsizetype index)
{
    static const QColor colours[] = {QColor(0xD6, 0x27, 0x28), QColor(0x2C, 0xA0, 0x2C),
                                     QColor(0x94, 0x67, 0xBD), QColor(0xFF, 0x7F, 0x0E),
                                     QColor(0x8C, 0x56, 0x4B), QColor(0x17, 0xBE, 0xCF)};
    // Flocks past the sixth reuse the colours: flock 6 gets flock 0's colour.
    return colours[index % 6];
}

QColor CompareChart::targetColour()
{
    return QColor(0x00, 0x66, 0xCC);
}

QColor CompareChart::referenceColour()
{
    return QColor(0x50, 0x50, 0x50);
}

QPoint CompareChart::pixel(double age, double grams) const
{
    const int w = m_image.width() - Left - Right;
    const int h = m_image.height() - Top - Bottom;
    // Grams are scaled by UnitFactor because m_ymax is in the display unit. The y axis is flipped:
    // weight 0 sits on the bottom margin and m_ymax on Top. E.g. 900 px wide gives w = 820, and
    // age 14 of m_xmax 28 lands at x = 60 + 410 = 470.
    return QPoint(Left + int(std::lround(age / m_xmax * w)),
                  m_image.height() - Bottom - int(std::lround(grams * m_unit.UnitFactor / m_ymax * h)));
}

void CompareChart::draw(const FlockComparison& comparison)
{
    // Clears the previous picture and legend, so repeated draws do not pile up.
    m_image.fill(Qt::white);
    m_legend.clear();
    const int W = m_image.width();
    const int H = m_image.height();
    const int lastAge = comparison.lastAge();
    // Weekly ticks past two weeks of age, daily ticks before that.
    const double xStep = lastAge > 14 ? 7 : 1;
    // Rounds the last age up to a whole step, but never below one step; e.g. age 30 with step 7
    // gives ceil(30/7) · 7 = 35, and age 0 gives 1.
    m_xmax = std::max(xStep, std::ceil(std::max(lastAge, 1) / xStep) * xStep);
    // The floor of 10 grams, or 0.01 in another unit, keeps an empty or weightless comparison from
    // giving niceStep a zero range or pixel() a zero divisor.
    const double top = std::max(comparison.heaviest() * m_unit.UnitFactor, m_unit.isGrams() ? 10.0 : 0.01);
    const double yStep = niceStep(top, 8);
    // E.g. heaviest 2749 g gives step 500 and m_ymax 3000.
    m_ymax = std::ceil(top / yStep) * yStep;

    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    p.setFont(font);
    const QFontMetrics metrics = p.fontMetrics();

    // Grid, axes and labels.
    for (double y = 0; y <= m_ymax + 1e-9; y += yStep) {
        // y is in the display unit, and pixel() expects grams, so it is divided back. The loop's
        // 1e-9 slack keeps rounding drift from dropping the top grid line.
        const int py = pixel(0, y / m_unit.UnitFactor).y();
        p.setPen(QColor(0xE0, 0xE0, 0xE0));
        p.drawLine(Left, py, W - Right, py);
        // The decimals follow the step: two below 0.1, one below 1, none otherwise.
        const QString label = QLocale().toString(y, 'f', yStep < 0.1 ? 2 : yStep < 1 ? 1 : 0);
        p.setPen(Qt::black);
        // Right-aligned 6 px left of the axis, and centred on the grid line by half the ascent.
        p.drawText(Left - 6 - metrics.horizontalAdvance(label), py + metrics.ascent() / 2, label);
    }
    for (double x = 0; x <= m_xmax + 1e-9; x += xStep) {
        const int px = pixel(x, 0).x();
        p.setPen(Qt::black);
        p.drawLine(px, H - Bottom, px, H - Bottom + 4);
        const QString label = QString::number(int(x));
        p.drawText(px - metrics.horizontalAdvance(label) / 2, H - Bottom + 6 + metrics.ascent(), label);
    }
    p.setPen(Qt::black);
    p.drawLine(Left, H - Bottom, W - Right, H - Bottom);
    p.drawLine(Left, H - Bottom, Left, Top);
    const QString xCaption =
        tr(QStringLiteral("Alter")) + QStringLiteral(" [") + tr(QStringLiteral("Tage")) + u']';
    p.drawText(W - Right - metrics.horizontalAdvance(xCaption), H - 4, xCaption);
    p.drawText(5, metrics.ascent() + 2,
               tr(QStringLiteral("Gewicht")) + QStringLiteral("[") + tr(m_unit.WeightUnit) +
                   QStringLiteral("]"));
    const QString title = tr(QStringLiteral("Herdenvergleich"));
    p.drawText((W - metrics.horizontalAdvance(title)) / 2, metrics.ascent() + 2, title);

    // Clips curves to the plot but leaves 6 px above Top, so lines and dots at m_ymax are not cut
    // off.
    p.setClipRect(QRect(QPoint(Left, Top - 6), QPoint(W - Right, H - Bottom)));
    // The first flock's curve under the flocks.
    if (comparison.curve) {
        QPainterPath path;
        bool started = false;
        // Samples the target at every whole day up to m_xmax. A day without a target is skipped
        // and the path bridges it, and the first day found opens the path with moveTo.
        for (int age = 0; age <= int(m_xmax); ++age) {
            const auto target = comparison.curve->targetAt(age, comparison.column);
            if (!target)
                continue;
            const QPoint at = pixel(age, *target);
            if (started)
                path.lineTo(at);
            else
                path.moveTo(at);
            started = true;
        }
        p.setPen(QPen(targetColour(), 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // The flocks' mean under the flocks, over the curve.
    const FlockComparison::Reference reference = comparison.reference();
    // Drawn after the target and before the flocks, so the flocks lie on top.
    if (!reference.points.isEmpty()) {
        QPolygon line;
        for (const FlockComparison::Point& point : reference.points)
            line << pixel(point.age, point.avg);
        p.setPen(QPen(referenceColour(), 3, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
    }
    for (qsizetype i = 0; i < comparison.flocks.size(); ++i) {
        const FlockComparison::Flock& f = comparison.flocks[i];
        const QColor c = colour(i);
        QPolygon line;
        for (const FlockComparison::Point& point : f.points)
            line << pixel(point.age, point.avg);
        p.setPen(QPen(c, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(line);
        p.setBrush(c);
        // A filled dot marks each measured point in the flock's colour.
        for (const QPoint& at : line)
            p.drawEllipse(at, 3, 3);
    }
    p.setClipping(false);

    // Legend in the top left corner of the plot, where growing flocks leave room.
    struct Entry
    {
        QColor colour;
        Qt::PenStyle style;
        int width;
    };
    // entries[i] is the line sample for m_legend[i]. The legend lists flocks, then the mean, then
    // the curve, which is the reverse of the drawing order.
    QList<Entry> entries;
    for (qsizetype i = 0; i < comparison.flocks.size(); ++i) {
        const FlockComparison::Flock& f = comparison.flocks[i];
        m_legend << f.flock.name + QStringLiteral(", ") + tr(QStringLiteral("Stall-Nr")) + u' ' +
                        QString::number(f.flock.number) + QStringLiteral(", ") +
                        tr(QStringLiteral("Check-In")) + u' ' +
                        QLocale().toString(f.flock.checkin, QLocale::ShortFormat);
        entries << Entry{colour(i), Qt::SolidLine, 2};
    }
    if (!reference.points.isEmpty()) {
        m_legend << (reference.closedOnly ? tr(QStringLiteral("Mittel der abgeschlossenen Herden"))
                                          : tr(QStringLiteral("Mittel der Herden")));
        entries << Entry{referenceColour(), Qt::DotLine, 3};
    }
    if (comparison.curve) {
        m_legend << tr(QStringLiteral("Zielkurve")) + QStringLiteral(": ") + comparison.curve->name;
        entries << Entry{targetColour(), Qt::DashLine, 2};
    }
    // With no flocks, mean or curve there is no box.
    if (m_legend.isEmpty())
        return;
    const int lineHeight = metrics.height() + 3;
    int width = 0;
    for (const QString& line : m_legend)
        width = std::max(width, metrics.horizontalAdvance(line));
    // Capped so the box (10 px in, width + 44) ends 6 px before the right margin; longer texts are
    // elided below.
    width = std::min(width, W - Left - Right - 60);
    const QRect box(Left + 10, Top + 4, width + 44, int(m_legend.size()) * lineHeight + 8);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (qsizetype i = 0; i < m_legend.size(); ++i) {
        // The vertical centre of row i, 4 px below the box's top edge.
        const int mid = box.top() + 4 + int(i) * lineHeight + lineHeight / 2;
        p.setPen(QPen(entries[i].colour, entries[i].width, entries[i].style));
        p.drawLine(box.left() + 6, mid, box.left() + 30, mid);
        p.setPen(Qt::black);
        // A little room over the measured width: antialiased text may need a pixel more.
        p.drawText(box.left() + 36, mid + metrics.ascent() / 2 - 1,
                   metrics.elidedText(m_legend[i], Qt::ElideRight, width + 4));
    }
}
