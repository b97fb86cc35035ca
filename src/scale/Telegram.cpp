/*
 * Frames outgoing payloads and cuts incoming ones out of the byte stream. The receiver keeps bytes
 * from an STX on in m_held; after every byte, scan takes off each complete frame whose bytes sum
 * to zero and hands its payload to the delivery callback given at construction.
 */
#include "Telegram.h"

namespace Telegram {

quint8 checksum(const QByteArray& payload)
{
    // STX, LEN and payload are summed modulo 256 and the checksum is the negated sum: payload "V"
    // gives 0x02+0x01+0x56 = 0x59, so the checksum is 0xA7 and the frame sums to 0x100, which is
    // 0.
    quint8 sum = quint8(STX) + quint8(payload.size());
    for (char c : payload)
        sum += quint8(c);
    return quint8(0 - sum);
}

QByteArray frame(const QByteArray& payload)
{
    // LEN is a single byte, so 255 is the largest payload.
    if (payload.isEmpty() || payload.size() > 255)
        return {};
    QByteArray telegram;
    telegram.reserve(payload.size() + 3);
    telegram.append(STX);
    telegram.append(char(payload.size()));
    telegram.append(payload);
    telegram.append(char(checksum(payload)));
    return telegram;
}

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex().toUpper();
}

} // namespace Telegram

void TelegramReceiver::reset()
{
    m_held.clear();
}

int TelegramReceiver::com_var() const
{
    if (m_held.isEmpty())
        return 0;
    if (m_held.size() == 1)
        return 1;
    // Fewer bytes than STX, LEN and payload means the payload is still coming; otherwise only the
    // checksum is missing, because a whole frame is cut off at once.
    return m_held.size() < quint8(m_held[1]) + 2 ? 2 : 3;
}

void TelegramReceiver::feed(quint8 byte)
{
    // Bytes before an STX are dropped, so m_held always starts with STX.
    if (m_held.isEmpty() && byte != quint8(Telegram::STX))
        return;
    m_held.append(char(byte));
    scan();
}

void TelegramReceiver::lineQuiet()
{
    // Each pass drops the held STX up to the next one and scans again; this repeats until nothing
    // is left, delivering any frame found on the way.
    while (!m_held.isEmpty()) {
        skipFalseStart();
        scan();
    }
}

void TelegramReceiver::skipFalseStart()
{
    const qsizetype next = m_held.indexOf(Telegram::STX, 1);
    if (next < 0)
        m_held.clear();
    else
        m_held.remove(0, next);
}

void TelegramReceiver::scan()
{
    // Delivering runs the program's reaction, which may wait and so feed more bytes in the
    // meantime; all state is in m_held, so the loop carries on with whatever is left then.
    while (m_held.size() >= 2) {
        const int length = quint8(m_held[1]);
        if (length == 0) {
            skipFalseStart();
            continue;
        }
        const qsizetype total = length + 3;
        if (m_held.size() < total)
            return;
        quint8 sum = 0;
        for (qsizetype i = 0; i < total; ++i)
            sum += quint8(m_held[i]);
        if (sum != 0) {
            skipFalseStart();
            continue;
        }
        const QByteArray payload = m_held.mid(2, length);
        m_held.remove(0, total);
        // Leftover bytes not starting with STX are removed before delivering, because the delivery
        // may feed further bytes, and those rely on m_held starting with STX.
        if (!m_held.isEmpty() && m_held[0] != Telegram::STX)
            skipFalseStart();
        m_deliver(payload);
    }
}
