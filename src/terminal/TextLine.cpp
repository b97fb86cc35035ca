/*
 * Collects received bytes of 14 and above into a 60-slot buffer. It returns the line when a byte
 * ends it, unless the byte before that was itself CR or LF.
 */
#include "TextLine.h"

namespace {
constexpr quint8 cr = 13;
constexpr quint8 lf = 10;
constexpr int longestLine = 60;
constexpr int breakAtBlankAfter = 58;
} // namespace

std::optional<QString> TextLine::add(quint8 b)
{
    if (b >= 14)
        m_line[m_length++] = char16_t(b);
    // A blank that arrives as the 59th character gives m_length 59, which is above 58, so the line
    // ends with the blank in it.
    const bool complete =
        b == cr || b == lf || m_length == longestLine || (b == ' ' && m_length > breakAtBlankAfter);
    const bool afterLineEnd = m_previous == cr || m_previous == lf;
    m_previous = b;
    if (!complete)
        return std::nullopt;
    const int length = m_length;
    m_length = 0;
    // The buffer is emptied even when the line is dropped.
    if (afterLineEnd)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(m_line.data()), length);
}
