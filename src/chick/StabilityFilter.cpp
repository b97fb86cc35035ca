#include "StabilityFilter.h"

#include <algorithm>

void StabilityFilter::restart(int n)
{
    m_write = ((n % Slots) + Slots) % Slots;
    m_read = 0;
}

StabilityFilter::Result StabilityFilter::add(double weight)
{
    m_slots[m_write] = weight;
    // The readings from just after the read index up to the write index, wrapping round: N of them,
    // or all 32 when the two indexes meet.
    double lowest = m_slots[m_write];
    double highest = lowest;
    double sum = 0.0;
    int count = 0;
    int i = m_read;
    do {
        i = (i + 1) % Slots;
        lowest = std::min(lowest, m_slots[i]);
        highest = std::max(highest, m_slots[i]);
        sum += m_slots[i];
        ++count;
    } while (i != m_write);
    m_write = (m_write + 1) % Slots;
    m_read = (m_read + 1) % Slots;
    return {sum / count, highest - lowest < 0.2};
}
