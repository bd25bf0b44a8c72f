#include "SpectrumProfile.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>

namespace {

constexpr size_t kFrame = 8192;
// A quarter frame: squared Hann windows a quarter apart sum to a constant, so every sample's
// power counts alike.
constexpr size_t kHop = kFrame / 4;

// In-place radix-2 transform; the frame size is a power of two.
void Transform(std::vector<std::complex<double>>& data) {
    const size_t n = data.size();
    // Puts the data in bit-reversed order by counting j upwards from its top bit. For n = 8, i =
    // 1, 2, 3 pairs with j = 4, 2, 6; swapping only when i < j keeps a pair from being swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    // Joins neighbouring transforms of len / 2 points into ones of len, so the shortest must come
    // first.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = data[i + k];
                const std::complex<double> v = data[i + k + len / 2] * w;
                data[i + k] = u + v;
                data[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

SpectrumProfile::SpectrumProfile(const std::vector<double>& samples, int iRate)
    : m_power(kFrame / 2 + 1, 0.0), m_binHz(static_cast<double>(iRate) / kFrame) {
    std::vector<double> window(kFrame);
    for (size_t i = 0; i < kFrame; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame);
    }
    std::vector<std::complex<double>> frame(kFrame);
    // The first frame starts all but a hop before the sound and the last is padded, so the
    // attack counts as much as the rest.
    const auto iCount = static_cast<std::ptrdiff_t>(samples.size());
    for (auto start = static_cast<std::ptrdiff_t>(kHop) - static_cast<std::ptrdiff_t>(kFrame);
         start < iCount; start += static_cast<std::ptrdiff_t>(kHop)) {
        for (size_t i = 0; i < kFrame; ++i) {
            const std::ptrdiff_t at = start + static_cast<std::ptrdiff_t>(i);
            frame[i] = at >= 0 && at < iCount ? samples[static_cast<size_t>(at)] * window[i] : 0.0;
        }
        Transform(frame);
        for (size_t b = 0; b < m_power.size(); ++b) {
            m_power[b] += std::norm(frame[b]);
        }
    }
}

double SpectrumProfile::Centroid() const {
    double fWeighted = 0.0, fTotal = 0.0;
    for (size_t b = 0; b < m_power.size(); ++b) {
        fWeighted += m_power[b] * static_cast<double>(b) * m_binHz;
        fTotal += m_power[b];
    }
    return fTotal > 0.0 ? fWeighted / fTotal : 0.0;
}

double SpectrumProfile::Share(double fLowHz, double fHighHz) const {
    double fIn = 0.0, fTotal = 0.0;
    for (size_t b = 0; b < m_power.size(); ++b) {
        const double f = static_cast<double>(b) * m_binHz;
        fTotal += m_power[b];
        // The upper edge is excluded so that adjoining ranges never count a bin twice.
        if (f >= fLowHz && f < fHighHz) {
            fIn += m_power[b];
        }
    }
    return fTotal > 0.0 ? fIn / fTotal : 0.0;
}

std::vector<double> SpectrumProfile::Bands() const {
    // Third-octave bands from 40 Hz up to what the rate holds; amplitude, not power, so one
    // strong band does not decide the comparison alone.
    std::vector<double> bands;
    const double fTop = m_binHz * static_cast<double>(m_power.size() - 1);
    for (double fLow = 40.0; fLow < fTop; fLow *= std::cbrt(2.0)) {
        const double fHigh = fLow * std::cbrt(2.0);
        double fSum = 0.0;
        for (size_t b = 0; b < m_power.size(); ++b) {
            const double f = static_cast<double>(b) * m_binHz;
            if (f >= fLow && f < fHigh) {
                fSum += m_power[b];
            }
        }
        bands.push_back(std::sqrt(fSum));
    }
    return bands;
}

double SpectrumProfile::Similarity(const SpectrumProfile& other) const {
    const std::vector<double> a = Bands();
    const std::vector<double> b = other.Bands();
    double fDot = 0.0, fA = 0.0, fB = 0.0;
    // Bands start at 40 Hz at any rate, so equal indexes mean equal bands, and the higher rate's
    // extra ones are ignored. Dividing by both lengths cancels loudness.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        fDot += a[i] * b[i];
        fA += a[i] * a[i];
        fB += b[i] * b[i];
    }
    return fA > 0.0 && fB > 0.0 ? fDot / std::sqrt(fA * fB) : 0.0;
}
