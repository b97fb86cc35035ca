/*
 * Builds two capped hexadecimal logs of the scale traffic. Received bytes come one at a time, with
 * the telegram number before a byte that opens a telegram. Sent telegrams are written one per
 * line. keepBounded() trims the front of a log once it passes Limit, and parse() turns a received
 * log back into raw bytes.
 */
#include "ByteTrace.h"

#include <QRegularExpression>

void ByteTrace::received(quint8 byte, bool startsTelegram, int telegramNumber)
{
    if (startsTelegram)
        m_received += QStringLiteral("%1: ").arg(telegramNumber);
    m_received += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    keepBounded(m_received);
}

void ByteTrace::telegramComplete()
{
    m_received += u'\n';
}

void ByteTrace::sent(int sentBytes, const QByteArray& telegram)
{
    m_sent += QString::number(sentBytes) + u':';
    for (char c : telegram)
        m_sent += QStringLiteral(" %1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    m_sent += u'\n';
    keepBounded(m_sent);
}

void ByteTrace::clear()
{
    m_received.clear();
    m_sent.clear();
}

void ByteTrace::keepBounded(QString& text)
{
    if (text.size() > Limit) {
        // Keeps the newest half from a line start. With Limit 4194304 and 4194305 characters, the
        // cut goes to the first line break at or after 2097153. With no break there, exactly Limit
        // / 2 characters stay.
        const qsizetype cut = text.indexOf(u'\n', text.size() - Limit / 2);
        text.remove(0, cut < 0 ? text.size() - Limit / 2 : cut + 1);
    }
}

QByteArray ByteTrace::parse(const QString& trace)
{
    // A telegram number such as 12: matches the first alternative and is consumed whole, so its
    // digits are never read as a hex byte.
    static const QRegularExpression token(QStringLiteral("(\\d+):|\\b([0-9A-Fa-f]{2})\\b"));
    QByteArray bytes;
    auto it = token.globalMatch(trace);
    while (it.hasNext()) {
        const auto match = it.next();
        if (match.hasCaptured(2))
            bytes.append(char(match.captured(2).toUInt(nullptr, 16)));
    }
    return bytes;
}
