/*
 * Answers scale protocol requests according to their first byte: serial read and write, clock read
 * and set, version, the series list, memory pages, parameters, and simple acknowledgements.
 * Multi-byte fields are big-endian, read and written by the helpers below. Page and list answers
 * come from a MemoryImage built from the current state on each call, so state changes show at
 * once. m_lastRequest keeps the previous request's first byte for the rule on repeated list
 * requests.
 */
#include "Firmware.h"
#include "MemoryImage.h"

#include <utility>

namespace ScaleSim {

namespace {

quint8 byteAt(const QByteArray& bytes, int offset)
{
    // The cast to quint8 keeps bytes above 0x7F from sign-extending when they are shifted into a
    // value.
    return quint8(bytes[offset]);
}

quint32 bigEndian(const QByteArray& bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | byteAt(bytes, offset + i);
    return value;
}

void appendBigEndian(QByteArray& bytes, quint32 value, int width)
{
    // Only the low width bytes are written: 0x01234567 with width 3 gives 23 45 67.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes.append(char(value >> shift));
}

} // namespace

std::optional<quint32> Firmware::pageRequest(const QByteArray& request)
{
    // Needs 'i' plus three address bytes; any further bytes are ignored.
    if (request.size() < 4 || request[0] != 'i')
        return std::nullopt;
    return bigEndian(request, 1, 3);
}

QList<QByteArray> Firmware::answer(const QByteArray& request)
{
    if (request.isEmpty())
        return {};
    const int size = request.size();
    // Every non-empty request is recorded here, even one that gets no answer.
    const char previous = std::exchange(m_lastRequest, request[0]);
    const auto sub = [&](quint8 code) { return size >= 2 && byteAt(request, 1) == code; };
    switch (request[0]) {
    case 'S':
        if (sub(0) || sub(1))
            return {serialAnswer(request)};
        break;
    case 'U':
        // "U" alone, or U 0, reads the clock; U 1 with a zone byte and 4 UTC bytes sets it and
        // answers with the new clock.
        if (size == 1 || sub(0))
            return {clockAnswer()};
        if (sub(1) && size >= 7) {
            m_state.zone = qint8(byteAt(request, 2));
            m_state.setClockUtc(bigEndian(request, 3, 4));
            return {clockAnswer()};
        }
        break;
    case 'V':
        return {m_state.version.toLatin1()};
    case 'G':
        // The list needs a 4-byte start time; with ignoresRepeatedList set, a G that comes
        // directly after another G goes unanswered.
        if (size < 5 || (m_state.ignoresRepeatedList && previous == 'G'))
            break;
        return seriesList(bigEndian(request, 1, 4));
    case 'i':
        if (const auto address = pageRequest(request))
            return {request.left(4) + MemoryImage(m_state).page(*address)};
        break;
    case 'P':
        if (sub(0))
            return {QByteArray("P\x00", 2) + m_state.parameters.toBlock()};
        // A write is acknowledged only when applyWrite accepts it; otherwise there is no answer.
        if (sub(1) && m_state.parameters.applyWrite(request))
            return {QByteArray("P\x01", 2)};
        break;
    case 'B':
        return {QByteArray("BOK")};
    case 'A':
        if (size >= 3)
            return {request};
        break;
    }
    return {};
}

QByteArray Firmware::serialAnswer(const QByteArray& request)
{
    if (byteAt(request, 1) == 0) {
        // Capping at 252 bytes keeps the answer, three header bytes plus the serial, within 255
        // bytes.
        const QByteArray serial = m_state.serial.toLatin1().left(255 - 3);
        return QByteArray("S\x00", 2) + char(serial.size()) + serial;
    }
    if (!m_state.refuseSerialWrite && request.size() >= 3) {
        // Byte 2 gives the length and the serial starts at byte 3; mid takes only what is there. S
        // 1 1 reports success, and S 1 0 a refusal.
        m_state.serial = QString::fromLatin1(request.mid(3, byteAt(request, 2)));
        return QByteArray("S\x01\x01", 3);
    }
    return QByteArray("S\x01\x00", 3);
}

QByteArray Firmware::clockAnswer() const
{
    QByteArray answer("U");
    answer.append(char(m_state.zone));
    appendBigEndian(answer, quint32(m_state.clockUtc()), 4);
    return answer;
}

QList<QByteArray> Firmware::seriesList(qint64 from) const
{
    const MemoryImage image(m_state);
    QList<QByteArray> records;
    for (int i = 0; i < m_state.series.size(); ++i) {
        const ScaleSeries& series = m_state.series[i];
        // Only series starting at or after from are listed. Placement i matches series i because
        // MemoryImage places the series in state order.
        if (series.start < from)
            continue;
        const MemoryImage::Placement& placement = image.placements()[i];
        // Each record has 17 bytes: id 2, start 4, zone 1, address 3, weight count 2, house 4.
        QByteArray record;
        appendBigEndian(record, series.id, 2);
        appendBigEndian(record, quint32(series.start), 4);
        record.append(char(series.zone));
        appendBigEndian(record, placement.address, 3);
        appendBigEndian(record, placement.weights, 2);
        appendBigEndian(record, series.house, 4);
        records.append(record);
    }
    // G0 opens the list and G2 closes it; in between, each G1 carries a count byte and up to 15
    // records. 32 records give G0, G1 with 15, G1 with 15, G1 with 2, then G2; with no records
    // there are just G0 and G2.
    QList<QByteArray> telegrams{QByteArray("G\x00", 2)};
    for (int first = 0; first < records.size(); first += RecordsPerListTelegram) {
        const QList<QByteArray> chunk = records.mid(first, RecordsPerListTelegram);
        QByteArray telegram("G\x01", 2);
        telegram.append(char(chunk.size()));
        for (const QByteArray& record : chunk)
            telegram.append(record);
        telegrams.append(telegram);
    }
    telegrams.append(QByteArray("G\x02", 2));
    return telegrams;
}

} // namespace ScaleSim
