#pragma once

#include <QByteArray>
#include <functional>

// The frame of every message between program and scale: STX (02), LEN (payload bytes, 1–255),
// the payload (its first byte is the command letter) and a checksum that makes the sum of all
// bytes of the telegram 0 modulo 256.
namespace Telegram {

constexpr char STX = 0x02;

quint8 checksum(const QByteArray& payload);
// Frames a payload of 1 to 255 bytes; an empty or longer payload gives an empty telegram.
QByteArray frame(const QByteArray& payload);
// Hexadecimal text of bytes, two upper-case digits per byte, no separators.
QByteArray hex(const QByteArray& bytes);

} // namespace Telegram

// Cuts telegrams out of a byte stream. Bytes outside a telegram are discarded until the next STX;
// a telegram with a wrong checksum is dropped silently. A LEN of 0 cannot carry a command letter
// and is treated as noise.
class TelegramReceiver
{
public:
    using Delivery = std::function<void(const QByteArray& payload)>;

    explicit TelegramReceiver(Delivery deliver) : m_deliver(std::move(deliver)) {}

    void feed(quint8 byte);
    void reset();

    // 0 idle, 1 expecting LEN, 2 payload, 3 expecting the checksum (4, complete, is passed through
    // at once).
    int com_var() const { return m_state; }

private:
    Delivery m_deliver;
    int m_state = 0;
    int m_remaining = 0;
    quint8 m_sum = 0;
    QByteArray m_payload;
};
