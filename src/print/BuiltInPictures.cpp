/*
 * Provides the program's fallback pictures for the report and registers them with a PicturePool.
 * The painting helpers share a 100 × 100 unit grid set up by canvas, on which each picture draws
 * filled shapes with no outline. install wraps each maker in a lambda that paints on its first
 * call and keeps the result, so nothing is drawn until a page asks for that picture. Distributor
 * logos are read from the program folder, replaced by a painted badge when missing, then padded by
 * fitted to their report box's proportions. The three letterhead holders share one LogoPicture, so
 * the settings file is checked on each request.
 */
#include "BuiltInPictures.h"

#include "Letterhead.h"
#include "PicturePool.h"
#include "core/Branding.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <memory>

namespace {

// Shared by the maker emblem, the square emblem and the first distributor badge, so their colours
// match.
const QColor green(29, 90, 72);
const QColor gold(212, 160, 23);
const QColor cream(246, 241, 228);

// Pictures are painted on a 100 × 100 grid, large enough to stay sharp when printed.
QImage canvas(int pixels, QPainter& painter)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The painter must be inactive on entry. It stays active on the image, so every caller ends it
    // before returning the picture.
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // After this, 100 units span the whole image: at 320 pixels one unit is 3.2 pixels.
    painter.scale(pixels / 100.0, pixels / 100.0);
    painter.setPen(Qt::NoPen);
    return image;
}

// Builds a closed outline from the top point at (cx, top) using three cubic curves: down the right
// side, across the bottom and up the left side. Both bottom control points sit at 1.02 × height,
// so the lowest point lies at about 0.945 × height below top, and the bottom is fuller than the
// pointed top.
QPainterPath egg(double cx, double top, double width, double height)
{
    const double w = width / 2;
    QPainterPath path(QPointF(cx, top));
    path.cubicTo(cx + w * 0.9, top, cx + w * 1.05, top + height * 0.62, cx + w * 0.95, top + height * 0.72);
    path.cubicTo(cx + w * 0.8, top + height * 1.02, cx - w * 0.8, top + height * 1.02, cx - w * 0.95,
                 top + height * 0.72);
    path.cubicTo(cx - w * 1.05, top + height * 0.62, cx - w * 0.9, top, cx, top);
    return path;
}

} // namespace

namespace BuiltInPictures {

QImage makerEmblem()
{
    QPainter p;
    QImage image = canvas(320, p);
    p.setBrush(green);
    p.drawEllipse(QRectF(2, 2, 96, 96));
    p.setBrush(Qt::white);
    p.drawPath(egg(50, 16, 34, 48));
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(28, 70, 44, 7), 2, 2);
    p.end();
    return image;
}

