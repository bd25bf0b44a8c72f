// Time from process start to the first frame that shows the title: the built crownkeep is
// launched in a window of SDL's offscreen driver and asked for a screenshot of the frame after
// its first (`--screenshot FILE --seconds 0.001`): the first frame is the scene's opaque
// cover, the second the title with the cover lifting. The frame counts as drawn when its
// pixels are read for the screenshot: the moment the program logs the screenshot, read from
// its standard error as it comes, less the time the line says encoding and checking the file
// took (a player waits for the frame, not for a PNG). The times to that line and to the
// program's exit are shown too. The figure is the default window's; the same start in a
// phone-sized window (1080 x 1920, rasterising every drawing at that size) is shown beside it.
// Beside it, the floor of any start: the same program asked for its usage line only. Then the
// processor time a window showing the title costs, beside a bare program keeping a window
// of the same size presented 60 times a second.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/ChildProcess.h"
#include "bench/TimedSystem.h"

namespace {
struct StartTimes {
    std::vector<double> firstFrame, written, exit;
};
StartTimes g_default, g_phone;

// The milliseconds a "Screenshot written: FILE (N ms to write)" line says the file took.
double WriteMs(const std::string& sLine) {
    const size_t open = sLine.rfind(" (");
    return open == std::string::npos ? 0 : std::atof(sLine.c_str() + open + 2);
}

void StartToFirstFrame(benchmark::State& state, StartTimes& times,
                       const std::vector<std::string>& window) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("crownkeep_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::vector<std::string> args = {"--screenshot",  (scratch / "first.png").string(),
                                     "--seconds",     "0.001",
                                     "--profile-dir", (scratch / "profile").string()};
    args.insert(args.end(), window.begin(), window.end());
    // Once to fill the disk cache and create the profile, as on a player's second start.
    ChildProcess::Run(args);
    for (auto _ : state) {
        double firstFrameMs = -1, writtenMs = -1;
        const ChildProcess::Result r =
            ChildProcess::Run(args, [&](const std::string& s, double ms) {
                if (writtenMs < 0 && s.find("Screenshot written") != std::string::npos) {
                    writtenMs = ms;
                    firstFrameMs = ms - WriteMs(s);
                }
            });
        if (firstFrameMs < 0 || !r.Succeeded()) {
            state.SkipWithError("crownkeep drew no first frame (is it built next to this?)");
            break;
        }
        state.SetIterationTime(firstFrameMs / 1000.0);
        times.firstFrame.push_back(firstFrameMs);
        times.written.push_back(writtenMs);
        times.exit.push_back(r.wallMs);
    }
    std::filesystem::remove_all(scratch);
}
void BM_StartToFirstFrame(benchmark::State& state) {
    StartToFirstFrame(state, g_default, {});
}
void BM_StartToFirstFramePhoneSized(benchmark::State& state) {
    StartToFirstFrame(state, g_phone, {"--window", "1080x1920"});
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();
BENCHMARK(BM_StartToFirstFramePhoneSized)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

constexpr double kIdleSeconds = 4;

// The title in a window of SDL's offscreen driver: processor over wall time while it shows,
// the start left out (first_frame_ms measures that): a run of one second is taken from a run
// of kIdleSeconds more. wholeRunPercent keeps the longer run's figure with its start in.
struct TitleCpu {
    double steadyPercent = -1, wholeRunPercent = -1;
};
TitleCpu TitleCpuPercent() {
    auto run = [](double seconds) {
        return ChildProcess::Run({"--seconds", std::to_string(seconds), "--profile-dir",
                                  (std::filesystem::temp_directory_path() /
                                   ("crownkeep_idle_" + std::to_string(getpid())))
                                      .string()});
    };
    const ChildProcess::Result shortRun = run(1), longRun = run(1 + kIdleSeconds);
    TitleCpu t;
    if (!shortRun.Succeeded() || !longRun.Succeeded())
        return t;
    t.steadyPercent = 100 * (longRun.CpuSeconds() - shortRun.CpuSeconds()) /
                      ((longRun.wallMs - shortRun.wallMs) / 1000);
    t.wholeRunPercent = 100 * longRun.CpuSeconds() / (longRun.wallMs / 1000);
    return t;
}

// A bare window of the default size cleared and presented 60 times a second.
double BareWindowCpuPercent() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return -1;
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 450, 800, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    const double cpu0 = TimedSystem::ThreadSeconds();
    const Uint64 t0 = SDL_GetTicks64();
    for (int frame = 0; r && frame < int(kIdleSeconds * 60); ++frame) {
        SDL_SetRenderDrawColor(r, 40, 120, 200, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        const Uint64 due = t0 + Uint64((frame + 1) * 1000 / 60);
        if (const Uint64 now = SDL_GetTicks64(); now < due)
            SDL_Delay(Uint32(due - now));
    }
    const double cpu = TimedSystem::ThreadSeconds() - cpu0;
    const double wall = double(SDL_GetTicks64() - t0) / 1000;
    if (r)
        SDL_DestroyRenderer(r);
    if (w)
        SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return r ? 100 * cpu / wall : -1;
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [times, window] :
         {std::pair{&g_default, "the default window"}, std::pair{&g_phone, "a 1080 x 1920 window"}})
        if (!times->firstFrame.empty())
            std::printf(
                "start to the first frame showing the title in %s over %zu runs: median "
                "%.0f ms, best %.0f, worst %.0f (goal under 100); to the screenshot's "
                "file written: median %.0f ms; to exit: median %.0f ms\n",
                window, times->firstFrame.size(), Median(times->firstFrame),
                *std::min_element(times->firstFrame.begin(), times->firstFrame.end()),
                *std::max_element(times->firstFrame.begin(), times->firstFrame.end()),
                Median(times->written), Median(times->exit));
    std::vector<double> floor;
    for (int i = 0; i < 5; ++i)
        floor.push_back(ChildProcess::Run({"--help"}).wallMs);
    if (!g_default.firstFrame.empty())
        BenchFigures::Record("first_frame_ms", Median(g_default.firstFrame), "ms",
                             "usage_line_only_ms", Median(floor));
    const TitleCpu title = TitleCpuPercent();
    std::printf(
        "processor while the title shows, its start left out: %.1f%%; with its start, "
        "over %.0f s: %.1f%%\n",
        title.steadyPercent, 1 + kIdleSeconds, title.wholeRunPercent);
    BenchFigures::Record("idle_title_cpu_percent", title.steadyPercent, "%",
                         "bare_window_60hz_cpu_percent", BareWindowCpuPercent());
    benchmark::Shutdown();
    return 0;
}
