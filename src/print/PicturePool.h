#pragma once

#include <QImage>
#include <QMap>
#include <functional>

// The pictures a picture record can name, 1 to 14. Most are held as images; some (the main
// window's histogram and arrows) are asked for at the moment a page is drawn, so the page shows
// the chart as it is then.
class PicturePool
{
public:
    enum Picture {
        DesignerSlot = 1, MakerEmblem = 2, Histogram = 3, ProductPhoto = 4, LogoWide = 5, LogoTall = 6,
        LogoSquare = 7, TrendArrows = 8, LeftArrow = 9, RightArrow = 10, SecondDistributor = 11,
        ThirdDistributor = 12, FourthDistributor = 13, LogoSquareAgain = 14
    };

    void setImage(int number, const QImage& image);
    void setSource(int number, std::function<QImage()> source);
    // A null image when the number is outside 1…14 or the picture holds nothing.
    QImage image(int number) const;

private:
    QMap<int, QImage> m_images;
    QMap<int, std::function<QImage()>> m_sources;
};
