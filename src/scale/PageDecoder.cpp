/*
 * Turns the memory pages of one series into weight rows. start() takes the id, first address,
 * expected count and start day from the series' list record. decode() is then fed one page per
 * answer. It checks the start block on the first page only, then walks 4-byte records until an end
 * record or the expected count. Address, zone, day base and animals count persist between calls,
 * so a date block or marker still applies on later pages.
 */
#include "PageDecoder.h"

#include <QTimeZone>

namespace {

constexpr quint8 StartBlock = 0xF0;
constexpr quint8 DateBlock = 0xF1;
constexpr quint8 AnimalsMarker = 0xF2;

// Reads the four bytes from k. The loop in decode() only calls it while k + 4 fits in the data.
bool allBytes(const QByteArray& d, qsizetype k, quint8 value)
{
    for (int i = 0; i < 4; ++i)
        if (quint8(d[k + i]) != value)
            return false;
    return true;
}

} // namespace

void PageDecoder::start(const SeriesListRecord& record)
{
    m_seriesId = record.id;
    m_address = record.address;
    m_expected = record.count;
    m_decoded = 0;
    // Truncated to midnight of the start day: a start of 100000 gives 86400.
    m_dayBase = qint64(record.start) / 86400 * 86400;
    m_zone = record.zone;
    m_animals = 1;
    m_mode = 0;
    m_firstByte = -1;
    m_startBlockId = -1;
}

PageDecoder::Outcome PageDecoder::decode(const ScaleAnswer::Page& page)
{
    // A page we did not ask for (a late or repeated answer) would be decoded twice.
    if (page.address != m_address || page.data.size() < 128 || (m_mode != 0 && m_mode != 1))
        return Outcome::Ignored;
    const QByteArray& d = page.data;
    qsizetype k = 0;
    if (m_mode == 0) {
        m_firstByte = quint8(d[0]);
        if (quint8(d[0]) != StartBlock)
            return Outcome::StartBlockMissing;
        // Bytes 2 and 3 of the start block hold the series id; the records begin after it, at
        // offset 4.
        m_startBlockId = ScaleAnswer::be16(d, 2);
        if (m_startBlockId != m_seriesId)
            return Outcome::WrongSeriesId;
        m_rows.clear();
        m_animals = 1;
        m_mode = 1;
        k = 4;
    }

    bool ended = false;
    for (; k + 4 <= d.size() && !ended; k += 4) {
        const quint8 b0 = quint8(d[k]);
        if (b0 == AnimalsMarker) {
            // Of several markers in a row the last one counts, which setting each in turn gives.
            m_animals = quint8(d[k + 1]);
        } else if (b0 == StartBlock || allBytes(d, k, 0x00)) {
            ended = true;
        } else if (allBytes(d, k, 0xFF)) {
            continue;
        } else if (b0 == DateBlock) {
            m_zone = qint8(d[k + 1]);
            m_dayBase = qint64(ScaleAnswer::be16(d, k + 2)) * 86400;
        } else {
            ++m_decoded;
            WeightRow row;
            row.nr = m_decoded;
            row.addr = m_address + quint32(k);
            // Time is stored in two-second units: 1800 gives 3600 seconds, one hour into the day.
            row.zeit = ScaleAnswer::be16(d, k) * 2;
            row.ut = m_dayBase + row.zeit;
            row.tz = m_zone;
            row.zeitstempel = QDateTime::fromSecsSinceEpoch(row.ut + qint64(m_zone) * 3600, QTimeZone::utc());
            row.gewicht = ScaleAnswer::be16(d, k + 2);
            row.data = d.mid(k, 4);
            row.multitier = m_animals == 0 ? 1 : m_animals;
            m_rows.append(row);
        }
    }
    // Reaching the expected count ends the series even in mid-page; otherwise the next page starts
    // 128 addresses on.
    if (ended || m_decoded >= m_expected) {
        m_mode = 255;
        return Outcome::Complete;
    }
    m_address += 128;
    return Outcome::NextPage;
}
