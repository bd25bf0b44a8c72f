// Whole autoplay matches, headless at full speed. In this process: simulated seconds per
// second of the game's own processor time, the autoplayer's (it reads the screen as a player
// would) taken out, beside the same figure with it counted; and the heap allocations of each
// frame once the match runs. Then the built crownkeep run as
// `--headless --autoplay --seed N --report FILE`, from start-up through the title scene to the
// end of the match, autoplayer included. Simulated seconds per wall second and physics steps
// per second come from its report and the wall clock, the peak memory from the resources the
// process used. The goals are 300 times real time on one core and less than 100 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchFigures.h"
#include "bench/BenchMatch.h"
#include "bench/ChildProcess.h"
#include "bench/FrameAllocations.h"

namespace {
struct Totals {
    int matches = 0;
    double wallSeconds = 0, cpuSeconds = 0;
    double playedSeconds = 0;  // frames times the frame time, pauses included
    double steps = 0, frames = 0;
    double peakMegabytes = 0;

    void Add(double wall, double cpu, double played, double nSteps, double nFrames) {
        ++matches;
        wallSeconds += wall;
        cpuSeconds += cpu;
        playedSeconds += played;
        steps += nSteps;
        frames += nFrames;
    }
    void Publish(benchmark::State& state) const {
        state.counters["x_realtime"] = playedSeconds / wallSeconds;
        state.counters["x_realtime_cpu"] = playedSeconds / cpuSeconds;
        state.counters["steps_per_s"] = steps / wallSeconds;
        state.counters["peak_MB"] = peakMegabytes;
    }
    void Print(const char* sWhat) const {
        if (matches == 0)
            return;
        std::printf(
            "%s (%d played, %.0f s each on average): %.0f x real time on the wall clock, %.0f x "
            "on the CPU (goal 300); %.0f physics steps/s, %.0f frames/s; peak memory %.1f MB "
            "(goal under 100)\n",
            sWhat, matches, playedSeconds / matches, playedSeconds / wallSeconds,
            playedSeconds / cpuSeconds, steps / wallSeconds, frames / wallSeconds, peakMegabytes);
    }
};

// A number field of the report's top level ("frames": 123).
double ReportNumber(const std::string& sJson, const std::string& sKey) {
    const size_t at = sJson.find("\"" + sKey + "\":");
    return at == std::string::npos ? -1
                                   : std::strtod(sJson.c_str() + at + sKey.size() + 3, nullptr);
}

Totals g_autoplay;

void BM_AutoplayMatch(benchmark::State& state) {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() /
        ("crownkeep_match_bench_" + std::to_string(getpid()) + ".json");
    int seed = 1;
    for (auto _ : state) {
        const ChildProcess::Result r =
            ChildProcess::Run({"--headless", "--autoplay", "--seed", std::to_string(seed++),
                               "--report", report.string()});
        std::stringstream json;
        json << std::ifstream(report).rdbuf();
        const double played = ReportNumber(json.str(), "seconds");
        if (!r.Succeeded() || played <= 0) {
            state.SkipWithError("crownkeep --autoplay wrote no report (is it built next to this?)");
            break;
        }
        g_autoplay.Add(r.wallMs / 1000, r.CpuSeconds(), played,
                       ReportNumber(json.str(), "physicsSteps"),
                       ReportNumber(json.str(), "frames"));
        g_autoplay.peakMegabytes = std::max(g_autoplay.peakMegabytes, r.PeakMegabytes());
    }
    std::filesystem::remove(report);
    g_autoplay.Publish(state);
}
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

constexpr long kSettleFrames = 600;  // the title and the match's first moments

void InProcessMatches() {
    double played = 0, total = 0, player = 0;
    FrameAllocations perFrame;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        BenchMatch match(seed);
        const double t0 = TimedSystem::ThreadSeconds();
        while (!match.Over()) {
            perFrame.BeginFrame();
            match.Frame();
            if (match.frames() > kSettleFrames)
                perFrame.EndFrame();
        }
        total += TimedSystem::ThreadSeconds() - t0;
        player += match.playerSeconds();
        played += double(match.frames()) * BenchMatch::kFrame;
    }
    const double mean = perFrame.Mean(), median = perFrame.Median();
    std::printf(
        "3 headless matches in this process (%.0f s played): the game %.0f x real time on its "
        "own, %.0f x with the autoplayer (%.0f%% of the time); %.0f allocations a frame "
        "(median), %.2f on average\n",
        played, played / (total - player), played / total, 100 * player / total, median, mean);
    BenchFigures::Record("match_speed_x", played / (total - player), "x", "with_autoplayer_x",
                         played / total);
    BenchFigures::Record("allocs_per_frame_headless", median, "n", "mean_allocs_per_frame", mean);
}

int main(int argc, char** argv) {
    AllocationCounter::CountSdlToo();
    InProcessMatches();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_autoplay.Print("whole autoplay match");
    benchmark::Shutdown();
    return 0;
}
