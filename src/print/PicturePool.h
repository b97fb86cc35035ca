#pragma once

#include <QImage>
#include <QMap>
#include <functional>

// The pictures a picture record can name, 1 to 14, looked up at the moment a page is drawn, so a
// page shows the same pictures whether a report was just built or read from a file. A picture is,
// in this order: what its source gives (the main window's chart and arrows, as they are then), the
// image loaded into its holder during this run (a letterhead logo), or its fallback (the pictures
// the program brings along, the letterhead logo of settings.ini).
class PicturePool
{
public:
    enum Picture {
        DesignerSlot = 1,
        MakerEmblem = 2,
        Histogram = 3,
        ProductPhoto = 4,
        LogoWide = 5,
        LogoTall = 6,
        LogoSquare = 7,
        TrendArrows = 8,
        LeftArrow = 9,
        RightArrow = 10,
        SecondDistributor = 11,
        ThirdDistributor = 12,
        FourthDistributor = 13,
        LogoSquareAgain = 14
    };
    using Source = std::function<QImage()>;

    void setImage(int number, const QImage& image);
    void setSource(int number, Source source);
    void setFallback(int number, Source fallback);
    // A null image when the number is outside 1…14 or the picture holds nothing.
    QImage image(int number) const;

private:
    QMap<int, QImage> m_images;
    QMap<int, Source> m_sources;
    QMap<int, Source> m_fallbacks;
};
