#include "Floor.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorvel::bench {

double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> seconds)
{
    if (seconds.empty())
        return 0;
    std::sort(seconds.begin(), seconds.end());
    const std::size_t n = seconds.size();
    return n % 2 ? seconds[n / 2] : (seconds[n / 2 - 1] + seconds[n / 2]) / 2;
}

void measureAgainstFloor(benchmark::State& state, const std::function<void()>& subject,
                         const std::function<void()>& floor)
{
    measureAgainstFloorTimed(state, [&] { return timed(subject); }, [&] { return timed(floor); });
}

void measureAgainstFloorTimed(benchmark::State& state, const std::function<double()>& subject,
                              const std::function<double()>& floor)
{
    subject();
    floor();
    std::vector<double> subjectTimes, floorTimes;
    bool subjectFirst = true;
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
        state.SetIterationTime(s);
    }
    const double subjectMedian = median(subjectTimes);
    const double floorMedian = median(floorTimes);
    state.counters["ms"] = subjectMedian * 1e3;
    state.counters["floor_ms"] = floorMedian * 1e3;
    state.counters["x_floor"] = floorMedian > 0 ? subjectMedian / floorMedian : 0;
}

} // namespace quorvel::bench
