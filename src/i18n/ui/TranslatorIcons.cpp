/*
 * Paints the editor's icons in code instead of loading image files. Each public function hands a
 * drawing routine to painted, which renders it at four pixel sizes into one QIcon so that Qt can
 * choose the size nearest to what a button asks for. Every drawing uses a 16-unit grid scaled to
 * each pixmap, and the two shared colours give the set one look.
 */
#include "TranslatorIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

const QColor ink(0x26, 0x4a, 0x73);
const QColor arrowFill(0x3d, 0x7c, 0xc4);

// `draw` paints on a 16 × 16 grid; each size is painted anew so small pictures stay sharp.
QIcon painted(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    // A 24-pixel pixmap scales by 1.5, so the point (10.5, 10.5) lands at (15.75, 15.75).
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        // A transparent fill lets the button's background show around the shape.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        // The painter is ended before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void arrow(QPainter& p, bool toLeft, bool withBar)
{
    p.setPen(QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(arrowFill);
    // A bar pushes the triangle aside: pointing left with a bar, it spans 5.5 to 12.5 and the bar
    // takes 2.5 to 4.5; pointing left without one, it spans 4 to 11.
    const double tip = withBar ? (toLeft ? 5.5 : 10.5) : (toLeft ? 4.0 : 12.0);
    const double base = withBar ? (toLeft ? 12.5 : 3.5) : (toLeft ? 11.0 : 5.0);
    // Half-unit coordinates put a one-unit outline on pixel centres at 16 pixels, which keeps the
    // edges crisp.
    p.drawPolygon(QPolygonF({QPointF(base, 2.5), QPointF(base, 13.5), QPointF(tip, 8.0)}));
    if (withBar)
        p.drawRect(QRectF(toLeft ? 2.5 : 11.5, 2.5, 2.0, 11.0));
}

} // namespace

QIcon TranslatorIcons::first()
{
    return painted([](QPainter& p) { arrow(p, true, true); });
}

QIcon TranslatorIcons::prior()
{
    return painted([](QPainter& p) { arrow(p, true, false); });
}

QIcon TranslatorIcons::next()
{
    return painted([](QPainter& p) { arrow(p, false, false); });
}

QIcon TranslatorIcons::last()
{
    return painted([](QPainter& p) { arrow(p, false, true); });
}

QIcon TranslatorIcons::find()
{
    return painted([](QPainter& p) {
        p.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap));
        // The handle is drawn first so that the lens covers its inner end.
        p.drawLine(QPointF(10.5, 10.5), QPointF(14.0, 14.0));
        p.setPen(QPen(ink, 1.6));
        p.setBrush(QColor(0xcf, 0xe6, 0xfa));
        p.drawEllipse(QPointF(6.5, 6.5), 4.7, 4.7);
    });
}

QIcon TranslatorIcons::edit()
{
    return painted([](QPainter& p) {
        // A pencil lying from the lower left (its point) to the upper right (its eraser).
        p.translate(8.0, 8.0);
        // Rotating by -45 degrees about the centre turns the x axis towards the upper right, so
        // the shapes below run along the pencil from its point at x = -7.5 to its end at x = 7.
        p.rotate(-45.0);
        p.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xf2, 0xc1, 0x4e));
        // The body spans -3.5 to 4.5, the eraser 4.5 to 7, the wood cone -3.5 to -7.5 and the lead
        // -6 to -7.5.
        p.drawRect(QRectF(-3.5, -2.0, 8.0, 4.0));
        p.setBrush(QColor(0xe8, 0x8a, 0x9a));
        p.drawRect(QRectF(4.5, -2.0, 2.5, 4.0));
        p.setBrush(QColor(0xf3, 0xdd, 0xb4));
        p.drawPolygon(QPolygonF({QPointF(-3.5, -2.0), QPointF(-3.5, 2.0), QPointF(-7.5, 0.0)}));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(-6.0, -0.75), QPointF(-6.0, 0.75), QPointF(-7.5, 0.0)}));
    });
}

QIcon TranslatorIcons::window()
{
    return painted([](QPainter& p) {
        // Two speech bubbles, one answering the other: a text and its translation.
        const auto bubble = [&p](const QRectF& body, const QPointF& tail, const QColor& fill) {
            QPainterPath path;
            path.addRoundedRect(body, 1.8, 1.8);
            QPainterPath tip;
            // The tail's base sits 2 units inside whichever side of the bubble the tail point lies
            // nearer to.
            const double x = tail.x() < body.center().x() ? body.left() + 2.0 : body.right() - 2.0;
            tip.addPolygon(QPolygonF(
                {QPointF(x - 1.5, body.bottom() - 0.5), QPointF(x + 1.5, body.bottom() - 0.5), tail}));
            p.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(fill);
            // Uniting the rounded body and the tail into one path draws a single outline with no
            // line across the join.
            p.drawPath(path.united(tip));
            p.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap));
            // White lines every 2.2 units stand for text: a body from 0.8 to 7.8 gets lines at y =
            // 3.0 and 5.2, since 7.4 is not below 6.8.
            for (double y = body.top() + 2.2; y < body.bottom() - 1.0; y += 2.2)
                p.drawLine(QPointF(body.left() + 2.0, y), QPointF(body.right() - 2.0, y));
        };
        bubble(QRectF(0.8, 0.8, 9.5, 7.0), QPointF(2.0, 10.0), arrowFill);
        // The second bubble is drawn after the first and overlaps it, so it lies on top; its tail
        // point is right of its centre, so its tail leaves from the right side.
        bubble(QRectF(5.7, 6.2, 9.5, 7.0), QPointF(14.0, 15.4), QColor(0x4c, 0xa8, 0x5a));
    });
}
