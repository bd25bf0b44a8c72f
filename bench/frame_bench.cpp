// The cost of drawn frames at 1080 x 1920 with the software renderer, each beside its floors
// measured in the same run: the frame's list of renderer calls made straight to SDL with
// nothing in between (what a bare program drawing the same sprites pays), and a plain copy of
// a whole frame (the memory's own speed). First a minute of a match drawn at that size: heap
// allocations per frame (SDL's counted too) and the peak memory, beside a headless match's.
// Then the busiest frames of the match (the most world sprites), and that moment crowded with
// 50 and 200 extra soldiers and 20 thrown objects; the match plays on while it is measured
// (past any pause), so every frame measured is a new one.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchFigures.h"
#include "bench/BenchMatch.h"
#include "bench/FrameAllocations.h"
#include "core/MainGame.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureCache.h"

namespace {
constexpr uint64_t kSeed = 1;
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kWarmFrames = 40;  // past the first rasterising and the exact-size textures
constexpr int kBatches = 9, kPerBatch = 10;  // for the frame copy
constexpr int kMeasuredFrames = 120;
constexpr long kAllocFrames = 3600;  // a minute of play once the match runs
constexpr long kSettleFrames = 600;  // the title and the match's first moments

double Now() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The median over batches of the milliseconds one call takes.
double MedianMs(const std::function<void()>& f) {
    std::vector<double> ms;
    for (int b = 0; b < kBatches; ++b) {
        const double t0 = Now();
        for (int i = 0; i < kPerBatch; ++i)
            f();
        ms.push_back((Now() - t0) / kPerBatch);
    }
    std::nth_element(ms.begin(), ms.begin() + kBatches / 2, ms.end());
    return ms[kBatches / 2];
}

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct FrameCost {
    double engineMs = 0, bareMs = 0;
    size_t calls = 0, keptCalls = 0;
};

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Plays on through a pause of the match (a level's bonus choice stops time): the crowd is
// measured moving, not frozen under a panel.
void PlayUntilLive(BenchMatch& match) {
    constexpr int kLongestPause = 1800;
    for (int i = 0; Time::scale == 0 && i < kLongestPause && !match.Over(); ++i)
        match.Frame();
}

// With --shots DIR, the last frame of each measured run is written there as PNG, to look at.
std::string g_shots;

// Real frames of the match, each drawn as the game draws it (the still start kept, the rest
// made), and the same frame's calls made again straight to SDL. The last one is the shot of
// that name (the same frames are measured with shots as without).
FrameCost Measure(BenchMatch& match, int iFrames, const char* sShot) {
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    std::vector<double> engine, bare;
    std::vector<DrawCall> bareCalls;
    FrameCost cost;
    for (int i = 0; i < iFrames; ++i) {
        PlayUntilLive(match);
        if (i == iFrames - 1 && !g_shots.empty())
            render.RequestScreenshot(g_shots + "/" + sShot + ".png");
        match.Frame();
        engine.push_back(render.lastDrawMs());
        // A bare program holds every texture it draws: the ones the frame let sleep (drawn
        // only into its kept start) are woken for it, outside the time measured.
        const std::vector<DrawCall>& calls = render.drawList().calls();
        bareCalls.assign(calls.begin(), calls.end());
        for (DrawCall& c : bareCalls)
            c.pTexture = c.pTexture ? render.textures()->Wake(c.pTexture) : nullptr;
        const double t0 = Now();
        DrawList::Make(render.renderer(), bareCalls.data(), bareCalls.size());
        bare.push_back(Now() - t0);
        cost.calls = std::max(cost.calls, calls.size());
        cost.keptCalls = std::max(cost.keptCalls, render.drawList().keptCalls());
    }
    cost.engineMs = Median(engine);
    cost.bareMs = Median(bare);
    return cost;
}

long FindBusiest() {
    BenchMatch match(kSeed);
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    long frame = 0;
    size_t most = 0;
    while (!match.Over()) {
        match.Frame();
        if (const size_t n = render.SortedRenderers().size(); n > most) {
            most = n;
            frame = match.frames();
        }
    }
    return frame;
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

void Print(const char* sWhat, const FrameCost& c, double copyMs) {
    std::printf(
        "%s: %.2f ms a frame (%zu renderer calls, the first %zu kept drawn); the same calls "
        "made bare %.2f ms (ratio %.2f); a plain frame copy %.3f ms\n",
        sWhat, c.engineMs, c.calls, c.keptCalls, c.bareMs, c.engineMs / c.bareMs, copyMs);
}
}  // namespace

int main(int argc, char** argv) {
    AllocationCounter::CountSdlToo();
    if (argc == 3 && std::string(argv[1]) == "--shots")
        g_shots = argv[2];
    const long busiest = FindBusiest();
    const double headlessPeakMb = PeakMegabytes();

    double copyMs = 0;
    {
        // The bench's own frames are gone before the drawn match: its peak is the game's.
        std::vector<uint32_t> from(size_t(kWidth) * kHeight, 0x00ff8040u), to(from.size());
        copyMs = MedianMs([&] {
            std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
            from[to[7] & 1023] ^= 1;  // so the copy is not left out
        });
    }

    // A minute of a match drawn at the size: what each frame allocates.
    FrameAllocations perFrame;
    {
        Screen::width = kWidth;
        Screen::height = kHeight;
        BenchMatch match(kSeed);
        match.engine().GetSystem<RenderSystem>()->EnableOffscreen();
        while (!match.Over() && match.frames() < kSettleFrames + kAllocFrames) {
            perFrame.BeginFrame();
            match.Frame();
            if (match.frames() > kSettleFrames)
                perFrame.EndFrame();
        }
    }
    const double mean = perFrame.Mean(), median = perFrame.Median();
    std::printf("a drawn match, %zu frames: %.0f allocations a frame (median), %.2f on average\n",
                perFrame.frames(), median, mean);
    const double drawnPeakMb = PeakMegabytes();

    FrameCost busy, crowd50, crowd200;
    {
        // Drawing starts a little before the busiest frame, and the frames measured run
        // across it.
        BenchMatch match(kSeed);
        while (match.frames() < busiest - kWarmFrames - kMeasuredFrames / 2)
            match.Frame();
        Screen::width = kWidth;
        Screen::height = kHeight;
        RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
        render.EnableOffscreen();
        match.Frame();
        std::printf("busiest frame of the match (frame %ld), first drawing %.1f ms\n", busiest,
                    render.lastDrawMs());
        for (int i = 0; i < kWarmFrames; ++i)
            match.Frame();
        busy = Measure(match, kMeasuredFrames, "busy");
        Crowd(50, 20);
        for (int i = 0; i < kWarmFrames; ++i)
            match.Frame();
        crowd50 = Measure(match, kMeasuredFrames / 2, "crowd50");
        Crowd(150, 0);
        for (int i = 0; i < kWarmFrames; ++i)
            match.Frame();
        crowd200 = Measure(match, kMeasuredFrames / 2, "crowd200");
    }
    Print("busy frame", busy, copyMs);
    Print("crowded, 50 soldiers and 20 thrown", crowd50, copyMs);
    Print("crowded, 200 soldiers and 20 thrown", crowd200, copyMs);

    BenchFigures::Record("busy_frame_ms", busy.engineMs, "ms", "bare_sdl_same_calls_ms",
                         busy.bareMs);
    BenchFigures::Record("crowded_frame_200_ms", crowd200.engineMs, "ms", "bare_sdl_same_calls_ms",
                         crowd200.bareMs);
    BenchFigures::Record("allocs_per_frame_drawn", median, "n", "mean_allocs_per_frame", mean);
    BenchFigures::Record("peak_rss_drawn_mb", drawnPeakMb, "MB", "headless_match_peak_mb",
                         headlessPeakMb);
    return 0;
}
