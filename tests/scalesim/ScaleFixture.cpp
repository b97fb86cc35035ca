/*
 * Builds the scale states that tests start from, and reads series back out of a memory image
 * independently of how the image was made. twoSeries supplies the input to a Firmware or
 * MemoryImage. readSeries walks the resulting pages record by record, and describe writes expected
 * weighings in the same text form that readSeries produces, so a test compares the two lists
 * directly.
 */
#include "ScaleFixture.h"

namespace ScaleFixture {

using ScaleSim::ScaleSeries;

QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

ScaleSim::ScaleState twoSeries()
{
    ScaleSim::ScaleState state;
    state.serial = QStringLiteral("SN4711");
    state.version = QStringLiteral("V1.9.2");
    state.zone = 2;

    ScaleSeries crossing{.id = 7, .start = 1714607990, .zone = 2, .house = 3};
    crossing.weighings = {
        {1714607990, 1500, 1}, {1714607994, 3100, 2}, {1714607998, 2900, 2}, {1714608004, 1510, 1}};

    ScaleSeries paged{.id = 8, .start = 1714640400, .zone = 2, .house = 4};
    for (int i = 0; i < 40; ++i)
        paged.weighings.append({paged.start + 10 * i, quint16(1000 + i), 1});

    state.series = {crossing, paged};
    return state;
}

QStringList describe(const QList<ScaleSeries::Weighing>& weighings)
{
    QStringList texts;
    for (const ScaleSeries::Weighing& w : weighings)
        texts << QStringLiteral("%1 %2 x%3").arg(w.utc).arg(w.grams).arg(w.animals);
    return texts;
}

Reading readSeries(const ScaleSim::MemoryImage& image, quint32 address)
{
    Reading reading;
    QByteArray page = image.page(address);
    // An address that does not hold a start block gives an empty Reading, with id 0 and no
    // weighings.
    if (quint8(page[0]) != 0xF0)
        return reading;
    reading.id = quint16(quint8(page[2]) << 8 | quint8(page[3]));
    qint64 dayBase = 0;
    int animals = 1;
    // Records are four bytes wide. When offset reaches the page size, the walk goes on at offset 0
    // of the next page, so a series stored over several pages reads as one.
    for (int offset = 4;; offset += 4) {
        if (offset == ScaleSim::MemoryImage::PageSize) {
            address += ScaleSim::MemoryImage::PageSize;
            page = image.page(address);
            offset = 0;
        }
        const auto b = [&](int i) { return quint8(page[offset + i]); };
        // Another start block or an all-zero record ends the series. A record that is all FF has
        // been erased and is skipped without touching dayBase or animals.
        if (b(0) == 0xF0 || (b(0) | b(1) | b(2) | b(3)) == 0)
            return reading;
        if (b(0) == 0xFF && b(1) == 0xFF && b(2) == 0xFF && b(3) == 0xFF)
            continue;
        if (b(0) == 0xF1) {
            dayBase = qint64(b(2) << 8 | b(3)) * 86400;
            ++reading.dateBlocks;
        } else if (b(0) == 0xF2) {
            animals = b(1);
        } else {
            // Time counts two-second steps from the last date block. For example, bytes 00 03 give
            // dayBase + 6.
            const qint64 utc = dayBase + 2 * (b(0) << 8 | b(1));
            reading.weighings << QStringLiteral("%1 %2 x%3").arg(utc).arg(b(2) << 8 | b(3)).arg(animals);
        }
    }
}

} // namespace ScaleFixture
