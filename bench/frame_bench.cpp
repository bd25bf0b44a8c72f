// Drawn frames as a player gets them: a match played by the autoplayer in a real window (the
// display the benchmark runs in) at 1080 x 1920 and at 1170 x 2532, each frame drawn and
// presented. At each size the match's busiest frame (the most world sprites) is searched in
// the match played at that screen size (headless, which plays the same match frame for frame:
// the drawn run checks it). The whole match is then drawn in the window: every frame's time
// after its first second (the tails, and the frames over 50 ms) and the heap allocations of
// each (every malloc of the process), the frames around the busiest one measured while the
// SDL calls they make are recorded where they meet SDL (textures, pixels and all); those frames
// are drawn twice more in matches of their own, each frame's time the median of the three
// drawings, as bare_sdl's is the median of three replays. The match
// is drawn once more to its busiest frame, crowded there with 50 and 200 extra soldiers and 20
// thrown objects, and recorded the same way.
// The anchor of each is bare_sdl, a plain SDL program, making the same calls in a window of
// the same size in this same run, once the match's window is gone. Beside it all, on an X
// display of its own, a 3-minute windowed match of the built crownkeep with its default
// renderer choice gives the peak memory.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchFigures.h"
#include "bench/BenchMatch.h"
#include "bench/ChildProcess.h"
#include "bench/FrameAllocations.h"
#include "bench/PlayedSteps.h"
#include "bench/PrivateDisplay.h"
#include "bench/SdlRecorder.h"
#include "core/MainGame.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSystem.h"

