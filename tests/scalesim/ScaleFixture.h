#pragma once

#include "MemoryImage.h"
#include "ScaleState.h"

#include <QByteArray>
#include <QStringList>

namespace ScaleFixture {

// Bytes written as hexadecimal text, blanks allowed: "02 01 56 A7".
QByteArray bytes(const char* hex);

// Two series in house 3 and 4. Series 7 begins ten seconds before midnight UTC of 2024-05-01, has
// two weighings of two birds and crosses into the next day; series 8 holds 40 weighings, more than
// one page takes.
ScaleSim::ScaleState twoSeries();

// The weighings as "utc grams xanimals" texts, so a mismatch shows which one differs.
QStringList describe(const QList<ScaleSim::ScaleSeries::Weighing>& weighings);

// What a reader finds walking a series from its start block: records are read straight from the
// pages, independently of how the image was built.
struct Reading
{
    quint16 id = 0;
    QStringList weighings;
    int dateBlocks = 0;
};
Reading readSeries(const ScaleSim::MemoryImage& image, quint32 address);

} // namespace ScaleFixture
