/*
 * Runs a list of effects over one buffer in place, so each effect hears what the one before it
 * left and their order matters. The buffer never grows here: the caller adds the length from
 * TailSeconds first, or echoes past the end are lost. Filter memory and delay lines live for one
 * call, so a sound has to be passed whole and not in pieces.
 */
#include "EffectChain.h"

#include <algorithm>
#include <cmath>

#include "StateVariableFilter.h"

namespace {

// Echoes quieter than this (-60 dB) are no longer worth keeping room for.
constexpr double kAudibleEcho = 0.001;
// Slowly fading echoes are cut off here: a mix of 0.5 with feedback 0.9 would otherwise ask for
// 60.
constexpr int kMaxEchoes = 40;
// Sweeping filters recompute their coefficients this often; finer steps are inaudible.
constexpr size_t kCutoffStep = 16;

int EchoCount(const Recipe::Effect& effect) {
    if (effect.feedback <= 0.0 || effect.mix <= kAudibleEcho) {
        return 1;
    }
    // Echo n sounds at mix * feedback^(n-1), solved here for the level that is no longer audible.
    // With both at 0.5 the logarithms give 8.97, rounded up to 9, so 10 echoes are counted.
    const double fMore = std::log(kAudibleEcho / effect.mix) / std::log(effect.feedback);
    return std::min(kMaxEchoes, 1 + static_cast<int>(std::ceil(fMore)));
}

}  // namespace

double EffectChain::TailSeconds(const std::vector<Recipe::Effect>& effects) {
    double fTail = 0.0;
    for (const Recipe::Effect& effect : effects) {
        if (effect.kind == Recipe::EffectKind::Delay) {
            // Delays in a row add up, because the later one also repeats the last echo of the
            // earlier one.
            fTail += effect.time * EchoCount(effect);
        }
    }
    return fTail;
}

void EffectChain::Apply(const std::vector<Recipe::Effect>& effects, std::vector<double>& samples,
                        double fLife, int iRate) {
    for (const Recipe::Effect& effect : effects) {
        switch (effect.kind) {
            case Recipe::EffectKind::Lowpass:
            case Recipe::EffectKind::Highpass:
            case Recipe::EffectKind::Bandpass:
                Filter(effect, samples, fLife, iRate);
                break;
            case Recipe::EffectKind::Drive:
                Drive(effect, samples);
                break;
            case Recipe::EffectKind::Delay:
                Delay(effect, samples, iRate);
                break;
        }
    }
}

void EffectChain::Filter(const Recipe::Effect& effect, std::vector<double>& samples, double fLife,
                         int iRate) {
    StateVariableFilter::Mode mode = StateVariableFilter::Mode::Lowpass;
    if (effect.kind == Recipe::EffectKind::Highpass) {
        mode = StateVariableFilter::Mode::Highpass;
    } else if (effect.kind == Recipe::EffectKind::Bandpass) {
        mode = StateVariableFilter::Mode::Bandpass;
    }
    StateVariableFilter filter(mode, effect.q);
    const double fRate = static_cast<double>(iRate);
    // A cutoff that stays put is set only here; the loop below updates moving ones.
    filter.SetCutoff(effect.cutoff.At(0.0), fRate);
    // The floor of one sample keeps the phase below from dividing by zero when the life is zero.
    const double fLifeSamples = std::max(1.0, fLife * fRate);
    const bool bMoves = effect.cutoff.Moves();
    double* p = samples.data();
    for (size_t i = 0; i < samples.size(); ++i) {
        if (bMoves && i % kCutoffStep == 0) {
            // Past the life the phase exceeds 1 and the contour holds its end value, so the tail
            // is filtered at the last cutoff.
            filter.SetCutoff(effect.cutoff.At(static_cast<double>(i) / fLifeSamples), fRate);
        }
        p[i] = filter.Process(p[i]);
    }
}

void EffectChain::Drive(const Recipe::Effect& effect, std::vector<double>& samples) {
    // Normalised so that a full-scale input still comes out at full scale.
    const double fScale = 1.0 / std::tanh(effect.amount);
    double* p = samples.data();
    for (size_t i = 0; i < samples.size(); ++i) {
        // Quiet parts are lifted most: with an amount of 2, an input of 0.1 leaves at about 0.205
        // while 1 still leaves at 1.
        p[i] = std::tanh(p[i] * effect.amount) * fScale;
    }
}

void EffectChain::Delay(const Recipe::Effect& effect, std::vector<double>& samples, int iRate) {
    // At least one slot is needed, since the loop reads the line before it checks for the wrap.
    const size_t iDelay =
        std::max<size_t>(1, static_cast<size_t>(std::lround(effect.time * iRate)));
    // The line holds input plus fed-back echoes; the output hears it iDelay samples late.
    std::vector<double> line(iDelay, 0.0);
    double* pLine = line.data();
    double* p = samples.data();
    size_t iPos = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double fEcho = pLine[iPos];
        // The line has to take the sample before the echo is mixed into it, or the mix would leak
        // into the feedback. A single 1 with mix and feedback at 0.5 comes back as 0.5, then 0.25.
        pLine[iPos] = p[i] + fEcho * effect.feedback;
        p[i] += fEcho * effect.mix;
        if (++iPos == iDelay) {
            iPos = 0;
        }
    }
}
