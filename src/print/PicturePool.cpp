/*
 * Keeps three maps keyed by picture number and resolves a number only when it is asked for. A set,
 * non-empty source wins, then a non-null stored image, then a set fallback; otherwise the result
 * is a null image.
 */
#include "PicturePool.h"

namespace {

// 14 is the same picture as 7.
int holder(int number)
{
    // Every setter and image() fold 14 onto 7 here, so both numbers share one entry in each map.
    return number == PicturePool::LogoSquareAgain ? int(PicturePool::LogoSquare) : number;
}

} // namespace

void PicturePool::setImage(int number, const QImage& image)
{
    m_images.insert(holder(number), image);
}

void PicturePool::setSource(int number, Source source)
{
    m_sources.insert(holder(number), std::move(source));
}

void PicturePool::setFallback(int number, Source fallback)
{
    m_fallbacks.insert(holder(number), std::move(fallback));
}

QImage PicturePool::image(int number) const
{
    number = holder(number);
    if (number < 1 || number > 14)
        return {};
    if (const auto source = m_sources.find(number); source != m_sources.end() && *source)
        return (*source)();
    if (const auto held = m_images.find(number); held != m_images.end() && !held->isNull())
        return *held;
    if (const auto fallback = m_fallbacks.find(number); fallback != m_fallbacks.end() && *fallback)
        return (*fallback)();
    return {};
}
