#include "WirePacer.h"

#include <algorithm>

namespace ScaleSim {

namespace {
constexpr qint64 ByteCost = 10 * qint64(1000000000);
} // namespace

void WirePacer::restart(qint64 nowNs)
{
    m_lastNs = nowNs;
    m_credit = 0;
}

qint64 WirePacer::take(qint64 nowNs, qint64 pending)
{
    if (!paced())
        return pending;
    // The bound keeps the products in range after the process was suspended for a long time.
    const qint64 elapsed = std::clamp<qint64>(nowNs - m_lastNs, 0, 10 * qint64(1000000000));
    m_lastNs = nowNs;
    m_credit += elapsed * m_baud;
    const qint64 bytes = std::min(pending, m_credit / ByteCost);
    m_credit = bytes < pending ? m_credit - bytes * ByteCost : 0;
    return bytes;
}

} // namespace ScaleSim
