// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace quorvel::bench {

// Times `subject` against `floor` in one run: one untimed round of each to
// warm up, then the two alternately, their order swapped every round, so
// that a busy machine slows both alike. The iteration time is the
// subject's; the counters hold both medians in milliseconds and the ratio
// of the medians ("x_floor"), which is the figure to read on a shared machine;
// "x_floor_cpu" is the same ratio of this thread's processor time, which a
// busy machine disturbs less (work handed to other threads is not in it).
void measureAgainstFloor(benchmark::State& state, const std::function<void()>& subject,
                         const std::function<void()>& floor);

// The same for work that measures itself: each call returns its seconds.
void measureAgainstFloorTimed(benchmark::State& state, const std::function<double()>& subject,
                              const std::function<double()>& floor);

// The median of some durations in seconds.
double median(std::vector<double> seconds);

// Seconds that `work` takes.
double timed(const std::function<void()>& work);

} // namespace quorvel::bench