QImage squareEmblem()
{
    QPainter p;
    QImage image = canvas(300, p);
    p.setBrush(cream);
    p.setPen(QPen(green, 4));
    p.drawRoundedRect(QRectF(3, 3, 94, 94), 14, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawPath(egg(50, 17, 36, 50));
    p.setBrush(gold);
    // Two gold bars under the egg, each centred on 50: the first is 48 wide at y 74, the second 8
    // units lower and 16 units shorter, so 32 wide at y 82.
    for (int i = 0; i < 2; ++i)
        p.drawRoundedRect(QRectF(26 + i * 8, 74 + i * 8, 48 - i * 16, 4), 2, 2);
    p.end();
    return image;
}

QImage productPhoto()
{
    QPainter p;
    QImage image = canvas(300, p);
    QLinearGradient backdrop(0, 0, 0, 100);
    backdrop.setColorAt(0, QColor(236, 242, 240));
    backdrop.setColorAt(1, QColor(200, 216, 211));
    p.setBrush(backdrop);
    p.drawRoundedRect(QRectF(0, 0, 100, 100), 10, 10);
    // The bird scale: weighing dish on a stem, hung from the display unit.
    p.setBrush(QColor(70, 76, 82));
    p.drawRect(QRectF(47, 40, 6, 34));
    p.setBrush(QColor(120, 128, 134));
    p.drawEllipse(QRectF(14, 70, 72, 18));
    p.setBrush(QColor(176, 184, 188));
    p.drawEllipse(QRectF(14, 67, 72, 15));
    p.setBrush(QColor(43, 47, 51));
    p.drawRoundedRect(QRectF(22, 14, 56, 30), 5, 5);
    p.setBrush(QColor(160, 216, 181));
    p.drawRect(QRectF(28, 20, 44, 15));
    // The pen is set only for the digits and cleared afterwards, because every other shape in this
    // picture is drawn without an outline.
    p.setPen(QColor(24, 60, 40));
    QFont digits(QStringLiteral("Liberation Sans"));
    digits.setPixelSize(12);
    digits.setBold(true);
    p.setFont(digits);
    // The text box stops 2 units short of the display window's right edge, so the right-aligned
    // digits keep a small margin.
    p.drawText(QRectF(28, 20, 42, 15), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1.850"));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QRectF(30, 38, 3, 3));
    p.end();
    return image;
}

// Paints in pixels rather than on the 100-unit grid. 160 × 88 is four times 40 × 22, so stretching
// the image keeps its proportions.
QImage arrow(int direction)
{
    // The report stretches it into 40 × 22 page units.
    QImage image(160, 88, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Mirrors about the vertical centre: shift by the width, then flip x. The drawing code below
    // therefore always describes the left-pointing arrow.
    if (direction < 0) {
        p.translate(image.width(), 0);
        p.scale(-1, 1);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 0, 0));
    // The head's tip is at x 6 and its base at 66. The shaft runs from 64 to 154, overlapping the
    // base so no gap shows between them.
    p.drawPolygon(QPolygonF{{6, 44}, {66, 6}, {66, 82}});
    p.drawRect(QRectF(64, 32, 90, 24));
    return image;
}

QImage distributorBadge(int index)
{
    // A place with no distributor gives an empty name, and the badge is then a bare coloured
    // square.
    const std::optional<Distributor> d = distributorAt(index);
    const QColor colours[] = {green, QColor(11, 122, 138), QColor(163, 58, 36), QColor(31, 58, 107)};
    const QString name = d ? d->company : QString();
    QPainter p;
    QImage image = canvas(300, p);
    // Indexes outside 0 to 3 use the first colour.
    p.setBrush(colours[index >= 0 && index < 4 ? index : 0]);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 16, 16);
    p.setPen(Qt::white);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(50);
    p.setFont(font);
    // The company's initial is drawn large in the upper part, with the full name word-wrapped in
    // the strip below.
    p.drawText(QRectF(4, 8, 92, 58), Qt::AlignCenter, name.left(1));
    font.setPixelSize(9);
    p.setFont(font);
    p.drawText(QRectF(8, 66, 84, 22), Qt::AlignCenter | Qt::TextWordWrap, name);
    p.end();
    return image;
}

QImage fitted(const QImage& picture, const QSize& box, bool top)
{
    // A null picture or an empty box is returned unchanged. This also keeps the divisions below
    // from dividing by zero.
    if (picture.isNull() || box.isEmpty())
        return picture;
    QSize size = picture.size();
    // Compares the aspect ratios by cross-multiplying in 64 bits, avoiding rounding and overflow.
    // Only one side grows, so the canvas always holds the whole picture. Example: 200 × 100 into a
    // 90 × 112 box gives 22400 > 9000, so the height becomes 200 × 112 / 90 = 248.
    if (qint64(size.width()) * box.height() > qint64(size.height()) * box.width())
        size.setHeight(int(qint64(size.width()) * box.height() / box.width()));
    else
        size.setWidth(int(qint64(size.height()) * box.width() / box.height()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const int x = (size.width() - picture.width()) / 2;
    // The picture is always centred horizontally. With `top` it sits at y 0; otherwise it is
    // centred vertically, at (248 − 100) / 2 = 74 in the example above.
    p.drawImage(x, top ? 0 : (size.height() - picture.height()) / 2, picture);
    return image;
}

void install(PicturePool& pictures, const QString& programFolder)
{
    // Painted on first use, then kept.
    const auto once = [](std::function<QImage()> make) {
        return [make = std::move(make), image = std::make_shared<QImage>()] {
            if (image->isNull())
                *image = make();
            return *image;
        };
    };
    pictures.setFallback(PicturePool::MakerEmblem, once(makerEmblem));
    pictures.setFallback(PicturePool::ProductPhoto, once(productPhoto));
    // The left arrow uses direction 1, because arrow mirrors only for a negative direction.
    pictures.setFallback(PicturePool::LeftArrow, once([] { return arrow(1); }));
    pictures.setFallback(PicturePool::RightArrow, once([] { return arrow(-1); }));
    // Sized for the boxes of the report's distributor mark; the second distributor's box is taller
    // and its web address overlaps its lower end, so that logo sits at the top.
    for (int index = 1; index <= 3; ++index) {
        // Places 1 to 3 fill three consecutive holders, starting at SecondDistributor.
        pictures.setFallback(
            PicturePool::SecondDistributor + index - 1, once([programFolder, index] {
                const Distributor d = *distributorAt(index);
                // The path is Logos/<logoFolder>/<logoFile> under the program folder. A missing or
                // unreadable file leaves a null image, and the painted badge is used instead.
                QImage logo(QDir(programFolder)
                                .filePath(QStringLiteral("Logos/%1/%2").arg(d.logoFolder, d.logoFile)));
                if (logo.isNull())
                    logo = distributorBadge(index);
                // Place 1's box is 90 × 112, taller than the others' 90 × 92, so its logo is
                // padded below instead of on both sides.
                return fitted(logo, index == 1 ? QSize(90, 112) : QSize(90, 92), index == 1);
            }));
    }

    // One LogoPicture serves all three letterhead holders, so they share one cached image and each
    // request checks the settings file once.
    const auto letterhead = std::make_shared<Letterhead::LogoPicture>(programFolder);
    // Not wrapped in once, because the logo named in the settings can change while the program
    // runs; LogoPicture rereads only when the file changes.
    pictures.setFallback(PicturePool::LogoWide, [letterhead] {
        const QImage logo = letterhead->image();
        // A square logo, or none at all, gives null here and in the tall holder, so a square logo
        // appears only in the square holder.
        return logo.width() > logo.height() ? logo : QImage();
    });
    pictures.setFallback(PicturePool::LogoTall, [letterhead] {
        const QImage logo = letterhead->image();
        return logo.height() > logo.width() ? logo : QImage();
    });
    // The square holder always shows a picture: the letterhead logo of any shape, or else the
    // painted square emblem.
    pictures.setFallback(PicturePool::LogoSquare, [letterhead, emblem = once(squareEmblem)] {
        const QImage logo = letterhead->image();
        return logo.isNull() ? emblem() : logo;
    });
}

} // namespace BuiltInPictures
