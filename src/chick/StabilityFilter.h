#pragma once

#include <array>

// The window's own stability test over the last N readings (N = 1…32): a reading is stable when
// those readings lie less than 0.2 g apart, and the weight handed on is their mean. The ring starts
// filled with zeros, so the first readings after the window opened are unstable.
class StabilityFilter
{
public:
    static constexpr int Slots = 32;

    explicit StabilityFilter(int n = 10) { restart(n); }

    // Starts counting anew over N readings; values already in the ring stay.
    void restart(int n);

    struct Result
    {
        double mean;
        bool stable;
    };
    Result add(double weight);

private:
    std::array<double, Slots> m_slots{};
    int m_write = 0;
    int m_read = 0;
};
