#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class PicturePool;

// The pictures the program brings along: the maker's emblem (2), the product photo (4), the square
// emblem that stands in picture 7 until a letterhead logo is loaded (7, also 14), the report's
// small arrows (9, 10) and the logos of the other distributors (11 to 13). Painted here, except the
// distributor logos, which come from the program home's Logos folder when it holds them.
namespace BuiltInPictures {

// Sets what each picture shows while nothing was loaded into its holder: the pictures above, and
// in the letterhead pictures 5 to 7 the logo settings.ini names (5 when it is wider than high, 6
// when higher than wide, 7 always), so a report read from a file shows the letterhead it was made
// with. Everything is looked up when a page is drawn and painted or read only once.
void install(PicturePool& pictures, const QString& programFolder);

QImage makerEmblem();
QImage productPhoto();
QImage squareEmblem();
// 1 points left, -1 right.
QImage arrow(int direction);
// The stand-in for distributor place `index` (1 to 3) when its logo file is missing.
QImage distributorBadge(int index);
// `picture` centred on a transparent canvas of the aspect ratio of `box`, at its own resolution:
// the report stretches pictures into their boxes, which must not distort a logo.
QImage fitted(const QImage& picture, const QSize& box, bool top);

} // namespace BuiltInPictures
