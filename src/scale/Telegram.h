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

// Cuts telegrams out of a byte stream. Bytes outside a telegram are discarded until the next STX.
// Noise may hold an STX too, and the frame it seems to open swallows whatever follows; so when a
// frame fails its checksum or claims a length of 0 (no room for a command letter), only its STX is
// dropped and scanning resumes at the byte after it: a real telegram among the swallowed bytes is
// still found.
class TelegramReceiver
{
public:
    using Delivery = std::function<void(const QByteArray& payload)>;

    explicit TelegramReceiver(Delivery deliver) : m_deliver(std::move(deliver)) {}

    void feed(quint8 byte);
    // The line went quiet in the middle of a frame: no more bytes belong to it. A false frame with a
    // long LEN would otherwise hold the real telegram behind it until the next answer arrives.
    void lineQuiet();
    void reset();

    // 0 idle, 1 expecting LEN, 2 payload, 3 expecting the checksum (4, complete, is passed through
    // at once).
    int com_var() const;

private:
    // Cuts and delivers what the held bytes allow; stops at a frame that needs more bytes.
    void scan();
    // Drops the held STX and every byte up to the next STX.
    void skipFalseStart();

    Delivery m_deliver;
    // The frame being received, from its STX on; never more than one whole frame.
    QByteArray m_held;
};
