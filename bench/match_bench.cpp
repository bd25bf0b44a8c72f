// Whole autoplay matches, headless at full speed. In this process: simulated seconds of play
// (physics steps while a match runs, the title's and pauses' left out) per second of the
// monotonic clock, everything the process does counted; and the heap allocations of each frame
// once the match runs (every malloc of the process). Then match_speed_x: the built crownkeep
// run as `--headless --autoplay --seed N --report FILE`, the whole process from its start to
// its exit on the monotonic clock, against the simulated seconds of the same seed's match
// counted here (its report's physics steps include the title's); the peak memory from its
// resident memory sampled while it runs. The goals are 300 times real time on one core and
// less than 100 MB.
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
#include "bench/PlayedSteps.h"

namespace {
struct Totals {
    int matches = 0;
    double wallSeconds = 0, cpuSeconds = 0;
    double playedSeconds = 0;  // the match's physics steps times the step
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
            "%s (%d played, %.0f s of match each on average, %.0f s of physics steps with the "
            "title): "
            "%.0f x real time on the monotonic clock, %.0f x on the CPU (goal 300); %.0f physics "
            "steps/s, %.0f frames/s; peak memory %.1f MB (goal under 100)\n",
            sWhat, matches, playedSeconds / matches, steps * Time::stepSeconds / matches,
            playedSeconds / wallSeconds, playedSeconds / cpuSeconds, steps / wallSeconds,
            frames / wallSeconds, peakMegabytes);
    }
};

// A number field of the report's top level ("frames": 123).
double ReportNumber(const std::string& sJson, const std::string& sKey) {
    const size_t at = sJson.find("\"" + sKey + "\":");
    return at == std::string::npos ? -1
                                   : std::strtod(sJson.c_str() + at + sKey.size() + 3, nullptr);
}

Totals g_autoplay;
// The simulated seconds of each seed's match (its physics steps only), counted in this process:
// the same seed plays the same match in crownkeep.
std::vector<double> g_matchSeconds;

void BM_AutoplayMatch(benchmark::State& state) {
    const std::filesystem::path report =
        std::filesystem::temp_directory_path() /
        ("crownkeep_match_bench_" + std::to_string(getpid()) + ".json");
    size_t match = 0;
    for (auto _ : state) {
        const ChildProcess::Result r =
            ChildProcess::Run({"--headless", "--autoplay", "--seed", std::to_string(match + 1),
                               "--report", report.string()});
        std::stringstream json;
        json << std::ifstream(report).rdbuf();
        const double steps = ReportNumber(json.str(), "physicsSteps");
        const double played = match < g_matchSeconds.size() ? g_matchSeconds[match] : -1;
        ++match;
        if (!r.Succeeded() || steps <= 0 || played <= 0) {
            state.SkipWithError("crownkeep --autoplay wrote no report (is it built next to this?)");
            break;
        }
        g_autoplay.Add(r.wallMs / 1000, r.CpuSeconds(), played, steps,
                       ReportNumber(json.str(), "frames"));
        g_autoplay.peakMegabytes = std::max(g_autoplay.peakMegabytes, r.PeakMegabytes());
    }
    std::filesystem::remove(report);
    g_autoplay.Publish(state);
}
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

constexpr long kSettleFrames = 600;  // the title and the match's first moments
constexpr double kGoalX = 300;

// Three matches one after another, each from the engine's creation to its teardown, timed on
// the monotonic clock with everything in (the title, the autoplayer, the scene loads): the
// simulated seconds are the match's physics steps only. Each seed's are kept for crownkeep's.
// Seeds 1 to 3, as the whole-process runs play them.
void InProcessMatches() {
    double played = 0, wall = 0, player = 0;
    FrameAllocations perFrame;
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        const double t0 = TimedSystem::Now();
        {
            BenchMatch match(seed);
            const PlayedSteps* steps = match.engine().AddSystem(std::make_unique<PlayedSteps>());
            while (!match.Over()) {
                perFrame.BeginFrame();
                match.Frame();
                if (match.frames() > kSettleFrames)
                    perFrame.EndFrame();
            }
            player += match.playerSeconds();
            played += steps->seconds();
            g_matchSeconds.push_back(steps->seconds());
        }
        wall += TimedSystem::Now() - t0;
    }
    const double mean = perFrame.Mean(), median = perFrame.Median();
    std::printf(
        "3 headless matches in this process (%.0f s played, from physics steps): %.0f x real "
        "time on the monotonic clock, everything counted (the autoplayer %.0f%% of it; goal "
        "%.0f); %.0f allocations a frame (median, every malloc counted), %.2f on average\n",
        played, played / wall, 100 * player / wall, kGoalX, median, mean);
    BenchFigures::Record("allocs_per_frame_headless", median, "n", "mean_allocs_per_frame", mean);
}

int main(int argc, char** argv) {
    InProcessMatches();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_autoplay.Print("whole autoplay match");
    if (g_autoplay.matches > 0)
        BenchFigures::Record("match_speed_x", g_autoplay.playedSeconds / g_autoplay.wallSeconds,
                             "x", "goal_x", kGoalX);
    benchmark::Shutdown();
    return 0;
}
