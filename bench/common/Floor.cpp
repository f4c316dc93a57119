// SPDX-License-Identifier: GPL-3.0-or-later
#include "Floor.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace quorvel::bench {

// Reads the monotonic steady clock before and after `work`, so the result is elapsed wall time in
// seconds, including any time the thread waits or is descheduled.
double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes the vector by value so sorting leaves the caller's data alone; an empty input gives 0. An
// even count averages the two middle values: {3, 1, 2, 4} sorts to 1, 2, 3, 4 and gives (2 + 3) /
// 2 = 2.5.
double median(std::vector<double> seconds)
{
    if (seconds.empty())
        return 0;
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

namespace {

// Whole seconds plus nanoseconds of processor time used by the calling thread alone, so work done
// on other threads is not counted.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

void measureAgainstFloor(benchmark::State& state, const std::function<void()>& subject,
                         const std::function<void()>& floor)
{
    // The processor time of this thread as well: on a machine shared with
    // other work it moves much less than the time on the clock.
    std::vector<double> subjectCpu, floorCpu;
    // The processor-time reading brackets the wall-clock `timed` call, so both figures cover the
    // same call. The wall seconds are returned for the timed loop, and the processor seconds go
    // into the matching vector.
    const auto withCpu = [](const std::function<void()>& work, std::vector<double>& cpu) {
        const double before = threadCpuSeconds();
        const double seconds = timed(work);
        cpu.push_back(threadCpuSeconds() - before);
        return seconds;
    };
    measureAgainstFloorTimed(
        state, [&] { return withCpu(subject, subjectCpu); }, [&] { return withCpu(floor, floorCpu); });
    // The first of each is the warm-up round.
    if (subjectCpu.size() > 1 && floorCpu.size() > 1) {
        // measureAgainstFloorTimed calls each lambda once before its loop, so both processor-time
        // vectors have one more entry than the timed rounds. That first entry is dropped here so
        // the medians cover the same rounds as the wall-clock medians.
        subjectCpu.erase(subjectCpu.begin());
        floorCpu.erase(floorCpu.begin());
        const double subjectMedian = median(subjectCpu);
        const double floorMedian = median(floorCpu);
        state.counters["cpu_ms"] = subjectMedian * 1e3;
        state.counters["floor_cpu_ms"] = floorMedian * 1e3;
        // A zero floor median gives a ratio of 0 instead of dividing by zero.
        state.counters["x_floor_cpu"] = floorMedian > 0 ? subjectMedian / floorMedian : 0;
    }
}

void measureAgainstFloorTimed(benchmark::State& state, const std::function<double()>& subject,
                              const std::function<double()>& floor)
{
    // Warm-up calls whose returned seconds are discarded, so first-use costs stay out of the
    // medians.
    subject();
    floor();
    std::vector<double> subjectTimes, floorTimes;
    bool subjectFirst = true;
    // The order alternates: subject then floor in the first round, floor then subject in the
    // second, and so on.
    for (auto _ : state) {
        double s = 0, f = 0;
        if (subjectFirst) {
            s = subject();
            f = floor();
        } else {
            f = floor();
            s = subject();
        }
        subjectFirst = !subjectFirst;
        subjectTimes.push_back(s);
        floorTimes.push_back(f);
        // Only the subject's seconds become the iteration time that the framework reports; the
        // floor shows up only in the counters below.
        state.SetIterationTime(s);
    }
    // If the loop runs no rounds, both medians are 0 and the ratio is 0.
    const double subjectMedian = median(subjectTimes);
    const double floorMedian = median(floorTimes);
    state.counters["ms"] = subjectMedian * 1e3;
    state.counters["floor_ms"] = floorMedian * 1e3;
    state.counters["x_floor"] = floorMedian > 0 ? subjectMedian / floorMedian : 0;
}

} // namespace quorvel::bench
