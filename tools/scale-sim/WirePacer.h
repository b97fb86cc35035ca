#pragma once

#include <QtGlobal>

namespace ScaleSim {

// How many bytes a serial line of the given speed has carried since the last look, so a pseudo-
// terminal, which has no speed of its own, delivers an answer no sooner than the scale's line would.
// A byte costs ten bit times (start, eight data, stop). Time the line stood idle earns nothing.
class WirePacer
{
public:
    explicit WirePacer(int baud) : m_baud(baud) {}

    bool paced() const { return m_baud > 0; }

    // The line starts carrying a new burst of output at this moment (which may lie ahead, while the
    // line is still busy with something else).
    void restart(qint64 startNs);
    // Takes up to `pending` bytes that have gone over the line by now.
    qint64 take(qint64 nowNs, qint64 pending);
    // The moment the line will have carried `pending` more bytes.
    qint64 dueAt(qint64 pending) const;
    // How long the line takes for `bytes` bytes (none when it is not paced).
    qint64 lineNs(qint64 bytes) const;

private:
    int m_baud;
    qint64 m_lastNs = 0;
    // Line time not yet spent on a whole byte, in bit·ns per second (so integer arithmetic is exact).
    qint64 m_credit = 0;
};

} // namespace ScaleSim
