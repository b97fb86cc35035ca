/*
 * Builds the scale's flash memory image from a ScaleState as 4-byte records. Zero bytes fill the
 * space up to the page-aligned base address, each series begins on a fresh page, and a final
 * record of zero bytes closes the image. m_placements keeps each series' start address and
 * weighing count, which Firmware lists and uses for its page reads; seriesIdAt maps an address
 * back to its series.
 */
#include "MemoryImage.h"

namespace ScaleSim {

namespace {

constexpr qint64 SecondsPerDay = 86400;
constexpr quint8 StartBlock = 0xF0;
constexpr quint8 DateBlock = 0xF1;
constexpr quint8 AnimalsMarker = 0xF2;
constexpr quint8 Erased = 0xFF;

quint32 pageAlign(quint32 address)
{
    // Rounds up to the next page boundary; an address that is already aligned stays as it is.
    return (address + MemoryImage::PageSize - 1) / MemoryImage::PageSize * MemoryImage::PageSize;
}

} // namespace

MemoryImage::MemoryImage(const ScaleState& state)
{
    m_bytes.fill(0, pageAlign(state.baseAddress));
    for (const ScaleSeries& series : state.series) {
        // The tail of the previous series' last page is left as erased flash.
        m_bytes.append(pageAlign(m_bytes.size()) - m_bytes.size(), char(Erased));
        place(series, state.sprinkleErased);
    }
    appendRecord(0, 0, 0, 0);
}

void MemoryImage::appendRecord(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    m_bytes.append(char(b0)).append(char(b1)).append(char(b2)).append(char(b3));
}

void MemoryImage::place(const ScaleSeries& series, bool sprinkleErased)
{
    m_placements.append({series.id, quint32(m_bytes.size()), quint16(series.weighings.size())});
    // WrongStartId writes the next id into the start block, and NoStartBlock writes an erased
    // record in its place.
    const quint16 startId =
        series.damage == ScaleSeries::Damage::WrongStartId ? quint16(series.id + 1) : series.id;
    if (series.damage == ScaleSeries::Damage::NoStartBlock)
        appendRecord(Erased, Erased, Erased, Erased);
    else
        appendRecord(StartBlock, 0, quint8(startId >> 8), quint8(startId));
    qint64 day = -1;
    quint8 animals = 1;
    int index = 0;
    for (const ScaleSeries::Weighing& weighing : series.weighings) {
        // The day is counted from the epoch in UTC, so a series that crosses midnight UTC gets a
        // second date block.
        const qint64 weighingDay = weighing.utc / SecondsPerDay;
        if (weighingDay != day) {
            day = weighingDay;
            appendRecord(DateBlock, quint8(series.zone), quint8(day >> 8), quint8(day));
        }
        // The marker is written only when the animal count differs from the previous weighing's,
        // starting from 1.
        if (weighing.animals != animals) {
            animals = weighing.animals;
            appendRecord(AnimalsMarker, animals, 0, 0);
        }
        // The weighings at index 5, 16, 27 and so on are each preceded by an erased record.
        if (sprinkleErased && index++ % 11 == 5)
            appendRecord(Erased, Erased, Erased, Erased);
        // Time of day in two-second steps: 23:40:01 UTC is 85201 s, which gives 42600. The largest
        // value, 43199, fits in 16 bits.
        const auto twoSeconds = quint16((weighing.utc - day * SecondsPerDay) / 2);
        appendRecord(quint8(twoSeconds >> 8), quint8(twoSeconds), quint8(weighing.grams >> 8),
                     quint8(weighing.grams));
    }
}

QByteArray MemoryImage::page(quint32 address) const
{
    // A read running past the end of the image is padded with zero bytes to a full page.
    QByteArray page = m_bytes.mid(address, PageSize);
    page.append(PageSize - page.size(), '\0');
    return page;
}

std::optional<quint16> MemoryImage::seriesIdAt(quint32 address) const
{
    // The search runs backwards for the last series starting at or below the address; addresses
    // below the first series, or past the end of the last one, give nothing.
    for (int i = m_placements.size() - 1; i >= 0; --i) {
        if (address >= m_placements[i].address) {
            const bool last = i == m_placements.size() - 1;
            if (!last || address < quint32(m_bytes.size()))
                return m_placements[i].id;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace ScaleSim
