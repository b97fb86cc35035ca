#include "LogoLayout.h"

#include <QPainter>

namespace {

struct Size
{
    int height;
    int width;
};

// Height × width of the logo per window (rows in the order of LogoWindow) and distributor index.
// Index 0 is the maker, whose logo is drawn for its box; the others are fitted into theirs.
constexpr Size sizes[4][4] = {
    /* Main         */ {{70, 261}, {70, 70}, {70, 257}, {70, 257}},
    /* Letterhead   */ {{70, 261}, {62, 62}, {62, 224}, {62, 224}},
    /* FlockCheckIn */ {{62, 261}, {62, 62}, {62, 224}, {62, 224}},
    /* About        */ {{108, 435}, {108, 435}, {108, 435}, {108, 435}},
};

} // namespace

std::optional<LogoLayout> logoLayout(LogoWindow window, int index)
{
    if (index < 0 || index > 3)
        return std::nullopt;
    const Size size = sizes[static_cast<int>(window)][index];
    LogoLayout layout;
    layout.box = QSize(size.width, size.height);
    layout.proportional = index != 0;
    layout.centred = index == 2;
    layout.loadFile = !(index == 0 && window == LogoWindow::About);
    layout.secondImage = index == 2 && window == LogoWindow::Main;
    return layout;
}

QRect logoRect(const QSize& box, const QSize& source, bool proportional, bool centred)
{
    if (source.isEmpty() || box.isEmpty())
        return {};
    if (!proportional)
        return QRect(QPoint(0, 0), box);
    QSize size = source.scaled(box, Qt::KeepAspectRatio);
    // A picture far wider than high must not vanish to nothing.
    size = size.expandedTo(QSize(1, 1));
    const QPoint origin =
        centred ? QPoint((box.width() - size.width()) / 2, (box.height() - size.height()) / 2) : QPoint(0, 0);
    return QRect(origin, size);
}

QImage renderLogo(const QImage& picture, const LogoLayout& layout)
{
    QImage image(layout.box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(logoRect(layout.box, picture.size(), layout.proportional, layout.centred), picture);
    return image;
}
