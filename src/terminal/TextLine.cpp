#include "TextLine.h"

namespace {
constexpr quint8 cr = 13;
constexpr quint8 lf = 10;
constexpr qsizetype longestLine = 60;
constexpr qsizetype breakAtBlankAfter = 58;
} // namespace

std::optional<QString> TextLine::add(quint8 b)
{
    if (b >= 14)
        m_line += QChar(char16_t(b));
    const bool complete =
        b == cr || b == lf || m_line.size() == longestLine || (b == ' ' && m_line.size() > breakAtBlankAfter);
    const bool afterLineEnd = m_previous == cr || m_previous == lf;
    m_previous = b;
    if (!complete)
        return std::nullopt;
    const QString line = m_line;
    m_line.clear();
    if (afterLineEnd)
        return std::nullopt;
    return line;
}
