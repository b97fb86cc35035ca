// Paints the logos of the distributors and the about box's built-in picture. Text is set in
// Liberation Sans (fonts-liberation2, installed by the setup) so that every run draws the same.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

const QColor vondralGreen(0x1f, 0x5e, 0x4a);
const QColor vondralAmber(0xe3, 0x9b, 0x1b);

// Sizes are given in pixels, so the drawing does not depend on the screen's resolution;
// AbsoluteSpacing adds `spacing` pixels between letters.
QFont sans(int pixels, bool bold, qreal spacing = 0)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// The default transparent fill keeps the PNG logos free of a background.
QImage canvas(int width, int height, QColor background = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    return image;
}

void prepare(QPainter& p)
{
    // Both shapes and text are antialiased.
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
}

// An egg standing upright, narrower at the top, centred on `c`.
QPainterPath egg(QPointF c, qreal width, qreal height)
{
    // For width 8 and height 11 at (56, 14): top is 8.5, bottom is 19.5 and half is 4.
    const qreal top = c.y() - height / 2;
    const qreal bottom = c.y() + height / 2;
    const qreal half = width / 2;
    QPainterPath path(QPointF(c.x(), top));
    // The right side runs from the top to the bottom; control points of 0.75 half near the top and
    // 1.3 half near the bottom make the lower part wider.
    path.cubicTo(c.x() + half * 0.75, top, c.x() + half * 1.3, bottom - height * 0.05, c.x(), bottom);
    // The left side mirrors the right side back up to the start point, which closes the outline.
    path.cubicTo(c.x() - half * 1.3, bottom - height * 0.05, c.x() - half * 0.75, top, c.x(), top);
    return path;
}

// The maker's mark: an egg resting on a weighing platform inside a green disc.
void vondralMark(QPainter& p, QPointF c, qreal diameter)
{
    // For diameter 62, r is 31: the egg is centred 3.72 px above the disc's centre and is 24.18 px
    // wide and 31 px tall, and the bar starts 14.26 px below the centre.
    const qreal r = diameter / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(vondralGreen);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::white);
    p.drawPath(egg(c - QPointF(0, r * 0.12), r * 0.78, r * 1.0));
    p.setBrush(vondralAmber);
    p.drawRoundedRect(QRectF(c.x() - r * 0.62, c.y() + r * 0.46, r * 1.24, r * 0.16), r * 0.05, r * 0.05);
}

