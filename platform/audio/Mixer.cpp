#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {
// The limiter's ceiling: -1 dBFS leaves room for the conversion that follows.
constexpr float kCeiling = 0.891f;
constexpr float kReleaseSeconds = 0.08f;
}  // namespace

Mixer::Mixer(int iRate)
    : m_iRate(iRate),
      m_fRelease(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(iRate)))) {
    m_needed.fill(1.f);
    m_smoothed.fill(1.f);
}

void Mixer::Start(int iChannel, const std::vector<int16_t>& samples, float fGain, bool bLoop,
                  float fFadeInSeconds, size_t iDelayFrames) {
    if (iChannel < 0 || iChannel >= kChannels)
        return;
    Voice& v = m_voices[static_cast<size_t>(iChannel)];
    v = Voice{};
    v.samples = samples.empty() ? nullptr : &samples;
    v.gain = v.appliedGain = std::clamp(fGain, 0.f, 1.f);
    v.loop = bLoop;
    v.delay = iDelayFrames;
    v.fadeFrames = static_cast<size_t>(std::max(0.f, fFadeInSeconds) * static_cast<float>(m_iRate));
}

void Mixer::SetGain(int iChannel, float fGain) {
    if (iChannel >= 0 && iChannel < kChannels)
        m_voices[static_cast<size_t>(iChannel)].gain = std::clamp(fGain, 0.f, 1.f);
}

void Mixer::Pause(int iChannel, bool bPause) {
    if (iChannel >= 0 && iChannel < kChannels)
        m_voices[static_cast<size_t>(iChannel)].paused = bPause;
}

void Mixer::Stop(int iChannel) {
    if (iChannel < 0 || iChannel >= kChannels)
        return;
    Voice& v = m_voices[static_cast<size_t>(iChannel)];
    if (v.delay > 0 || (v.paused && v.appliedGain == 0.f))
        v.samples = nullptr;  // nothing is sounding to fade
    else
        v.stopping = true;
}

bool Mixer::Playing(int iChannel) const {
    return iChannel >= 0 && iChannel < kChannels &&
           m_voices[static_cast<size_t>(iChannel)].samples != nullptr;
}

bool Mixer::StartedWithin(const std::vector<int16_t>& samples, size_t iFrames) const {
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) {
        return v.samples == &samples && !v.stopping && v.position < iFrames;
    });
}

int Mixer::IdleChannel(int iFirst) const {
    for (int c = std::max(0, iFirst); c < kChannels; ++c)
        if (!Playing(c))
            return c;
    return -1;
}

void Mixer::MixVoices(size_t iFrames) {
    m_block.assign(iFrames, 0.f);
    constexpr float kScale = 1.f / 32768.f;
    for (Voice& v : m_voices) {
        if (!v.samples)
            continue;
        // Pausing and stopping ramp the level out over one block, and resuming ramps it back:
        // a cut mid-wave would click.
        const float fTarget = v.paused || v.stopping ? 0.f : v.gain;
        if (fTarget == 0.f && v.appliedGain == 0.f && (v.paused || v.stopping)) {
            if (v.stopping)
                v.samples = nullptr;
            continue;
        }
        const std::vector<int16_t>& s = *v.samples;
        const float fFrom = v.appliedGain;
        const float fStep = (fTarget - fFrom) / static_cast<float>(iFrames);
        for (size_t i = 0; i < iFrames; ++i) {
            if (v.delay > 0) {
                --v.delay;
                continue;
            }
            if (v.position >= s.size()) {
                if (!v.loop) {
                    v.samples = nullptr;
                    break;
                }
                v.position = 0;
            }
            float fGain = fFrom + fStep * static_cast<float>(i + 1);
            if (v.fadePosition < v.fadeFrames)
                fGain *= static_cast<float>(v.fadePosition++) / static_cast<float>(v.fadeFrames);
            m_block[i] += static_cast<float>(s[v.position++]) * kScale * fGain;
        }
        v.appliedGain = fTarget;
        if (v.stopping)
            v.samples = nullptr;
    }
}

// The gain each sample needs to stay under the ceiling is held as the minimum over the
// look-ahead window, released slowly, and averaged over the window again: the average of
// values that are each no higher than what the delayed sample needs is no higher either, so
// the output never passes the ceiling, and the gain moves in ramps, not steps.
float Mixer::Limit(float fIn) {
    // The sample leaving the delay, under the gains worked out while it was inside it.
    const size_t iAt = m_iAt;
    const float fOut = m_delayed[iAt] * static_cast<float>(m_fSmoothedSum / kLookAhead);

    const float fLevel = std::abs(fIn);
    const float fNeeded = fLevel > kCeiling ? kCeiling / fLevel : 1.f;
    m_delayed[iAt] = fIn;
    m_needed[iAt] = fNeeded;
    if (fNeeded <= m_fWindowMin) {
        m_fWindowMin = fNeeded;
        m_iMinAge = 0;
    } else if (++m_iMinAge >= kLookAhead) {
        m_fWindowMin = *std::min_element(m_needed.begin(), m_needed.end());
        m_iMinAge = 0;
    }
    m_fEnvelope = std::min(m_fWindowMin, m_fEnvelope + (1.f - m_fEnvelope) * m_fRelease);
    m_fSmoothedSum += m_fEnvelope - m_smoothed[iAt];
    m_smoothed[iAt] = m_fEnvelope;
    m_iAt = (iAt + 1) % kLookAhead;
    if (m_iAt == 0) {
        // Summing afresh once a window keeps rounding from drifting over a long session.
        m_fSmoothedSum = 0;
        for (float g : m_smoothed)
            m_fSmoothedSum += g;
    }
    return fOut;
}

void Mixer::Render(int16_t* pStereo, size_t iFrames) {
    MixVoices(iFrames);
    for (size_t i = 0; i < iFrames; ++i) {
        const long iValue = std::lround(Limit(m_block[i]) * 32767.f);
        if (iValue >= 32767 || iValue <= -32768)
            ++m_iClipped;
        const auto iSample = static_cast<int16_t>(std::clamp(iValue, -32768L, 32767L));
        pStereo[2 * i] = iSample;
        pStereo[2 * i + 1] = iSample;
    }
}
