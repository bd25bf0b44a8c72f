#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {
// The limiter's ceiling: -1 dBFS leaves room for the conversion that follows.
constexpr float kCeiling = 0.891f;
constexpr float kReleaseSeconds = 0.08f;
// A yielding cue starts at least this long after the cue before it, and after its end.
constexpr float kCueApartSeconds = 0.15f;
// ... unless that is further off than this: then it goes.
constexpr float kCueMaxWaitSeconds = 1.6f;
// A yielding cue also waits until the effects sounding have fallen under this level.
constexpr float kQuietLevel = 0.1f;  // -20 dBFS
// Effects of one family started closer than this are heard as one.
constexpr float kMergeSeconds = 0.05f;
// Effects share this much of full scale with what already sounds (their peaks still to come
// summed), so the limiter seldom has work: a later effect is lowered to fit, down to a floor.
constexpr float kHeadroom = 0.85f;
constexpr float kFloorGain = 0.25f;
// Effects that start while a leading cue sounds step back as far as the music does.
constexpr float kUnderCueGain = 0.63f;  // -4 dB
// No more than a few effects start in one buffer.
constexpr int kMaxTogether = 3;
// The music under a cue: lowered this far, quickly, and let back slowly.
constexpr float kDuckGain = 0.63f;  // -4 dB
constexpr float kDuckAttackSeconds = 0.03f;
constexpr float kDuckReleaseSeconds = 0.3f;

// A layer joining the music comes in over this long rather than at once.
constexpr float kFollowFadeSeconds = 0.25f;

size_t Frames(float fSeconds, int iRate) {
    return static_cast<size_t>(fSeconds * static_cast<float>(iRate));
}
}  // namespace

Mixer::Mixer(int iRate, size_t iTogetherFrames)
    : m_iRate(iRate),
      m_iTogetherFrames(iTogetherFrames),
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
    v.music = bLoop;
    v.start = m_iRendered + iDelayFrames;
    v.fadeFrames = static_cast<size_t>(std::max(0.f, fFadeInSeconds) * static_cast<float>(m_iRate));
}

void Mixer::StartFollowing(int iChannel, const std::vector<int16_t>& samples, float fGain,
                           int iLeader) {
    if (iLeader < 0 || iLeader >= kChannels || samples.empty())
        return;
    const Voice leader = m_voices[static_cast<size_t>(iLeader)];
    Start(iChannel, samples, fGain, true, kFollowFadeSeconds, leader.samples ? leader.delay : 0);
    if (iChannel < 0 || iChannel >= kChannels || !leader.samples)
        return;
    Voice& v = m_voices[static_cast<size_t>(iChannel)];
    v.position = leader.position % samples.size();
    v.paused = leader.paused;
    v.leader = iLeader;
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
    if (v.position == 0 || (v.paused && v.appliedGain == 0.f))
        v.samples = nullptr;  // nothing is sounding to fade
    else
        v.stopping = true;
}

bool Mixer::Playing(int iChannel) const {
    return iChannel >= 0 && iChannel < kChannels &&
           m_voices[static_cast<size_t>(iChannel)].samples != nullptr;
}

Mixer::Outcome Mixer::StartOneShot(int iChannel, const std::vector<int16_t>& samples, float fGain,
                                   size_t iDelayFrames, Role role, size_t iFamily) {
    const size_t iAt = m_iRendered + iDelayFrames;
    if (iChannel < 0 || iChannel >= kChannels || samples.empty())
        return {Outcome::Kind::Dropped, iAt, 0.f, {}, {}};
    Outcome out = IsEffect(role) ? StartEffect(samples, fGain, iAt, iFamily, role)
                                 : StartCue(iChannel, samples, fGain, iAt, role);
    if (out.kind == Outcome::Kind::Started || out.kind == Outcome::Kind::Waits) {
        Start(iChannel, samples, out.gain, false, 0.f, out.startFrame - m_iRendered);
        Voice& v = m_voices[static_cast<size_t>(iChannel)];
        v.role = role;
        v.family = iFamily;
    }
    return out;
}

Mixer::Outcome Mixer::StartEffect(const std::vector<int16_t>& samples, float fGain, size_t iAt,
                                  size_t iFamily, Role role) const {
    const size_t iMerge = Frames(kMergeSeconds, m_iRate);
    int iTogether = 0;
    float fTaken = 0;
    float fUnderCue = 1;
    for (const Voice& v : m_voices) {
        if (!Sounding(v) || v.music)
            continue;
        fTaken += PeakToCome(v) * v.gain;
        if ((v.role == Role::Cue || v.role == Role::Biggest) && v.start <= iAt && iAt < End(v))
            fUnderCue = kUnderCueGain;
        if (!IsEffect(v.role))
            continue;
        if (v.family == iFamily && v.start <= iAt && iAt < v.start + iMerge)
            return {Outcome::Kind::Merged, v.start, v.gain, {}, {}};
        if (v.start + m_iTogetherFrames > iAt && iAt + m_iTogetherFrames > v.start)
            ++iTogether;
    }
    if (iTogether >= kMaxTogether)
        return {Outcome::Kind::Dropped, iAt, 0.f, {}, {}};
    const float fPeak = Peak(samples, 0);
    if (role == Role::Biggest)
        return {Outcome::Kind::Started, iAt, std::clamp(fGain, 0.f, 1.f), {}, {}};
    const float fFits = fPeak > 0.f ? (kHeadroom - fTaken) / fPeak : 1.f;
    return {Outcome::Kind::Started,
            iAt,
            std::clamp(fGain, 0.f, 1.f) * std::clamp(fFits, kFloorGain, 1.f) * fUnderCue,
            {},
            {}};
}

