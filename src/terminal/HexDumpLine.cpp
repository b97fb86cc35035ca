/*
 * Builds hex-dump lines one byte at a time in two fixed buffers and turns them into a string only
 * when 16 bytes are in.
 */
#include "HexDumpLine.h"

std::optional<QString> HexDumpLine::add(quint8 b)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    m_hex[m_hexLength++] = digits[b >> 4];
    m_hex[m_hexLength++] = digits[b & 0x0F];
    m_hex[m_hexLength++] = u' ';
    m_text[m_textLength++] = b < 14 ? u'.' : char16_t(b);
    if (m_textLength == 8) {
        m_text[m_textLength++] = u' ';
        m_hex[m_hexLength++] = u' ';
    }
    // Eight characters, the blank and eight more: the line is full.
    if (m_textLength < int(m_text.size()))
        return std::nullopt;
    QString line;
    line.reserve(m_textLength + 3 + m_hexLength);
    line.append(reinterpret_cast<const QChar*>(m_text.data()), m_textLength);
    line.append(QLatin1StringView(" : "));
    line.append(reinterpret_cast<const QChar*>(m_hex.data()), m_hexLength);
    // Both lengths go back to zero, so the next byte starts a new line.
    m_textLength = 0;
    m_hexLength = 0;
    return line;
}
