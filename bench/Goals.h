#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

// What a benchmark must reach, as a ratio of two figures measured in the same
// run; the shared main prints every ratio after the runs, each with its goal.
namespace qinv::bench {

enum class Goal { AtMost, AtLeast };

// Records `ratio` for the summary printed after the runs.
void reportRatio(benchmark::State &state, const std::string &what, double ratio, Goal goal, double target);
// Records a figure that has no goal of its own (a first use beside the repeats
// that carry the goal), printed in the same summary.
void reportFigure(benchmark::State &state, const std::string &what, double figure);

// Milliseconds of this thread's processor time (user and system, page faults
// included). On a machine shared with other work the clock on the wall counts
// their time too; the ratios compare processor time.
inline double threadCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Processor milliseconds that `work` takes in this thread, once.
template <class Work> double cpuMillis(Work &&work)
{
    const double start = threadCpuMillis();
    work();
    return threadCpuMillis() - start;
}

// Milliseconds on the wall clock that `work` takes, once.
template <class Work> double millis(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A step that a benchmark program runs in a fresh process of its own (its
// first-use figure): the program started with "--qinv-child <name> [args]"
// runs only that step, given those arguments, and prints what it returns.
using ChildStep = std::string (*)(const std::vector<std::string> &args);
struct ChildStepRegistration {
    ChildStepRegistration(const char *name, ChildStep step);
};
// Starts this program again for the step `name` and returns its output, empty
// when the step failed.
std::string runChild(const char *name, const std::vector<std::string> &args = {});

// Kilobytes this process has had resident at most since it started its program ("VmHWM:"; the system's count of
// resource usage carries the peak of the process it was forked from), -1 where the system does not say.
long peakResidentKb();

// The median of figures measured several times: a slice of time another
// process took from one run counts against neither side.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// Milliseconds of this process's processor time, all its threads.
inline double processCpuMillis()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace qinv::bench
