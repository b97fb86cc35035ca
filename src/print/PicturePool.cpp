#include "PicturePool.h"

void PicturePool::setImage(int number, const QImage& image)
{
    if (number == LogoSquareAgain)
        number = LogoSquare; // 14 is the same picture as 7
    m_images.insert(number, image);
}

void PicturePool::setSource(int number, std::function<QImage()> source)
{
    m_sources.insert(number, std::move(source));
}

QImage PicturePool::image(int number) const
{
    if (number == LogoSquareAgain)
        number = LogoSquare;
    if (number < 1 || number > 14)
        return {};
    if (const auto source = m_sources.find(number); source != m_sources.end() && *source)
        return (*source)();
    return m_images.value(number);
}
