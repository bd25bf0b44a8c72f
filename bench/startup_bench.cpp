// Time from process start to the first drawn frame: the built crownkeep is launched in a
// window of SDL's offscreen driver, asked for a screenshot of its first frame and no more
// (`--screenshot FILE --seconds 0`). The frame counts as drawn when the program logs the
// screenshot, read from its standard error as it comes; the time to its exit is shown too.
// The goal is under 400 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace {
std::vector<double> g_firstFrame, g_exit;

void BM_StartToFirstFrame(benchmark::State& state) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("crownkeep_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    const std::vector<std::string> args = {"--screenshot",  (scratch / "first.png").string(),
                                           "--seconds",     "0",
                                           "--profile-dir", (scratch / "profile").string()};
    // Once to fill the disk cache and create the profile, as on a player's second start.
    ChildProcess::Run(args);
    for (auto _ : state) {
        double firstFrameMs = -1;
        const ChildProcess::Result r =
            ChildProcess::Run(args, [&](const std::string& s, double ms) {
                if (firstFrameMs < 0 && s.find("Screenshot written") != std::string::npos)
                    firstFrameMs = ms;
            });
        if (firstFrameMs < 0 || !r.Succeeded()) {
            state.SkipWithError("crownkeep drew no first frame (is it built next to this?)");
            break;
        }
        state.SetIterationTime(firstFrameMs / 1000.0);
        g_firstFrame.push_back(firstFrameMs);
        g_exit.push_back(r.wallMs);
    }
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_firstFrame.empty())
        std::printf(
            "start to first drawn frame over %zu runs: median %.0f ms, best %.0f, worst %.0f "
            "(goal under 400); to exit: median %.0f ms\n",
            g_firstFrame.size(), Median(g_firstFrame),
            *std::min_element(g_firstFrame.begin(), g_firstFrame.end()),
            *std::max_element(g_firstFrame.begin(), g_firstFrame.end()), Median(g_exit));
    benchmark::Shutdown();
    return 0;
}
