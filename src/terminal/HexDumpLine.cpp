#include "HexDumpLine.h"

std::optional<QString> HexDumpLine::add(quint8 b)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    m_hex += QChar(digits[b >> 4]);
    m_hex += QChar(digits[b & 0x0F]);
    m_hex += u' ';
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
