#pragma once

#include <cstdio>

// Prints a measured figure beside its goal, so a run of a benchmark says at a glance what missed:
//   build (median of 5)            38.2 ms     goal <= 50 ms       met
inline void printGoal(const char* what, double figure, const char* unit, double goal, bool atMost = true)
{
    const bool met = atMost ? figure <= goal : figure >= goal;
    std::printf("%-46s %10.1f %-9s goal %s %.0f %-9s %s\n", what, figure, unit, atMost ? "<=" : ">=", goal,
                unit, met ? "met" : "MISSED");
}
