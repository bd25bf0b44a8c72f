#include "Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "EffectChain.h"
#include "LevelPlan.h"
#include "LoudnessMeter.h"
#include "RecipeError.h"
#include "SeededRandom.h"
#include "VoiceRenderer.h"

namespace {

// The end of an effect fades over this long instead of clicking.
constexpr double kEndFade = 0.005;
// Trailing samples quieter than this against the peak (-60 dB) are trimmed from effects.
constexpr double kSilence = 1e-3;

size_t SampleAt(double fSeconds, int iRate) {
    return static_cast<size_t>(std::lround(fSeconds * iRate));
}

double Peak(const std::vector<double>& samples) {
    double fPeak = 0.0;
    for (double s : samples) {
        fPeak = std::max(fPeak, std::abs(s));
    }
    return fPeak;
}

}  // namespace

std::vector<double> Synthesizer::Render(const Recipe& recipe) {
    std::vector<double> mix;
    for (const Recipe::Layer& layer : recipe.layers) {
        const uint64_t seed = SeededRandom::Mix(recipe.seed, layer.seed);
        MixIn(mix, VoiceRenderer::Render(layer.voice, 0.0, layer.length, seed, recipe.rate),
              layer.start, layer.voice.gain, recipe.rate);
    }
    const double fBeat = recipe.tempo > 0.0 ? 60.0 / recipe.tempo : 0.0;
    for (size_t t = 0; t < recipe.tracks.size(); ++t) {
        const Recipe::Track& track = recipe.tracks[t];
        const Recipe::Voice& voice = recipe.instruments[track.instrument].voice;
        for (size_t n = 0; n < track.notes.size(); ++n) {
            const Recipe::Note& note = track.notes[n];
            const uint64_t seed = SeededRandom::Mix(SeededRandom::Mix(recipe.seed, t + 1), n);
            MixIn(mix,
                  VoiceRenderer::Render(voice, note.freq, note.beats * fBeat, seed, recipe.rate),
                  note.beat * fBeat, voice.gain * track.gain * note.gain, recipe.rate);
        }
    }
    Finish(recipe, mix);
    return mix;
}

void Synthesizer::MixIn(std::vector<double>& mix, const std::vector<double>& voice, double fStart,
                        double fGain, int iRate) {
    const size_t iStart = SampleAt(fStart, iRate);
    if (mix.size() < iStart + voice.size()) {
        mix.resize(iStart + voice.size(), 0.0);
    }
    // Plain pointers: this loop runs for every sample of every note, in debug builds too.
    double* pOut = mix.data() + iStart;
    const double* pIn = voice.data();
    for (size_t i = 0; i < voice.size(); ++i) {
        pOut[i] += pIn[i] * fGain;
    }
}

void Synthesizer::Finish(const Recipe& recipe, std::vector<double>& mix) {
    size_t iLength = mix.size();
    if (recipe.loopBeats > 0.0) {
        iLength = SampleAt(recipe.loopBeats * 60.0 / recipe.tempo, recipe.rate);
    } else if (recipe.length > 0.0) {
        iLength = SampleAt(recipe.length, recipe.rate);
    }
    const double fTail = EffectChain::TailSeconds(recipe.master);
    mix.resize(std::max(mix.size(), iLength) + SampleAt(fTail, recipe.rate), 0.0);
    EffectChain::Apply(recipe.master, mix,
                       static_cast<double>(iLength) / static_cast<double>(recipe.rate),
                       recipe.rate);

    if (recipe.loopBeats > 0.0) {
        // Whatever rings past the loop point sounds again over the start, as it will when the
        // music source wraps around.
        for (size_t i = iLength; i < mix.size(); ++i) {
            mix[i % iLength] += mix[i];
        }
        mix.resize(iLength);
    } else {
        if (recipe.length <= 0.0) {
            // Echo tails below hearing would only make the file longer.
            const double fFloor = Peak(mix) * kSilence;
            iLength = mix.size();
            while (iLength > 1 && std::abs(mix[iLength - 1]) <= fFloor) {
                --iLength;
            }
        }
        mix.resize(iLength, 0.0);
        const size_t iFade = std::min(iLength, SampleAt(kEndFade, recipe.rate));
        for (size_t i = 0; i < iFade; ++i) {
            mix[iLength - 1 - i] *= static_cast<double>(i) / static_cast<double>(iFade);
        }
    }

    if (Peak(mix) < 1e-9) {
        throw RecipeError(recipe.file, 1, "the recipe renders silence");
    }
    // Loudness, not peak, decides the level: a dense hit and a thin tick of the same kind then
    // sound alike in strength. The peak is only checked, for the mixer's headroom.
    const double fTarget = LevelPlan::RecipeTargetLufs(recipe);
    const double fScale =
        std::pow(10.0, (fTarget - LoudnessMeter::LoudestWindow(mix, recipe.rate)) / 20.0);
    for (double& s : mix) {
        s *= fScale;
    }
    const double fTruePeak = LoudnessMeter::TruePeak(mix);
    if (fTruePeak > LevelPlan::kMaxTruePeakDb) {
        char sMessage[200];
        std::snprintf(sMessage, sizeof sMessage,
                      "at its loudness (%.1f LUFS) the true peak is %.1f dBFS, over %.1f: make "
                      "it denser (drive, a longer body) or trim it down",
                      fTarget, fTruePeak, LevelPlan::kMaxTruePeakDb);
        throw RecipeError(recipe.file, 1, sMessage);
    }
}
