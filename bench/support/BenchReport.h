#pragma once

#include <QtGlobal>

#include <cstdio>

// One line per measured step: its name, its time, and whether it kept within the goal (every
// list and menu step has the same 0.2 s goal; steps without a goal are only shown).
namespace BenchReport {

constexpr double GoalSeconds = 0.2;

inline bool step(const char *name, qint64 nanoseconds, bool hasGoal = true)
{
    const double seconds = nanoseconds / 1e9;
    const bool met = !hasGoal || seconds <= GoalSeconds;
    std::printf("%-52s %8.3f s  %s\n", name, seconds,
                !hasGoal ? "(no goal)" : met ? "ok" : "OVER GOAL");
    return met;
}

// A step with a goal of its own.
inline bool stepWithin(const char *name, qint64 nanoseconds, double goalSeconds)
{
    const double seconds = nanoseconds / 1e9;
    const bool met = seconds <= goalSeconds;
    std::printf("%-52s %8.3f s  %s (goal %.1f s)\n", name, seconds, met ? "ok" : "OVER GOAL",
                goalSeconds);
    return met;
}

} // namespace BenchReport
