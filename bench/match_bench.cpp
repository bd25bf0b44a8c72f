// A whole match, headless at full speed, from the scene's start to the end of the match:
// simulated seconds per wall second, physics steps per second and the process's peak memory.
// The goals are 300 times real time on one core and less than 100 MB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "bench/BenchMatch.h"
#include "platform/core/Time.h"

namespace {
// A match that would outlast this has a player that cannot lose; stop it there.
constexpr long kMaxFrames = 60L * 60 * 30;

struct MatchFigures {
    double wallSeconds = 0, cpuSeconds = 0;
    double playedSeconds = 0;  // frames times the frame time, pauses included
    double matchSeconds = 0;   // scaled time: the match clock
    unsigned long long steps = 0;
    long frames = 0;
    bool bOver = false;
};

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

MatchFigures PlayMatch(uint64_t seed) {
    BenchMatch match(seed);
    MatchFigures f;
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds();
    while (!match.Over() && match.frames() < kMaxFrames)
        match.Frame();
    f.cpuSeconds = CpuSeconds() - cpu0;
    f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    f.frames = match.frames();
    f.playedSeconds = static_cast<double>(f.frames) * BenchMatch::kFrame;
    f.matchSeconds = Time::time;
    f.steps = match.engine().PhysicsStepCount();
    f.bOver = match.Over();
    return f;
}

MatchFigures g_total;
int g_matches = 0;

void BM_WholeMatch(benchmark::State& state) {
    uint64_t seed = 1;
    for (auto _ : state) {
        const MatchFigures f = PlayMatch(seed++);
        g_total.wallSeconds += f.wallSeconds;
        g_total.cpuSeconds += f.cpuSeconds;
        g_total.playedSeconds += f.playedSeconds;
        g_total.matchSeconds += f.matchSeconds;
        g_total.steps += f.steps;
        g_total.frames += f.frames;
        g_matches += 1;
        std::printf(
            "  seed %llu: %s after %.0f s played (%.0f s on the match clock), %.2f s wall\n",
            static_cast<unsigned long long>(seed - 1), f.bOver ? "over" : "stopped",
            f.playedSeconds, f.matchSeconds, f.wallSeconds);
    }
    state.counters["x_realtime"] = g_total.playedSeconds / g_total.wallSeconds;
    state.counters["x_realtime_cpu"] = g_total.playedSeconds / g_total.cpuSeconds;
    state.counters["steps_per_s"] = static_cast<double>(g_total.steps) / g_total.wallSeconds;
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_matches > 0)
        std::printf(
            "whole match (%d played, %.0f s each on average): %.0f x real time on the wall "
            "clock, %.0f x on the CPU (goal 300); %.0f physics steps/s, %.0f frames/s; peak "
            "memory %.1f MB (goal under 100)\n",
            g_matches, g_total.playedSeconds / g_matches,
            g_total.playedSeconds / g_total.wallSeconds, g_total.playedSeconds / g_total.cpuSeconds,
            static_cast<double>(g_total.steps) / g_total.wallSeconds,
            static_cast<double>(g_total.frames) / g_total.wallSeconds, PeakMegabytes());
    benchmark::Shutdown();
    return 0;
}
