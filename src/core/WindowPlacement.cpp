/*
 * Reads and writes window sizes as "WIDTHxHEIGHT" text under [Windows], and computes where a
 * window's client area lands inside the usable screen area.
 */
#include "WindowPlacement.h"

#include "Settings.h"

#include <algorithm>

namespace {
const QString section = QStringLiteral("Windows");
constexpr int largest = 20000; // pixels; anything larger is no window size
} // namespace

namespace WindowPlacement {

std::optional<QSize> savedSize(const Settings& settings, const QString& window)
{
    // " 1200 x 660 " splits into two parts, and each part is trimmed. An empty value or "1x2x3"
    // gives a part count other than two, and so no size.
    const QStringList parts = settings.file().readString(section, window).trimmed().split(u'x');
    if (parts.size() != 2)
        return std::nullopt;
    bool wide = false;
    bool high = false;
    const int width = parts[0].trimmed().toInt(&wide);
    const int height = parts[1].trimmed().toInt(&high);
    // A size that is zero, negative, not a number or above 20000 on either axis is refused.
    if (!wide || !high || width <= 0 || height <= 0 || width > largest || height > largest)
        return std::nullopt;
    return QSize(width, height);
}

bool saveSize(Settings& settings, const QString& window, const QSize& size)
{
    return settings.file().writeString(section, window,
                                       QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
}

QRect placed(QSize size, const QSize& minimum, const QMargins& frame, const QPoint& centre,
             const QRect& available)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The size is shrunk to the area less the frame first and then grown to the minimum, so the
    // minimum wins on a screen too small for it.
    size = size.boundedTo(available.size() - frameSize).expandedTo(minimum);
    QRect outer(QPoint(), size + frameSize);
    outer.moveCenter(centre);
    // right()+1 is the first pixel past the area. The max is applied last, so with the area
    // 0..1919 and an outer width of 2000, min gives -80 and max puts the left edge at 0.
    outer.moveLeft(std::max(available.left(), std::min(outer.left(), available.right() + 1 - outer.width())));
    outer.moveTop(std::max(available.top(), std::min(outer.top(), available.bottom() + 1 - outer.height())));
    // Adding the frame's left and top turns the outer rectangle back into the client rectangle.
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), size);
}

} // namespace WindowPlacement
