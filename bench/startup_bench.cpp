// Time from process start to the first frame that shows the title, in a real window (the
// display the benchmark runs in) at 1080 x 1920 and 1170 x 2532: the built crownkeep is asked
// for a screenshot of the frame after its first (`--screenshot FILE --seconds 0.001`): the
// first frame is the scene's opaque cover, the second the title with the cover lifting. The
// frame counts as drawn when its pixels are read for the screenshot: the moment the program
// logs the screenshot, read from its standard error as it comes, less the time the line says
// encoding and checking the file took (a player waits for the frame, not for a PNG). Beside
// it, bare_sdl (a plain SDL program) opening a window of the same size and presenting its
// first frame. Then the processor share of the title at 1080 x 1920, on a first start (the
// privacy panel over it) and for a returning player, beside bare_sdl presenting a window of
// the same size at the rate the title presented (counted by the SDL recorder preloaded into
// crownkeep).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "bench/ChildProcess.h"

namespace {
struct StartTimes {
    std::vector<double> firstFrame, written, exit;
};
StartTimes g_phone, g_large;

std::filesystem::path Scratch() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("crownkeep_startup_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The milliseconds a "Screenshot written: FILE (N ms to write)" line says the file took.
double WriteMs(const std::string& sLine) {
    const size_t open = sLine.rfind(" (");
    return open == std::string::npos ? 0 : std::atof(sLine.c_str() + open + 2);
}

void StartToFirstFrame(benchmark::State& state, StartTimes& times, const std::string& sSize) {
    const std::vector<std::string> args = {
        "--screenshot",  (Scratch() / "first.png").string(), "--seconds", "0.001",
        "--profile-dir", (Scratch() / "profile").string(),   "--window",  sSize};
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
}
void BM_StartToFirstFrame1080x1920(benchmark::State& state) {
    StartToFirstFrame(state, g_phone, "1080x1920");
}
void BM_StartToFirstFrame1170x2532(benchmark::State& state) {
    StartToFirstFrame(state, g_large, "1170x2532");
}
BENCHMARK(BM_StartToFirstFrame1080x1920)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();
BENCHMARK(BM_StartToFirstFrame1170x2532)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

double Median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

ChildProcess::Options BareSdl() {
    ChildProcess::Options o;
    o.program = ChildProcess::Beside("bare_sdl");
    return o;
}

// bare_sdl's start to its first present in a window of the size, over some runs.
double BareFirstPresentMs(const std::string& sSize) {
    std::vector<double> ms;
    for (int i = 0; i < 10; ++i) {
        double presented = -1;
        ChildProcess::Run(
            {"present", sSize, "60", "0"},
            [&](const std::string& s, double at) {
                if (presented < 0 && s.find("Presented") != std::string::npos)
                    presented = at;
            },
            BareSdl());
        if (presented >= 0)
            ms.push_back(presented);
    }
    return Median(ms);
}

constexpr double kShortSeconds = 1, kLongSeconds = 5;
const std::string kTitleSize = "1080x1920";

// Processor over wall time of a steady window, its start left out: a run of kShortSeconds is
// taken from one of kLongSeconds; and the presents a second between the two.
struct Share {
    double cpuPercent = -1, presentsPerSecond = -1;
};
template <class RunFor>
Share SteadyShare(const RunFor& runFor) {
    unsigned long long shortPresents = 0, longPresents = 0;
    const ChildProcess::Result shortRun = runFor(kShortSeconds, shortPresents);
    const ChildProcess::Result longRun = runFor(kLongSeconds, longPresents);
    Share share;
    if (!shortRun.Succeeded() || !longRun.Succeeded())
        return share;
    const double wall = (longRun.wallMs - shortRun.wallMs) / 1000;
    share.cpuPercent = 100 * (longRun.CpuSeconds() - shortRun.CpuSeconds()) / wall;
    share.presentsPerSecond = double(longPresents - shortPresents) / wall;
    return share;
}

// The title in a 1080 x 1920 window, each run on its own copy of the profile (none: a first
// start), with the SDL recorder preloaded to count its presents.
Share TitleShare(const std::filesystem::path& profile) {
    return SteadyShare([&](double seconds, unsigned long long& presents) {
        const std::filesystem::path run = Scratch() / "title_run";
        std::filesystem::remove_all(run);
        std::filesystem::create_directories(run);
        if (!profile.empty())
            std::filesystem::copy(profile, run / "profile",
                                  std::filesystem::copy_options::recursive);
        const std::filesystem::path counted = run / "presents";
        ChildProcess::Options o;
        o.env = {"LD_PRELOAD=" + ChildProcess::Beside("libcrownkeep_sdl_recorder.so").string(),
                 "CROWNKEEP_SDL_PRESENTS=" + counted.string()};
        const ChildProcess::Result r =
            ChildProcess::Run({"--seconds", std::to_string(seconds), "--window", kTitleSize,
                               "--profile-dir", (run / "profile").string()},
                              {}, o);
        std::ifstream(counted) >> presents;
        return r;
    });
}

Share BareWindowShare(double presentsPerSecond) {
    return SteadyShare([&](double seconds, unsigned long long& presents) {
        presents = (unsigned long long)(presentsPerSecond * seconds);
        return ChildProcess::Run(
            {"present", kTitleSize, std::to_string(presentsPerSecond), std::to_string(seconds)}, {},
            BareSdl());
    });
}

void TitleShares() {
    // A returning player's profile: an autoplayer agreed to the privacy terms and played.
    const std::filesystem::path returning = Scratch() / "returning";
    ChildProcess::Run(
        {"--headless", "--autoplay", "--seconds", "30", "--profile-dir", returning.string()});
    for (const auto& [sName, profile] :
         {std::pair{std::string("first_start"), std::filesystem::path()},
          std::pair{std::string("returning"), returning}}) {
        const Share title = TitleShare(profile);
        const Share bare = BareWindowShare(std::max(1.0, title.presentsPerSecond));
        std::printf(
            "the %s title at %s, its start left out: %.1f%% of a core at %.1f presents a "
            "second; bare_sdl presenting the same size as often: %.1f%%\n",
            sName.c_str(), kTitleSize.c_str(), title.cpuPercent, title.presentsPerSecond,
            bare.cpuPercent);
        BenchFigures::Record("title_" + sName + "_cpu_percent_" + kTitleSize, title.cpuPercent, "%",
                             "bare_sdl_same_rate_cpu_percent", bare.cpuPercent);
    }
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [times, size] :
         {std::pair{&g_phone, "1080x1920"}, std::pair{&g_large, "1170x2532"}}) {
        if (times->firstFrame.empty())
            continue;
        const double bare = BareFirstPresentMs(size);
        std::printf(
            "start to the first frame showing the title in a %s window over %zu runs: median "
            "%.0f ms, best %.0f, worst %.0f (goal under 150); to the screenshot's file written: "
            "median %.0f ms; to exit: median %.0f ms; bare_sdl's first present at that size: "
            "%.0f ms\n",
            size, times->firstFrame.size(), Median(times->firstFrame),
            *std::min_element(times->firstFrame.begin(), times->firstFrame.end()),
            *std::max_element(times->firstFrame.begin(), times->firstFrame.end()),
            Median(times->written), Median(times->exit), bare);
        BenchFigures::Record(std::string("first_frame_ms_") + size, Median(times->firstFrame), "ms",
                             "bare_sdl_first_present_ms", bare);
    }
    TitleShares();
    std::filesystem::remove_all(Scratch());
    benchmark::Shutdown();
    return 0;
}
