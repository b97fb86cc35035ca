#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class Settings;

// Where a resizable window opens, and the size it had when it was closed last. The sizes live in
// settings.ini, section [Windows], one key per window named as the window is ("frmHorde=1200x660").
namespace WindowPlacement {

// The size stored for `window`; none when there is none or it is no size.
std::optional<QSize> savedSize(const Settings& settings, const QString& window);
// Stores the size; false when settings.ini cannot be written.
bool saveSize(Settings& settings, const QString& window, const QSize& size);

// The client area of a window of client size `size`, its frame adding `frame`, centred on `centre`
// and kept inside `available` (the screen less its panels): a window too large for it is made
// smaller, but not below `minimum`, and then moved in, its top left corner first.
QRect placed(QSize size, const QSize& minimum, const QMargins& frame, const QPoint& centre,
             const QRect& available);

} // namespace WindowPlacement
