/*
 * Builds the command payloads sent to the scale and parses the payloads it answers with. Every
 * multi-byte number is big-endian. A command is a letter, often followed by a sub-code byte and
 * its fields; framing is added later by Telegram::frame in ScaleLink::send_command. Each parser
 * first checks the payload's length and, where the answer has one, the sub-code in byte 1. It
 * returns nullopt when either fails, so the be16/be24/be32 readers, which check no bounds, only
 * touch bytes known to exist.
 */
#include "ScaleProtocol.h"

namespace {

void appendBe(QByteArray& out, quint32 value, int bytes)
{
    // The most significant byte comes first. 0x01020304 with 4 bytes appends 01 02 03 04; with 3
    // bytes the top byte is dropped and it appends 02 03 04.
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    // Each value is cut to its low byte by the char conversion.
    for (int b : list)
        out.append(char(b));
    return out;
}

} // namespace

namespace ScaleCommand {

QByteArray readSerial()
{
    return bytes({'S', 0x00});
}

QByteArray writeSerial(const QByteArray& serial)
{
    // 252 text bytes plus 'S', the sub-code and the length byte make 255, so the length also fits
    // its one byte.
    const QByteArray text = serial.left(252); // a telegram carries at most 255 payload bytes
    QByteArray out = bytes({'S', 0x01, int(text.size())});
    return out + text;
}

QByteArray readClock()
{
    return bytes({'U'});
}
QByteArray readClockWithCode()
{
    return bytes({'U', 0x00});
}

QByteArray setClock(qint8 zone, quint32 utc)
{
    // The zone goes out as the byte of its two's complement, e.g. -1 is sent as 0xFF.
    QByteArray out = bytes({'U', 0x01, quint8(zone)});
    appendBe(out, utc, 4);
    return out;
}

QByteArray readVersion()
{
    return bytes({'V'});
}

QByteArray listSeries(quint32 from)
{
    QByteArray out = bytes({'G'});
    appendBe(out, from, 4);
    return out;
}

QByteArray readPage(quint32 address)
{
    QByteArray out = bytes({'i'});
    // The address is sent as 24 bits; any higher bits of `address` are dropped.
    appendBe(out, address, 3);
    return out;
}

QByteArray readParameters()
{
    return bytes({'P', 0x00});
}

QByteArray writeParameters(const ScaleParameters& p)
{
    // beep is reduced to 0 or 1, and the other one-byte fields are cut to their low byte. The
    // field order here differs from the order parameters() reads them in, and the calibration and
    // A/D values are not written.
    QByteArray out =
        bytes({'P', 0x01, p.abweichung, p.timeout, p.betriebsart, p.beep ? 1 : 0, p.debugMode, p.zwangstara});
    appendBe(out, p.mindestgewicht, 2);
    return out;
}

QByteArray initBluetooth()
{
    return bytes({'B'});
}
QByteArray bluetoothTest(quint8 x, quint8 y)
{
    return bytes({'A', x, y});
}

} // namespace ScaleCommand

namespace ScaleAnswer {

quint16 be16(const QByteArray& d, qsizetype o)
{
    return quint16((quint8(d[o]) << 8) | quint8(d[o + 1]));
}

quint32 be24(const QByteArray& d, qsizetype o)
{
    return (quint32(quint8(d[o])) << 16) | (quint32(quint8(d[o + 1])) << 8) | quint8(d[o + 2]);
}

quint32 be32(const QByteArray& d, qsizetype o)
{
    return (quint32(quint8(d[o])) << 24) | be24(d, o + 1);
}

std::optional<QByteArray> serialNumber(const QByteArray& payload)
{
    // The layout is 'S', 0x00, a length n and then n bytes. For example n = 5 needs at least 8
    // bytes. A length below 4 is rejected.
    if (payload.size() < 3 || payload[1] != 0x00)
        return std::nullopt;
    const int n = quint8(payload[2]);
    if (n < 4 || payload.size() < 3 + n)
        return std::nullopt;
    return payload.mid(3, n);
}

std::optional<Clock> clock(const QByteArray& payload)
{
    if (payload.size() < 6)
        return std::nullopt;
    // Byte 1 is the zone as a signed byte and bytes 2 to 5 are the UTC seconds. No sub-code is
    // checked here.
    return Clock{qint8(payload[1]), be32(payload, 2)};
}

std::optional<QList<SeriesListRecord>> seriesRecords(const QByteArray& payload)
{
    constexpr int recordSize = 16;
    if (payload.size() < 3 || payload[1] != 0x01)
        return std::nullopt;
    const int n = quint8(payload[2]);
    // For example, two records need 3 + 2 × 16 = 35 bytes. Bytes after the last record are
    // ignored.
    if (payload.size() < 3 + n * recordSize)
        return std::nullopt; // claims more records than it carries
    QList<SeriesListRecord> records;
    for (int r = 0; r < n; ++r) {
        const qsizetype o = 3 + r * recordSize;
        // Offsets within each 16-byte record: 0 (16-bit), 2 (32-bit), 6 (signed byte), 7 (24-bit),
        // 10 (16-bit) and 12 (32-bit), taken in the order of the struct's members.
        records.append({be16(payload, o), be32(payload, o + 2), qint8(payload[o + 6]), be24(payload, o + 7),
                        be16(payload, o + 10), be32(payload, o + 12)});
    }
    return records;
}

std::optional<ScaleParameters> parameters(const QByteArray& payload)
{
    // 27 bytes reach the last field, the 16-bit value at bytes 25 and 26. Byte 15 is not read.
    if (payload.size() < 27 || payload[1] != 0x00)
        return std::nullopt;
    ScaleParameters p;
    p.kalXMax = be16(payload, 2);
    p.kalXMin = be16(payload, 4);
    p.kalYMax = be16(payload, 6);
    p.kalYMin = be16(payload, 8);
    p.betriebsart = quint8(payload[10]);
    p.debugMode = quint8(payload[11]);
    p.beep = quint8(payload[12]);
    p.timeout = quint8(payload[13]);
    p.zwangstara = quint8(payload[14]);
    p.ad1kg = be32(payload, 16);
    p.adTara = be32(payload, 20);
    p.abweichung = quint8(payload[24]);
    p.mindestgewicht = be16(payload, 25);
    return p;
}

std::optional<Page> page(const QByteArray& payload)
{
    // Bytes 1 to 3 are the page address and the next 128 bytes are the page. Anything after them
    // is ignored.
    if (payload.size() < 4 + 128)
        return std::nullopt;
    return Page{be24(payload, 1), payload.mid(4, 128)};
}

} // namespace ScaleAnswer
