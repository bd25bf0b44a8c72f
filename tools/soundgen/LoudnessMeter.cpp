/*
 * Measures a finished sound in three independent ways: the loudest weighted 100 ms, the peak
 * including what lies between samples, and the time to reach half the peak. Loudness runs the
 * samples through two filters, squares them and slides a sum over the result. The true peak
 * interpolates with a table built once on first use. Both levels come out in decibels, with -200
 * standing for silence, so callers never meet an infinity.
 */
#include "LoudnessMeter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kWindowSeconds = 0.1;
constexpr double kHopSeconds = 0.01;
constexpr int kOversample = 4;
constexpr int kTaps = 16;  // interpolation reach on each side, in samples

// A second-order filter whose z1 and z2 carry its history, so each signal needs a fresh pair of
// stages.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double Run(double x) {
        const double y = b0 * x + z1;
        // This must come before the next line, as it needs z2 from the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the standard loudness weighting, derived for any sample rate: a shelf
// lifting everything above ~1.7 kHz by 4 dB, then a high-pass at 38 Hz.
std::array<Biquad, 2> KWeighting(int iRate) {
    std::array<Biquad, 2> stages;
    const double fs = static_cast<double>(iRate);
    {
        const double fGain = 3.999843853973347, f0 = 1681.974450955533, q = 0.7071752369554196;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double vh = std::pow(10.0, fGain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        Biquad& s = stages[0];
        // Dividing by a0 here lets Run leave that coefficient out.
        s.b0 = (vh + vb * k / q + k * k) / a0;
        s.b1 = 2.0 * (k * k - vh) / a0;
        s.b2 = (vh - vb * k / q + k * k) / a0;
        s.a1 = 2.0 * (k * k - 1.0) / a0;
        s.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        Biquad& s = stages[1];
        // These three weights sum to zero, so a constant offset in the samples fades out and adds
        // no lasting loudness.
        s.b0 = 1.0;
        s.b1 = -2.0;
        s.b2 = 1.0;
        s.a1 = 2.0 * (k * k - 1.0) / a0;
        s.a2 = (1.0 - k / q + k * k) / a0;
    }
    return stages;
}

// Windowed-sinc weights for the points between two samples, one row per fractional position.
using Kernel = std::array<std::array<double, 2 * kTaps>, kOversample - 1>;
const Kernel& InterpolationKernel() {
    static const Kernel kernel = [] {
        Kernel k{};
        for (int p = 1; p < kOversample; ++p) {
            const double frac = static_cast<double>(p) / kOversample;
            for (int t = 0; t < 2 * kTaps; ++t) {
                // This is the distance from the wanted point to tap t. The fraction is 0.25, 0.5
                // or 0.75, so x is never zero and the division below holds. For the first row, tap
                // 15 is the sample before the point at -0.25 and tap 16 the one after it at 0.75.
                const double x = static_cast<double>(t - kTaps + 1) - frac;
                const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
                // The window falls to zero at a distance of 16; the farthest tap lies at 15.75, so
                // the weights fade out without a step.
                const double w =
                    0.5 + 0.5 * std::cos(std::numbers::pi * x / static_cast<double>(kTaps));
                k[static_cast<size_t>(p - 1)][static_cast<size_t>(t)] = sinc * w;
            }
        }
        return k;
    }();
    return kernel;
}

}  // namespace

double LoudnessMeter::Decibels(double fLevel) {
    return fLevel > 0.0 ? 20.0 * std::log10(fLevel) : -200.0;
}

double LoudnessMeter::LoudestWindow(const std::vector<double>& samples, int iRate) {
    const size_t iWindow = static_cast<size_t>(std::lround(kWindowSeconds * iRate));
    const size_t iHop = static_cast<size_t>(std::lround(kHopSeconds * iRate));
    // A sound shorter than the window is padded with silence and averaged over the full 100 ms: a
    // steady 50 ms tone reads 3 dB lower than a long one.
    std::vector<double> squares(std::max(samples.size(), iWindow), 0.0);
    std::array<Biquad, 2> stages = KWeighting(iRate);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = stages[1].Run(stages[0].Run(samples[i]));
        squares[i] = y * y;
    }
    // Running sum over the window, read every hop.
    double fSum = 0.0;
    double fLoudest = 0.0;
    for (size_t i = 0; i < squares.size(); ++i) {
        fSum += squares[i];
        if (i >= iWindow) {
            fSum -= squares[i - iWindow];
        }
        // The oldest square has already been taken off, so the sum covers exactly one window. At
        // 48000 Hz that is 4800 values, first read at i = 4799 and then every 480 samples.
        if (i + 1 >= iWindow && (i + 1 - iWindow) % iHop == 0) {
            fLoudest = std::max(fLoudest, fSum);
        }
    }
    const double fMean = std::max(fLoudest, 0.0) / static_cast<double>(iWindow);
    // The mean is of squares, hence 10 and not 20 times the logarithm. The offset cancels the gain
    // of the weighting near 1 kHz, where a full-scale sine reads about -3 LUFS.
    return fMean > 0.0 ? -0.691 + 10.0 * std::log10(fMean) : -200.0;
}

double LoudnessMeter::TruePeak(const std::vector<double>& samples) {
    const Kernel& kernel = InterpolationKernel();
    const long iCount = static_cast<long>(samples.size());
    auto at = [&](long i) { return i >= 0 && i < iCount ? samples[static_cast<size_t>(i)] : 0.0; };
    double fPeak = 0.0;
    // Starting at -1 covers the gap between the silence before the sound and its first sample; the
    // last step does the same after its end.
    for (long i = -1; i < iCount; ++i) {
        fPeak = std::max(fPeak, std::abs(at(i)));
        // Only the stretches near full scale can hide an overshoot worth finding.
        if (std::max(std::abs(at(i)), std::abs(at(i + 1))) < 0.5 * fPeak) {
            continue;
        }
        // Each row gives one point between sample i and the next. A sine at a quarter of the rate
        // can have all its samples at 0.707 and still reach 1 between them, 3 dB higher.
        for (const auto& row : kernel) {
            double fValue = 0.0;
            for (int t = 0; t < 2 * kTaps; ++t) {
                fValue += at(i - kTaps + 1 + t) * row[static_cast<size_t>(t)];
            }
            fPeak = std::max(fPeak, std::abs(fValue));
        }
    }
    return Decibels(fPeak);
}

double LoudnessMeter::AttackSeconds(const std::vector<double>& samples, int iRate) {
    double fPeak = 0.0;
    for (double s : samples) {
        fPeak = std::max(fPeak, std::abs(s));
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        // The time counts from the start of the buffer, so leading silence lengthens it: at 48000
        // Hz, half the peak first reached at sample 240 gives 0.005 s. A silent sound answers 0.
        if (std::abs(samples[i]) >= 0.5 * fPeak && fPeak > 0.0) {
            return static_cast<double>(i) / iRate;
        }
    }
    return 0.0;
}