QImage vondral()
{
    QImage image = canvas(261, 70);
    QPainter p(&image);
    prepare(p);
    // A 62 px mark centred at (35, 35) leaves 4 px to the top and bottom edges of the 70 px
    // canvas.
    vondralMark(p, QPointF(35, 35), 62);
    p.setPen(vondralGreen);
    p.setFont(sans(34, true, 1));
    // The name is bottom-aligned in the band from y 4 to 44, and the line below it starts at 46.
    p.drawText(QRectF(74, 4, 187, 40), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("VONDRAL"));
    p.setPen(vondralAmber);
    p.setFont(sans(13, true, 4.2));
    p.drawText(QRectF(76, 46, 185, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("TECHNOLOGY"));
    return image;
}

// A square tile: it is stored as a BMP, which keeps no transparency.
QImage zelmora()
{
    // The white fill becomes the visible corners around the rounded square.
    QImage image(70, 70, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1d, 0x35, 0x57));
    p.drawRoundedRect(QRectF(2, 2, 66, 66), 12, 12);
    p.setPen(Qt::white);
    p.setFont(sans(46, true));
    // The letter is centred in the upper 54 px, which leaves the strip from y 52 for the name
    // below.
    p.drawText(QRectF(2, 0, 66, 54), Qt::AlignCenter, QStringLiteral("Z"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawPath(egg(QPointF(56, 14), 8, 11));
    p.setPen(QColor(0xa8, 0xda, 0xdc));
    p.setFont(sans(9, true, 1));
    p.drawText(QRectF(2, 52, 66, 13), Qt::AlignCenter, QStringLiteral("ZELMORA"));
    return image;
}

QImage brantova()
{
    const QColor red(0xa2, 0x3e, 0x2a);
    QImage image = canvas(257, 70);
    QPainter p(&image);
    prepare(p);
    // A shield carrying a wheat ear: grain for the birds.
    QPainterPath shield(QPointF(6, 6));
    shield.lineTo(54, 6);
    shield.lineTo(54, 36);
    shield.cubicTo(54, 54, 40, 62, 30, 66);
    shield.cubicTo(20, 62, 6, 54, 6, 36);
    shield.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPath(shield);
    p.setPen(QPen(QColor(0xf4, 0xd3, 0x5e), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 56), QPointF(30, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xd3, 0x5e));
    // Four pairs of kernels at y 20, 28, 36 and 44; save and restore let every translate and
    // rotate start from the unrotated painter.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 20 + i * 8;
        p.save();
        p.translate(30, y);
        p.rotate(-35);
        // Centring the ellipse 6 px along the rotated axis puts one of its ends on the stalk; -35°
        // slants it up to the right.
        p.drawEllipse(QPointF(6, 0), 6, 2.8);
        p.restore();
        p.save();
        p.translate(30, y);
        // 215° slants the second kernel up to the left, mirroring the first.
        p.rotate(35 + 180);
        p.drawEllipse(QPointF(6, 0), 6, 2.8);
        p.restore();
    }
    p.setPen(red);
    p.setFont(sans(33, true, 1.5));
    p.drawText(QRectF(66, 4, 191, 42), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("BRANTOVA"));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setFont(sans(13, false, 3));
    p.drawText(QRectF(68, 46, 189, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("AG"));
    return image;
}

QImage oskavel()
{
    const QColor steel(0x2f, 0x48, 0x58);
    QImage image = canvas(257, 70);
    QPainter p(&image);
    prepare(p);
    // A gear: the machinery trade.
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.save();
    p.translate(35, 35);
    // Ten teeth 36° apart, each reaching from radius 18 to 32; the rotations add up to 360°, and
    // restore() undoes them along with the translation.
    for (int i = 0; i < 10; ++i) {
        p.drawRoundedRect(QRectF(-5, -32, 10, 14), 2, 2);
        p.rotate(36);
    }
    // The disc of radius 23 covers the inner ends of the teeth.
    p.drawEllipse(QPointF(0, 0), 23, 23);
    p.setBrush(QColor(0xe0, 0x7a, 0x1f));
    p.drawEllipse(QPointF(0, 0), 10, 10);
    p.restore();
    p.setPen(steel);
    p.setFont(sans(33, true, 1.5));
    p.drawText(QRectF(76, 4, 181, 42), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("OSKAVEL"));
    p.setPen(QColor(0xe0, 0x7a, 0x1f));
    p.setFont(sans(13, true, 3.6));
    p.drawText(QRectF(78, 46, 179, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("MACHINERY"));
    return image;
}

// The about box's own picture, shown while the maker's branding applies: the program's name
// under the maker's mark, on a light banner.
QImage aboutBanner()
{
    // Unlike the logos, the banner has an opaque background.
    QImage image = canvas(435, 108, QColor(0xfb, 0xf7, 0xee));
    QPainter p(&image);
    prepare(p);
    vondralMark(p, QPointF(62, 54), 86);
    p.setPen(vondralGreen);
    p.setFont(sans(52, true, 4));
    p.drawText(QRectF(124, 6, 300, 62), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("KORVA"));
    p.fillRect(QRectF(126, 70, 290, 2), vondralAmber);
    p.setFont(sans(16, false, 1));
    p.drawText(QRectF(126, 76, 300, 24), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Vondral Tech GmbH"));
    return image;
}

bool save(const QImage& image, const QDir& root, const QString& file, const char* format)
{
    const QString path = root.filePath(file);
    // The subfolder is created first; because of &&, nothing is saved when mkpath fails.
    return root.mkpath(QFileInfo(path).path()) && image.save(path, format);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // QGuiApplication takes argc by reference and removes the Qt options it knows, so only the
    // remaining arguments are counted.
    if (argc != 2) {
        QTextStream(stderr) << "usage: logo-art <resources/Logos folder>\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    // The && chain stops at the first failure, and the pictures after it are not written.
    const bool ok =
        save(vondral(), root, QStringLiteral("Vondral/Vondral_Technology_Logo.png"), "PNG") &&
        save(zelmora(), root, QStringLiteral("Zelmora/Zelmora_Logo.bmp"), "BMP") &&
        save(brantova(), root, QStringLiteral("Brantova/Brantova_Logo.png"), "PNG") &&
        save(oskavel(), root, QStringLiteral("OskavelMachinery/Oskavel_Machinery_Logo.png"), "PNG") &&
        save(aboutBanner(), root, QStringLiteral("About_Logo.png"), "PNG");
    if (!ok)
        QTextStream(stderr) << "cannot write the pictures into " << root.absolutePath() << "\n";
    return ok ? 0 : 1;
}