namespace {
constexpr uint64_t kSeed = 1;
constexpr int kAround = 60;  // frames measured each side of the busiest
// The frames around the busiest are drawn this many times, each frame's time the median, as
// bare_sdl's replay of them is: one drawing alone on a shared machine has the tails of
// whatever else ran at that moment.
constexpr int kDrawings = 3;
constexpr int kCrowdFrames = 60, kCrowdWarm = 40;
constexpr long kFirstSecond = 60;  // a match's first frames: its start is not play
constexpr double kSpikeMs = 50, kBudgetMs = 1000.0 / 60;
constexpr int kMemorySeconds = 180;
// Half an hour of play: a match that has not ended by then never will (the title not left).
constexpr long kLongestMatch = 60L * 60 * 30;

struct Size {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
constexpr Size kSizes[] = {{1080, 1920}, {1170, 2532}};

double Now() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Tails {
    double median = 0, p90 = 0, p99 = 0, max = 0;
};
// Nearest-rank percentiles.
Tails TailsOf(std::vector<double> v) {
    Tails t;
    if (v.empty())
        return t;
    std::sort(v.begin(), v.end());
    auto at = [&](double p) {
        const size_t rank = size_t(std::ceil(p * double(v.size())));
        return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
    };
    t = {at(0.5), at(0.9), at(0.99), v.back()};
    return t;
}

std::filesystem::path Scratch() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("crownkeep_frame_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// With --shots DIR, a frame after each measured run is written there as PNG, and bare_sdl's
// last frame of the same run as BMP, to look at.
std::string g_shots;

// Whole frames of a drawn match, timed once its first second is past (the recorder's own work
// taken out), with the heap allocations of each.
struct MatchFrames {
    std::vector<double> ms;
    FrameAllocations allocations;
    long started = -1;

    // Plays a frame; answers the recorder's milliseconds in it.
    double Frame(BenchMatch& match) {
        const bool bPlaying = PlayedSteps::Playing();
        if (bPlaying && started < 0)
            started = match.frames();
        const bool bCounted = bPlaying && match.frames() - started >= kFirstSecond;
        if (bCounted)
            allocations.BeginFrame();
        const double t0 = Now();
        match.Frame();
        const double total = Now() - t0, overhead = SdlRecorder::TakeOverheadMs();
        if (bCounted) {
            allocations.EndFrame();
            ms.push_back(total - overhead);
        }
        return overhead;
    }
};

// Frames drawn in the match's window with their SDL calls recorded: each frame's drawing time
// (present included, the recorder's own work taken out); then the same calls' time in
// bare_sdl, replayed once the match's window is gone (a second window would take its focus,
// and the game pauses without it).
struct Recorded {
    std::string sName;
    std::filesystem::path file;
    std::vector<double> engine, bare;  // every frame presented while recording
    // The heap allocations of each: the whole game frame's, and those of its calls replayed.
    std::vector<unsigned long long> engineAllocations, bareAllocations;
    std::vector<bool> measured;  // which of them count (not under a pause, if asked)
    long mark = -1;              // a frame of its own shown beside the replay's, if any
    bool bOk = false;
};

// With bLiveOnly, frames under a pause of the match (a level's bonus choice stops time) are
// drawn and replayed but not measured, and the run plays on past them: the crowd is measured
// moving, not frozen under a panel.
// Whole frames are timed into whole, if given.
Recorded Record(BenchMatch& match, const Size& size, int iFrames, const std::string& sName,
                bool bLiveOnly, const std::function<void()>& beforeEach = {},
                MatchFrames* whole = nullptr) {
    constexpr int kLongestPause = 1800;
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    Recorded rec;
    rec.sName = sName;
    rec.file = Scratch() / (sName + ".calls");
    if (!SdlRecorder::Begin(rec.file.string(), size.w, size.h)) {
        std::printf("%s: the SDL calls cannot be recorded\n", sName.c_str());
        return rec;
    }
    SdlRecorder::TakeOverheadMs();
    for (int n = 0, i = 0; n < iFrames && i < iFrames + kLongestPause && !match.Over(); ++i) {
        const bool bMeasured = !bLiveOnly || Time::scale != 0;
        if (beforeEach)
            beforeEach();
        const unsigned long long presents = SdlRecorder::presents();
        const unsigned long long allocated = AllocationCounter::Count();
        double overhead = 0;
        if (whole) {
            overhead = whole->Frame(match);
        } else {
            match.Frame();
            overhead = SdlRecorder::TakeOverheadMs();
        }
        if (SdlRecorder::presents() != presents) {
            rec.engine.push_back(std::max(0.0, render.lastDrawMs() - overhead));
            rec.engineAllocations.push_back(AllocationCounter::Count() - allocated);
            rec.measured.push_back(bMeasured);
        }
        n += bMeasured;
    }
    std::string error;
    rec.bOk = SdlRecorder::End(error);
    if (!rec.bOk)
        std::printf("%s: the recording failed: %s\n", sName.c_str(), error.c_str());
    if (!g_shots.empty()) {
        render.RequestScreenshot(g_shots + "/" + sName + ".png");
        match.Frame();
    }
    return rec;
}

void Replay(Recorded& rec) {
    if (!rec.bOk)
        return;
    const std::filesystem::path result = Scratch() / (rec.sName + ".ms");
    ChildProcess::Options bare;
    bare.program = ChildProcess::Beside("bare_sdl");
    std::vector<std::string> args = {"replay", rec.file.string(), result.string(), "3"};
    if (!g_shots.empty())
        args.push_back(g_shots + "/" + rec.sName + "_bare_sdl.bmp");
    const ChildProcess::Result r = ChildProcess::Run(args, {}, bare);
    std::ifstream in(result);
    double ms = 0;
    for (unsigned long long allocations = 0; in >> ms >> allocations;) {
        rec.bare.push_back(ms);
        rec.bareAllocations.push_back(allocations);
    }
    std::filesystem::remove(rec.file);
    std::filesystem::remove(result);
    rec.bOk = r.Succeeded() && rec.bare.size() == rec.engine.size() && !rec.engine.empty();
    if (!rec.bOk)
        std::printf("%s: bare_sdl replayed %zu of %zu frames\n", rec.sName.c_str(), rec.bare.size(),
                    rec.engine.size());
}

// The figures of a recorded run: its tails beside bare_sdl's, and its marked frame's beside
// the same frame replayed.
void Report(const Recorded& rec) {
    if (!rec.bOk)
        return;
    const std::string& sName = rec.sName;
    std::vector<double> engine, bare, engineAllocations, bareAllocations;
    for (size_t i = 0; i < rec.engine.size(); ++i)
        if (rec.measured[i]) {
            engine.push_back(rec.engine[i]);
            bare.push_back(rec.bare[i]);
            engineAllocations.push_back(double(rec.engineAllocations[i]));
            bareAllocations.push_back(double(rec.bareAllocations[i]));
        }
    const Tails e = TailsOf(engine), b = TailsOf(bare);
    const double ea = TailsOf(engineAllocations).median, ba = TailsOf(bareAllocations).median;
    std::printf(
        "%s, %zu frames drawn and presented: median %.2f ms, p90 %.2f, p99 %.2f, max %.2f; "
        "bare_sdl making the same calls: median %.2f, p90 %.2f, p99 %.2f, max %.2f\n",
        sName.c_str(), engine.size(), e.median, e.p90, e.p99, e.max, b.median, b.p90, b.p99, b.max);
    std::printf(
        "%s: heap allocations a frame, median: %.0f in the whole game frame, %.0f by its SDL "
        "calls replayed\n",
        sName.c_str(), ea, ba);
    BenchFigures::Record(sName + "_allocs_p50", ea, "n", "bare_sdl_replay_allocs_p50", ba);
    BenchFigures::Record(sName + "_p50_ms", e.median, "ms", "bare_sdl_replay_p50_ms", b.median);
    BenchFigures::Record(sName + "_p90_ms", e.p90, "ms", "bare_sdl_replay_p90_ms", b.p90);
    BenchFigures::Record(sName + "_p99_ms", e.p99, "ms", "bare_sdl_replay_p99_ms", b.p99);
    BenchFigures::Record(sName + "_max_ms", e.max, "ms", "bare_sdl_replay_max_ms", b.max);
    if (rec.mark >= 0 && size_t(rec.mark) < rec.engine.size())
        BenchFigures::Record(sName + "_busiest_ms", rec.engine[size_t(rec.mark)], "ms",
                             "bare_sdl_replay_same_frame_ms", rec.bare[size_t(rec.mark)]);
}

void Crowd(int iSoldiers, int iThrown) {
    const Template* soldier = SoldierManager::Instance()->prefabSoldier[0];
    const auto& balls = MainGame::Instance()->prefabBall;
    const Template* ball = balls.size() > 1 ? balls[1] : nullptr;
    // Numbers of its own: the game's random numbers stay untouched.
    std::mt19937 rng(7);
    auto in = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int i = 0; i < iSoldiers; ++i)
        Spawn(soldier, {in(-2.2f, 2.2f), in(-4.5f, 3.5f), 0});
    for (int i = 0; ball && i < iThrown; ++i)
        Spawn(ball, {in(-2.5f, 2.5f), in(-3.f, 4.f), 0});
}

// The busiest frame of the match at the screen size the window gives (the most world sprites
// while the match runs), searched headless: the same match as the drawn one, frame for frame,
// which the drawn run checks at that frame.
struct Busiest {
    long frame = -1;
    size_t sprites = 0;
};
Busiest FindBusiest(const Size& size) {
    { BenchMatch probe(kSeed, size.w, size.h); }  // sets the screen to the window's game area
    const int w = Screen::width, h = Screen::height;
    Busiest busiest;
    BenchMatch match(kSeed);
    Screen::width = w;
    Screen::height = h;
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    while (!match.Over()) {
        if (match.frames() >= kLongestMatch) {
            std::printf("%dx%d: the match did not end in %ld frames\n", w, h, kLongestMatch);
            return {};
        }
        match.Frame();
        if (!PlayedSteps::Playing())
            continue;
        if (const size_t n = render.SortedRenderers().size(); n > busiest.sprites)
            busiest = {match.frames(), n};
    }
    return busiest;
}

// The whole match drawn in the window, every frame timed once its first second is past; the
// frames around its busiest recorded on the way, their calls not yet replayed.
Recorded PlayWhole(const Size& size, const Busiest& busiest) {
    const std::string name = size.Name();
    BenchMatch match(kSeed, size.w, size.h);
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    MatchFrames whole;
    while (match.frames() < busiest.frame - kAround && !match.Over())
        whole.Frame(match);
    const long first = match.frames() + 1;
    size_t sprites = 0;
    Recorded busy = Record(
        match, size, 2 * kAround, "busy_frames_" + name, false,
        [&] {
            if (match.frames() == busiest.frame)
                sprites = render.SortedRenderers().size();
        },
        &whole);
    busy.mark = busiest.frame - first;
    if (sprites != busiest.sprites)
        std::printf(
            "the drawn match parted from the searched one: %zu world sprites at frame "
            "%ld, not %zu\n",
            sprites, busiest.frame, busiest.sprites);
    while (!match.Over())
        whole.Frame(match);

    const Tails t = TailsOf(whole.ms);
    const long spikes = long(
        std::count_if(whole.ms.begin(), whole.ms.end(), [](double ms) { return ms > kSpikeMs; }));
    std::printf(
        "the whole match at %s, %zu frames after its first second (the busiest %ld, %zu world "
        "sprites): median %.2f ms, p90 %.2f, p99 %.2f, max %.2f; %ld over %.0f ms; allocations "
        "a frame: median %.0f, mean %.2f\n",
        name.c_str(), whole.ms.size(), busiest.frame, busiest.sprites, t.median, t.p90, t.p99,
        t.max, spikes, kSpikeMs, whole.allocations.Median(), whole.allocations.Mean());
    BenchFigures::Record("match_frame_p50_ms_" + name, t.median, "ms", "budget_60hz_ms", kBudgetMs);
    BenchFigures::Record("match_frame_p90_ms_" + name, t.p90, "ms", "budget_60hz_ms", kBudgetMs);
    BenchFigures::Record("match_frame_p99_ms_" + name, t.p99, "ms", "budget_60hz_ms", kBudgetMs);
    BenchFigures::Record("match_frame_max_ms_" + name, t.max, "ms", "spike_limit_ms", kSpikeMs);
    BenchFigures::Record("frames_over_50ms_" + name, double(spikes), "n", "frames_measured",
                         double(whole.ms.size()));
    BenchFigures::Record("allocs_per_frame_drawn_" + name, whole.allocations.Median(), "n",
                         "mean_allocs_per_frame", whole.allocations.Mean());
    return busy;
}

// The frames around the busiest drawn again in a match of their own, nothing recorded: the
// drawing time of each frame presented (the recorder's following of textures taken out).
std::vector<double> DrawBusyAgain(const Size& size, const Busiest& busiest) {
    BenchMatch match(kSeed, size.w, size.h);
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    while (match.frames() < busiest.frame - kAround && !match.Over())
        match.Frame();
    SdlRecorder::TakeOverheadMs();
    std::vector<double> ms;
    for (int i = 0; i < 2 * kAround && !match.Over(); ++i) {
        const unsigned long long presents = SdlRecorder::presents();
        match.Frame();
        const double overhead = SdlRecorder::TakeOverheadMs();
        if (SdlRecorder::presents() != presents)
            ms.push_back(std::max(0.0, render.lastDrawMs() - overhead));
    }
    return ms;
}

// Each recorded frame's time becomes the median of its drawings (the recorded one and those
// drawn again), when every drawing presented as many frames.
void MedianOfDrawings(Recorded& rec, const std::vector<std::vector<double>>& again) {
    for (const std::vector<double>& ms : again)
        if (ms.size() != rec.engine.size()) {
            std::printf("%s: a drawing again presented %zu frames, not %zu: one drawing counts\n",
                        rec.sName.c_str(), ms.size(), rec.engine.size());
            return;
        }
    for (size_t i = 0; i < rec.engine.size(); ++i) {
        std::vector<double> v = {rec.engine[i]};
        for (const std::vector<double>& ms : again)
            v.push_back(ms[i]);
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        rec.engine[i] = v[v.size() / 2];
    }
}

// The same match drawn again to its busiest frame, that moment crowded and recorded.
std::vector<Recorded> PlayCrowds(const Size& size, const Busiest& busiest) {
    std::vector<Recorded> recorded;
    BenchMatch match(kSeed, size.w, size.h);
    while (match.frames() < busiest.frame && !match.Over())
        match.Frame();
    for (const auto& [iSoldiers, iThrown, sName] :
         {std::tuple{50, 20, "crowd50_frames_"}, std::tuple{150, 0, "crowd200_frames_"}}) {
        if (match.Over())
            break;
        Crowd(iSoldiers, iThrown);
        for (int i = 0; i < kCrowdWarm; ++i)
            match.Frame();
        recorded.push_back(Record(match, size, kCrowdFrames, sName + size.Name(), true));
    }
    return recorded;
}

void MeasureSize(const Size& size) {
    const Busiest busiest = FindBusiest(size);
    if (busiest.frame < 0) {
        std::printf("%s: no match was played\n", size.Name().c_str());
        return;
    }
    std::vector<Recorded> recorded = {PlayWhole(size, busiest)};
    std::vector<std::vector<double>> again;
    for (int i = 1; i < kDrawings; ++i)
        again.push_back(DrawBusyAgain(size, busiest));
    MedianOfDrawings(recorded[0], again);
    for (Recorded& crowd : PlayCrowds(size, busiest))
        recorded.push_back(std::move(crowd));
    for (Recorded& rec : recorded) {
        Replay(rec);
        Report(rec);
    }
}

// The built crownkeep's peak memory over 3 minutes of autoplay in a window with its default
// renderer choice; beside it, a bare SDL window of the same size presenting as long.
struct Memory {
    double gameMb = -1, bareMb = -1;
};
Memory PeakMemory() {
    Memory m;
    const std::filesystem::path profile = Scratch() / "memory_profile";
    const PrivateDisplay display(1200, 2000);
    ChildProcess::Options own;
    own.env = {"DISPLAY=" + display.name()};
    const ChildProcess::Result game =
        ChildProcess::Run({"--autoplay", "--window", "1080x1920", "--seconds",
                           std::to_string(kMemorySeconds), "--profile-dir", profile.string()},
                          {}, own);
    if (game.Succeeded())
        m.gameMb = game.PeakMegabytes();
    ChildProcess::Options bare = own;
    bare.program = ChildProcess::Beside("bare_sdl");
    const ChildProcess::Result window =
        ChildProcess::Run({"present", "1080x1920", "60", "3"}, {}, bare);
    if (window.Succeeded())
        m.bareMb = window.PeakMegabytes();
    return m;
}
}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 3 && std::string(argv[1]) == "--shots")
        g_shots = argv[2];
    SdlRecorder::FollowTextures();
    // Memory, not time: it plays beside the timed matches.
    Memory memory;
    std::thread memoryMatch([&] { memory = PeakMemory(); });
    for (const Size& size : kSizes)
        MeasureSize(size);
    memoryMatch.join();
    std::printf(
        "peak memory of a %d s windowed match with the default renderer: %.1f MB; a bare "
        "SDL window of the same size: %.1f MB\n",
        kMemorySeconds, memory.gameMb, memory.bareMb);
    BenchFigures::Record("peak_rss_window_mb", memory.gameMb, "MB", "bare_sdl_window_mb",
                         memory.bareMb);
    std::filesystem::remove_all(Scratch());
    return 0;
}
