// The cost of one drawn frame of a busy match at 1080 x 1920 with the software renderer. A
// first run of the match finds the frame with the most world sprites to draw; the measured
// run plays the same seed to that frame and then draws it again and again into an offscreen
// target of that size. The first drawing (every sprite rasterised for the size) is shown
// apart from the steady cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/BenchMatch.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"

namespace {
constexpr uint64_t kSeed = 1;
constexpr int kWidth = 1080, kHeight = 1920;

struct Busiest {
    long frame = 0;
    size_t sprites = 0;
};

Busiest FindBusiest() {
    BenchMatch match(kSeed);
    Busiest b;
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    while (!match.Over()) {
        match.Frame();
        if (const size_t n = render.SortedRenderers().size(); n > b.sprites)
            b = {match.frames(), n};
    }
    return b;
}

Busiest g_busiest;
double g_firstMs = 0, g_steadyMs = 0;

void BM_DrawBusyFrame(benchmark::State& state) {
    g_busiest = FindBusiest();
    BenchMatch match(kSeed);
    while (match.frames() < g_busiest.frame)
        match.Frame();
    Screen::width = kWidth;
    Screen::height = kHeight;
    RenderSystem& render = *match.engine().GetSystem<RenderSystem>();
    render.EnableOffscreen();
    const auto t0 = std::chrono::steady_clock::now();
    render.OnRender();
    g_firstMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const auto t1 = std::chrono::steady_clock::now();
    for (auto _ : state)
        render.OnRender();
    g_steadyMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count() /
        static_cast<double>(state.iterations());
    state.counters["sprites"] = static_cast<double>(g_busiest.sprites);
    state.counters["first_ms"] = g_firstMs;
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_steadyMs > 0)
        std::printf(
            "one drawn frame of a busy match (frame %ld, %zu world sprites) at %d x %d, "
            "software renderer: %.2f ms steady (%.0f frames/s), %.1f ms for the first "
            "drawing\n",
            g_busiest.frame, g_busiest.sprites, kWidth, kHeight, g_steadyMs, 1000.0 / g_steadyMs,
            g_firstMs);
    benchmark::Shutdown();
    return 0;
}
