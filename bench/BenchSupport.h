#pragma once

// The clocks and the allocator setting the benchmark programs share.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace BenchSupport {

// The allocator keeps freed memory instead of giving it back to the system after every
// iteration: otherwise a floor that frees its whole document each time pays page faults that a
// reader whose heap stays in use does not, and the floor looks slower than a parse.
inline bool useSteadyAllocator()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
#endif
    return true;
}

// Processor time of this thread: steady while other processes load the machine.
inline double threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Processor time of this thread and elapsed time, in nanoseconds.
struct Spent {
    double cpu = 0;
    double wall = 0;
    Spent& operator+=(const Spent& other)
    {
        cpu += other.cpu;
        wall += other.wall;
        return *this;
    }
};

// One run of `work`, timed after an untimed run of it. Benchmarks run an operation and its floor
// in turn in every iteration, so that a machine whose speed drifts during the run (a shared
// virtual machine does) slows both alike; timed straight after the other, each would start
// with caches the other filled, and the floor, the smaller, would lose the most.
template <typename Work> Spent warmThenTimed(const Work& work)
{
    work();
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = threadCpuNanoseconds();
    work();
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - wall;
    return {threadCpuNanoseconds() - cpu, elapsed.count()};
}

inline double elapsedNanosecondsPerIteration(std::chrono::steady_clock::time_point start,
                                             const benchmark::State& state)
{
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / double(state.iterations());
}

} // namespace BenchSupport
