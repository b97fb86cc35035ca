// A series read out of the scale's memory: the input is the series' list record (16 bytes, as in the
// "G" answer) followed by the data pages of 128 bytes. Each page travels as the "i" answer for the
// address the decoder asks for, until it reports the series complete or the pages run out.
#include "scale/PageDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr qsizetype recordSize = 16;
    constexpr qsizetype pageSize = 128;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    if (input.size() < recordSize)
        return 0;

    const QByteArray list = QByteArray("G\x01\x01", 3) + input.left(recordSize);
    const auto records = ScaleAnswer::seriesRecords(list);
    if (!records || records->size() != 1)
        std::abort();
    PageDecoder decoder;
    decoder.start(records->first());

    qsizetype offset = recordSize;
    PageDecoder::Outcome outcome = PageDecoder::Outcome::NextPage;
    while (outcome == PageDecoder::Outcome::NextPage && offset + pageSize <= input.size()) {
        const quint32 address = decoder.nextAddress();
        QByteArray answer("i");
        answer.append(char(address >> 16)).append(char(address >> 8)).append(char(address));
        answer.append(input.mid(offset, pageSize));
        const auto page = ScaleAnswer::page(answer);
        if (!page)
            std::abort();
        // A repeated answer for the page just read must change nothing.
        const qsizetype before = decoder.rows().size();
        outcome = decoder.decode(*page);
        if (outcome == PageDecoder::Outcome::NextPage &&
            decoder.decode(*page) != PageDecoder::Outcome::Ignored)
            std::abort();
        if (decoder.rows().size() - before > pageSize / 4)
            std::abort();
        offset += pageSize;
    }
    int nr = 0;
    for (const WeightRow& row : decoder.rows()) {
        if (row.nr != ++nr || row.data.size() != 4 || row.multitier < 1)
            std::abort();
    }
    return 0;
}
