// Cost of mixing one device buffer (256 frames at 44.1 kHz, 5.8 ms of sound) with the music
// and eight effects playing, through the game's mixer (gain ramps, look-ahead limiter, 16-bit
// output) against a plain sum of the same voices into the same output. Prints both, their
// ratio, and the share of the buffer's own duration the mixer takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchFigures.h"
#include "platform/audio/Mixer.h"

namespace {
constexpr int kRate = 44100;
constexpr size_t kFrames = 256;
constexpr int kEffects = 8;
constexpr int kBuffers = 2000;  // per timed run: about 12 s of sound

// Loud, busy material so the limiter works as it does in a crowded match.
std::vector<int16_t> Tone(double fHz, double fLevel, size_t iFrames) {
    std::vector<int16_t> s(iFrames);
    for (size_t i = 0; i < iFrames; ++i)
        s[i] = static_cast<int16_t>(fLevel * 32767 * std::sin(fHz * 6.2831853 * i / kRate));
    return s;
}

struct Material {
    std::vector<int16_t> music = Tone(220, 0.3, kRate * 10);
    std::vector<std::vector<int16_t>> effects;
    Material() {
        for (int e = 0; e < kEffects; ++e)
            effects.push_back(Tone(300 + 170 * e, 0.7, kRate / 4));
    }
};

double g_mixerUs = 0, g_plainUs = 0;

void BM_MixerBuffer(benchmark::State& state) {
    Material m;
    std::vector<int16_t> out(2 * kFrames);
    for (auto _ : state) {
        Mixer mixer(kRate);
        mixer.Start(0, m.music, 1.f, true);
        const auto t0 = std::chrono::steady_clock::now();
        for (int b = 0; b < kBuffers; ++b) {
            const int e = b % kEffects;
            if (!mixer.Playing(4 + e))
                mixer.Start(4 + e, m.effects[static_cast<size_t>(e)], 1.f, false);
            mixer.Render(out.data(), kFrames);
        }
        benchmark::DoNotOptimize(out.data());
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        state.SetIterationTime(us / 1e6);
        g_mixerUs = us / kBuffers;
    }
}
BENCHMARK(BM_MixerBuffer)->Iterations(20)->UseManualTime();

// The anchor: the same voices, positions and output, summed with nothing else done.
void BM_PlainSum(benchmark::State& state) {
    Material m;
    std::vector<int16_t> out(2 * kFrames);
    std::vector<float> mix(kFrames);
    for (auto _ : state) {
        size_t iMusic = 0;
        std::vector<size_t> at(kEffects, 0);
        const auto t0 = std::chrono::steady_clock::now();
        for (int b = 0; b < kBuffers; ++b) {
            std::fill(mix.begin(), mix.end(), 0.f);
            for (size_t i = 0; i < kFrames; ++i) {
                mix[i] += m.music[iMusic] / 32768.f;
                if (++iMusic == m.music.size())
                    iMusic = 0;
            }
            for (int e = 0; e < kEffects; ++e) {
                const std::vector<int16_t>& s = m.effects[static_cast<size_t>(e)];
                size_t& p = at[static_cast<size_t>(e)];
                for (size_t i = 0; i < kFrames; ++i) {
                    mix[i] += s[p] / 32768.f;
                    if (++p == s.size())
                        p = 0;
                }
            }
            for (size_t i = 0; i < kFrames; ++i) {
                const auto v =
                    static_cast<int16_t>(std::clamp(mix[i] * 32767.f, -32768.f, 32767.f));
                out[2 * i] = out[2 * i + 1] = v;
            }
        }
        benchmark::DoNotOptimize(out.data());
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count();
        state.SetIterationTime(us / 1e6);
        g_plainUs = us / kBuffers;
    }
}
BENCHMARK(BM_PlainSum)->Iterations(20)->UseManualTime();
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_mixerUs > 0 && g_plainUs > 0) {
        BenchFigures::Record("audio mix buffer", g_mixerUs, "us", "plain sum of the same voices",
                             g_plainUs);
        const double bufferUs = 1e6 * kFrames / kRate;
        std::printf("the mixer takes %.2f %% of the buffer's %.0f us\n", 100 * g_mixerUs / bufferUs,
                    bufferUs);
    }
    benchmark::Shutdown();
    return 0;
}