float Mixer::Peak(const std::vector<int16_t>& samples, size_t iFrom) {
    int iPeak = 0;
    for (size_t i = iFrom; i < samples.size(); ++i)
        iPeak = std::max(iPeak, std::abs(static_cast<int>(samples[i])));
    return static_cast<float>(iPeak) / 32768.f;
}

size_t Mixer::LoudUntil(const Voice& v, float fLevel) {
    const std::vector<int16_t>& s = *v.samples;
    const float fScaled = v.gain > 0.f ? fLevel * 32768.f / v.gain : 1e9f;
    size_t i = s.size();
    while (i > v.position && static_cast<float>(std::abs(static_cast<int>(s[i - 1]))) < fScaled)
        --i;
    return v.start + i;
}

float Mixer::PeakToCome(const Voice& v) {
    return Peak(*v.samples, v.position);
}

Mixer::Outcome Mixer::StartCue(int iChannel, const std::vector<int16_t>& samples, float fGain,
                               size_t iAt, Role role) {
    const size_t iApart = Frames(kCueApartSeconds, m_iRate);
    const size_t iMaxWait = Frames(kCueMaxWaitSeconds, m_iRate);
    Outcome out{Outcome::Kind::Started, iAt, std::clamp(fGain, 0.f, 1.f), {}, {}};
    if (role == Role::YieldingCue) {
        for (const Voice& v : m_voices) {
            if (IsCue(v))
                out.startFrame = std::max({out.startFrame, v.start + iApart, End(v)});
            else if (Sounding(v) && !v.music)
                out.startFrame = std::max(out.startFrame, LoudUntil(v, kQuietLevel));
        }
        if (out.startFrame > iAt + iMaxWait)
            return {Outcome::Kind::Dropped, iAt, 0.f, {}, {}};
        if (out.startFrame > iAt)
            out.kind = Outcome::Kind::Waits;
        return out;
    }
    // A leading cue starts now: a yielding cue already sounding goes, one still waiting waits
    // for this one too, or goes if that is too long.
    const size_t iEnd = iAt + samples.size();
    for (int c = 0; c < kChannels; ++c) {
        Voice& v = m_voices[static_cast<size_t>(c)];
        if (c == iChannel || !IsCue(v) || v.role != Role::YieldingCue)
            continue;
        const size_t iLater = std::max(iEnd, iAt + iApart);
        if (v.start <= iAt || iLater > iAt + iMaxWait) {
            Stop(c);
            out.cut.push_back(c);
        } else if (v.start < iLater) {
            v.delay += iLater - v.start;
            v.start = iLater;
            out.moved.push_back(c);
        }
    }
    return out;
}

int Mixer::IdleChannel(int iFirst) const {
    for (int c = std::max(0, iFirst); c < kChannels; ++c)
        if (!Playing(c))
            return c;
    return -1;
}

// The music's gain for every frame of the block: down under any cue that sounds in it.
void Mixer::FillDuck(size_t iFrames) {
    const bool bCue = std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) {
        return IsCue(v) && !v.paused && v.delay < iFrames;
    });
    const float fTarget = bCue ? kDuckGain : 1.f;
    const float fSeconds = bCue ? kDuckAttackSeconds : kDuckReleaseSeconds;
    const float fStep = 1.f - std::exp(-1.f / (fSeconds * static_cast<float>(m_iRate)));
    m_duck.resize(iFrames);
    for (float& d : m_duck) {
        m_fDuck += (fTarget - m_fDuck) * fStep;
        d = m_fDuck;
    }
}

void Mixer::MixVoices(size_t iFrames) {
    m_block.assign(iFrames, 0.f);
    FillDuck(iFrames);
    // A layer takes its place from its leader each block, so a length a sample off per repeat
    // never drifts.
    for (Voice& v : m_voices) {
        if (!v.samples || v.leader < 0)
            continue;
        const Voice& leader = m_voices[static_cast<size_t>(v.leader)];
        if (leader.samples && leader.delay == 0)
            v.position = leader.position % v.samples->size();
    }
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
            if (v.music)
                fGain *= m_duck[i];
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
    m_iRendered += iFrames;
    for (size_t i = 0; i < iFrames; ++i) {
        const float fLimited = Limit(m_block[i]);
        if (m_fSmoothedSum < 0.999 * kLookAhead)
            ++m_iLimited;
        const long iValue = std::lround(fLimited * 32767.f);
        if (iValue >= 32767 || iValue <= -32768)
            ++m_iClipped;
        const auto iSample = static_cast<int16_t>(std::clamp(iValue, -32768L, 32767L));
        pStereo[2 * i] = iSample;
        pStereo[2 * i + 1] = iSample;
    }
}
