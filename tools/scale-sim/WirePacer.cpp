/*
 * Turns elapsed time into the bytes the line may have carried, keeping the leftover fraction of a
 * byte as credit.
 */
#include "WirePacer.h"

#include <algorithm>

namespace ScaleSim {

namespace {
// Ten bits times a second in ns; at 115200 baud, 1 ms earns 115200·10^6 credit, which is 11 whole
// bytes with 5.2·10^9 left over.
constexpr qint64 ByteCost = 10 * qint64(1000000000);
} // namespace

void WirePacer::restart(qint64 startNs)
{
    m_lastNs = startNs;
    m_credit = 0;
}

qint64 WirePacer::take(qint64 nowNs, qint64 pending)
{
    if (!paced())
        return pending;
    if (nowNs < m_lastNs)
        return 0;
    // The bound keeps the products in range after the process was suspended for a long time.
    const qint64 elapsed = std::clamp<qint64>(nowNs - m_lastNs, 0, 10 * qint64(1000000000));
    m_lastNs = nowNs;
    m_credit += elapsed * m_baud;
    const qint64 bytes = std::min(pending, m_credit / ByteCost);
    m_credit = bytes < pending ? m_credit - bytes * ByteCost : 0;
    return bytes;
}

qint64 WirePacer::dueAt(qint64 pending) const
{
    if (!paced() || pending <= 0)
        return m_lastNs;
    const qint64 missing = pending * ByteCost - m_credit;
    return m_lastNs + (missing <= 0 ? 0 : (missing + m_baud - 1) / m_baud);
}

qint64 WirePacer::lineNs(qint64 bytes) const
{
    // Rounds up, as dueAt does, so one byte at 115200 baud takes 86806 ns.
    return paced() ? (bytes * ByteCost + m_baud - 1) / m_baud : 0;
}

} // namespace ScaleSim
