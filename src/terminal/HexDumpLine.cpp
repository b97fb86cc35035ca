#include "HexDumpLine.h"

std::optional<QString> HexDumpLine::add(quint8 b)
{
    m_hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    m_text += b < 14 ? QChar(u'.') : QChar(char16_t(b));
    if (m_text.size() == 8) {
        m_text += u' ';
        m_hex += u' ';
    }
    // Eight characters, the blank and eight more: the line is full.
    if (m_text.size() <= 16)
        return std::nullopt;
    const QString line = m_text + QStringLiteral(" : ") + m_hex;
    m_text.clear();
    m_hex.clear();
    return line;
}
