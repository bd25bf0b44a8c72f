/*
 * Renders a voice sample by sample: pitch is worked out first, then the oscillator's value, then
 * the envelope, and the voice's effects run last over the finished buffer. Phases are counted in
 * cycles from 0 to 1 and carried from sample to sample, so a moving pitch bends the wave without
 * jumps. Noise draws come from one generator in loop order, so an added or moved draw changes the
 * noise a seed gives.
 */
#include "VoiceRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "EffectChain.h"
#include "SeededRandom.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Vibrato eases in over this long once its delay has passed, as a player's would.
constexpr double kVibratoFadeIn = 0.15;

// Band-limits the jumps of saw and square waves (polynomial BLEP), which keeps high notes from
// turning into aliasing hiss at 22 kHz.
double PolyBlep(double p, double dt) {
    // A dt of 0 meets neither condition and turns the correction off, with no division by zero.
    if (p < dt) {
        const double x = p / dt;
        return x + x - x * x - 1.0;
    }
    if (p > 1.0 - dt) {
        const double x = (p - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double Wrap(double p) {
    return p - std::floor(p);
}

}  // namespace

double VoiceRenderer::Life(const Recipe::Voice& voice, double fGate) {
    return fGate + voice.env.release;
}

double VoiceRenderer::EnvelopeLevel(const Recipe::Envelope& env, double t, double fGate) {
    // Release falls from the level reached when the gate closed, even in mid-attack. With attack
    // 0.1, gate 0.05 and release 0.2, the level at t = 0.15 is 0.5 * 0.5 * 0.5 = 0.125.
    if (t < fGate) {
        return HeldLevel(env, t);
    }
    if (env.release <= 0.0) {
        return 0.0;
    }
    const double f = 1.0 - (t - fGate) / env.release;
    return f > 0.0 ? HeldLevel(env, fGate) * f * f : 0.0;
}

double VoiceRenderer::HeldLevel(const Recipe::Envelope& env, double t) {
    // A zero attack or decay never enters its branch, so neither division sees a zero.
    if (t < env.attack) {
        return t / env.attack;
    }
    if (t < env.attack + env.decay) {
        // Quadratic fall: quick at first, settling gently, close to a struck string's.
        const double f = 1.0 - (t - env.attack) / env.decay;
        return env.sustain + (1.0 - env.sustain) * f * f;
    }
    return env.sustain;
}

std::vector<double> VoiceRenderer::Render(const Recipe::Voice& voice, double fNoteFreq,
                                          double fGate, uint64_t seed, int iRate) {
    const double fRate = static_cast<double>(iRate);
    const double fLife = Life(voice, fGate);
    const double fTail = EffectChain::TailSeconds(voice.effects);
    std::vector<double> samples(static_cast<size_t>(std::ceil((fLife + fTail) * fRate)), 0.0);
    // Samples past the life stay zero, leaving room for the effects' tail.
    const size_t iLifeSamples = std::min(samples.size(), static_cast<size_t>(fLife * fRate) + 1);

    SeededRandom random(seed);
    double fNoiseFrom = random.Bipolar();
    double fNoiseTo = random.Bipolar();
    double fPhase = 0.0;
    double fModPhase = 0.0;
    double* pOut = samples.data();
    for (size_t i = 0; i < iLifeSamples; ++i) {
        const double t = static_cast<double>(i) / fRate;
        double fSemitones = 0.0;
        if (voice.sweepTime > 0.0 && t < voice.sweepTime) {
            // Linear in semitones: a sweep of 12 over 0.1 s is still 6 semitones up at 0.05 s.
            fSemitones += voice.sweepSemitones * (1.0 - t / voice.sweepTime);
        }
        if (voice.vibrato.depth > 0.0 && t > voice.vibrato.delay) {
            const double u = t - voice.vibrato.delay;
            fSemitones += voice.vibrato.depth * std::min(1.0, u / kVibratoFadeIn) *
                          std::sin(kTwoPi * voice.vibrato.rate * u);
        }
        const double fBase = fNoteFreq > 0.0 ? fNoteFreq : voice.freq.At(t / fLife);
        const double fFreq = fSemitones == 0.0 ? fBase : fBase * std::exp2(fSemitones / 12.0);
        // Capped at one cycle per sample so that the single subtraction at the end of the loop
        // always brings the phase back below 1.
        const double dt = std::min(fFreq / fRate, 1.0);

        double fModulated = fPhase;
        if (voice.fmRatio > 0.0) {
            // The index is in radians, hence the division: an index of 2 shifts the phase by up to
            // 0.318 of a cycle. Wrap also brings negative phases back into range.
            fModulated =
                Wrap(fPhase + voice.fmIndex.At(t / fLife) * std::sin(kTwoPi * fModPhase) / kTwoPi);
            fModPhase = Wrap(fModPhase + dt * voice.fmRatio);
        }
        // Band-limiting only holds for an unmodulated phase.
        const double fBlepDt = voice.fmRatio > 0.0 ? 0.0 : dt;

        double s = 0.0;
        switch (voice.wave) {
            case Recipe::Wave::Sine:
                s = std::sin(kTwoPi * fModulated);
                break;
            case Recipe::Wave::Triangle:
                // The quarter-cycle offset makes the triangle start at zero and rise, as the sine
                // does.
                s = 1.0 - 4.0 * std::abs(Wrap(fModulated + 0.25) - 0.5);
                break;
            case Recipe::Wave::Saw:
                s = 2.0 * fModulated - 1.0 - PolyBlep(fModulated, fBlepDt);
                break;
            case Recipe::Wave::Square:
                // Less the pulse's average, so narrow pulses carry no offset into the mix.
                s = (fModulated < voice.duty ? 1.0 : -1.0) + PolyBlep(fModulated, fBlepDt) -
                    PolyBlep(Wrap(fModulated + 1.0 - voice.duty), fBlepDt) -
                    (2.0 * voice.duty - 1.0);
                break;
            case Recipe::Wave::Noise:
                // At a pitch of 0 the phase stands still, so white noise draws here once per
                // sample.
                if (fBase <= 0.0) {
                    s = random.Bipolar();
                } else {
                    // Pitched noise: random steps at the pitch, smoothed into a rumble or hiss.
                    s = fNoiseFrom + (fNoiseTo - fNoiseFrom) * fPhase;
                }
                break;
        }
        pOut[i] = s * EnvelopeLevel(voice.env, t, fGate);

        fPhase += dt;
        if (fPhase >= 1.0) {
            fPhase -= 1.0;
            // The old target becomes the new start, which keeps pitched noise continuous across
            // steps.
            fNoiseFrom = fNoiseTo;
            fNoiseTo = random.Bipolar();
        }
    }

    EffectChain::Apply(voice.effects, samples, fLife, iRate);
    return samples;
}
