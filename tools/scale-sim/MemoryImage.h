#pragma once

#include "ScaleState.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace ScaleSim {

// The scale's data memory as its firmware writes it: 4-byte records in 128-byte pages, every series
// opening a fresh page with its start block, an empty record after the last series.
class MemoryImage
{
public:
    static constexpr int PageSize = 128;

    struct Placement
    {
        quint16 id = 0;
        quint32 address = 0; // first page
        quint16 weights = 0;
    };

    explicit MemoryImage(const ScaleState& state);

    // The page the read command asks for; memory that was never written reads as 00.
    QByteArray page(quint32 address) const;
    // Placements in the order the series were recorded.
    const QList<Placement>& placements() const { return m_placements; }
    // The series whose pages hold the address, if any.
    std::optional<quint16> seriesIdAt(quint32 address) const;

private:
    void appendRecord(quint8 b0, quint8 b1, quint8 b2, quint8 b3);
    void place(const ScaleSeries& series, bool sprinkleErased);

    QByteArray m_bytes; // from address 0
    QList<Placement> m_placements;
};

} // namespace ScaleSim
