/*
 * Paints a 24 by 16 pixel flag icon for each language index from Language::Chinese to
 * Language::Spanish. Banded flags go through stripes, the Chinese star through star, and the
 * others use rectangles and lines. Each flag is framed by a grey one-pixel border.
 */
#include "LanguageFlags.h"

#include "i18n/LanguageSelection.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

constexpr int W = 24;
constexpr int H = 16;

// Band edges come from integer division, so the bands fill the whole side without gaps: three
// horizontal bands of 16 rows span rows 0–5, 5–10 and 10–16.
void stripes(QPainter& p, const QList<QColor>& colours, bool horizontal)
{
    const int n = int(colours.size());
    for (int i = 0; i < n; ++i) {
        if (horizontal)
            p.fillRect(QRect(0, i * H / n, W, (i + 1) * H / n - i * H / n), colours[i]);
        else
            p.fillRect(QRect(i * W / n, 0, (i + 1) * W / n - i * W / n, H), colours[i]);
    }
}

QPainterPath star(QPointF centre, double radius)
{
    QPainterPath path;
    // Ten points alternate between the full radius and 0.4 of it, 36 degrees apart, starting
    // straight above the centre, which outlines a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.4 : radius;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i == 0 ? path.moveTo(point) : path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

QIcon languageFlag(int languageIndex)
{
    if (languageIndex < Language::Chinese || languageIndex > Language::Spanish)
        return {};
    QPixmap pixmap(W, H);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (languageIndex) {
    case Language::Chinese: // red field, large yellow star
        p.fillRect(pixmap.rect(), QColor(222, 41, 16));
        p.fillPath(star({6, 5}, 3.5), QColor(255, 222, 0));
        break;
    case Language::German:
        stripes(p, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}, true);
        break;
    case Language::English: // blue field with the white and red crosses
        p.fillRect(pixmap.rect(), QColor(1, 33, 105));
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(0, 0, W, H);
        p.drawLine(W, 0, 0, H);
        p.setPen(QPen(QColor(200, 16, 46), 1.5));
        p.drawLine(0, 0, W, H);
        p.drawLine(W, 0, 0, H);
        // The white cross is 6 pixels wide and the red one 4, so each red bar keeps a one-pixel
        // white edge, e.g. columns 9–14 white and 10–13 red.
        p.fillRect(QRect(W / 2 - 3, 0, 6, H), Qt::white);
        p.fillRect(QRect(0, H / 2 - 3, W, 6), Qt::white);
        p.fillRect(QRect(W / 2 - 2, 0, 4, H), QColor(200, 16, 46));
        p.fillRect(QRect(0, H / 2 - 2, W, 4), QColor(200, 16, 46));
        break;
    case Language::Russian:
        stripes(p, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)}, true);
        break;
    case Language::Spanish:
        p.fillRect(pixmap.rect(), QColor(170, 21, 27));
        // H / 4 is 4, so rows 4–11 are yellow between two red bands of 4 rows each.
        p.fillRect(QRect(0, H / 4, W, H / 2), QColor(241, 191, 0));
        break;
    }
    p.setPen(QColor(120, 120, 120));
    // Shrinking the rectangle by one keeps the right and bottom border lines inside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}
