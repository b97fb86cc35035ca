#include "Telegram.h"

namespace Telegram {

quint8 checksum(const QByteArray& payload)
{
    quint8 sum = quint8(STX) + quint8(payload.size());
    for (char c : payload)
        sum += quint8(c);
    return quint8(0 - sum);
}

QByteArray frame(const QByteArray& payload)
{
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
    m_state = 0;
    m_remaining = 0;
    m_sum = 0;
    m_payload.clear();
}

void TelegramReceiver::feed(quint8 byte)
{
    switch (m_state) {
    case 0:
        if (byte == quint8(Telegram::STX)) {
            m_payload.clear();
            m_state = 1;
        }
        break;
    case 1:
        if (byte == 0) {
            m_state = 0;
            break;
        }
        m_remaining = byte;
        m_sum = quint8(byte + 2);
        m_state = 2;
        break;
    case 2:
        m_payload.append(char(byte));
        m_sum += byte;
        if (--m_remaining == 0)
            m_state = 3;
        break;
    case 3:
        m_sum += byte;
        m_state = 0;
        if (m_sum == 0) {
            const QByteArray payload = m_payload;
            m_payload.clear();
            m_deliver(payload);
        }
        break;
    }
}
