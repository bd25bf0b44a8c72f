#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Sums the sounds that play, in floating point, and keeps the sum under full scale with a
// look-ahead limiter, so two loud effects on the loudest bar of the music never clip. The
// device callback and the recording backend both mix through it. Sounds are mono at the
// mixer's rate and play centred. Not thread-safe: the owner locks around it.
//
// One-shots share the mix by priority, so what matters is heard and the limiter seldom has
// work: one event cue at a time (a cue that yields waits its turn, after the other cues and
// the loud part of the effects, or goes; a leading cue cuts a yielding one short, and the
// effects that start under it step back 4 dB), effects share a
// budget of headroom with what already sounds (a later one lowered to fit, a repeat of the same
// family merged, only a few in one buffer), and the music ducks under a cue.
class Mixer {
public:
    static constexpr int kChannels = 32;
    // The limiter looks this far ahead (about 1 ms), which is all the delay it adds.
    static constexpr size_t kLookAhead = 48;

    // Biggest: the one effect made to stand over the battle (the bomb): it takes no share of
    // the budget, and the music and the effects that start under it step back as under a cue.
    enum class Role { Effect, Biggest, Cue, YieldingCue };
    struct Outcome {
        enum class Kind { Started, Waits, Merged, Dropped };
        Kind kind = Kind::Started;
        size_t startFrame = 0;  // counted from the first frame the mixer rendered
        float gain = 0;
        std::vector<int> cut;    // channels of yielding cues this one cut short or put off for good
        std::vector<int> moved;  // channels of yielding cues put off until after this one
    };

    // iTogetherFrames: starts this close count as one buffer's (the device's buffer).
    explicit Mixer(int iRate, size_t iTogetherFrames = 256);
    int rate() const { return m_iRate; }

    // Plays samples on a channel from the start, after iDelayFrames of silence; a fade-in
    // ramps the gain from 0 over that many seconds. The samples must outlive the playing.
    void Start(int iChannel, const std::vector<int16_t>& samples, float fGain, bool bLoop,
               float fFadeInSeconds = 0, size_t iDelayFrames = 0);
    // A loop in step with the one on iLeader (an intensity layer of the music): it starts where
    // the leader is, modulo its own length, which must divide the leader's.
    void StartFollowing(int iChannel, const std::vector<int16_t>& samples, float fGain,
                        int iLeader);
    // A one-shot by its role; iFamily groups the variants of one effect (hit0 .. hit4).
    Outcome StartOneShot(int iChannel, const std::vector<int16_t>& samples, float fGain,
                         size_t iDelayFrames, Role role, size_t iFamily);
    void SetGain(int iChannel, float fGain);
    // Both fade the sound out over the next block rather than cut it.
    void Pause(int iChannel, bool bPause);
    void Stop(int iChannel);
    bool Playing(int iChannel) const;
    // The first channel at or after iFirst that plays nothing, or -1.
    int IdleChannel(int iFirst) const;
    // The frame a channel's sound starts at (or started at).
    size_t StartFrame(int iChannel) const { return m_voices[static_cast<size_t>(iChannel)].start; }

    // Fills interleaved stereo 16-bit frames.
    void Render(int16_t* pStereo, size_t iFrames);
    // Samples that reached full scale, which the limiter exists to prevent (kept for tests).
    size_t clippedSamples() const { return m_iClipped; }
    // Frames rendered so far, and those the limiter turned down.
    size_t renderedFrames() const { return m_iRendered; }
    size_t limitedFrames() const { return m_iLimited; }

private:
    struct Voice {
        const std::vector<int16_t>* samples = nullptr;
        size_t position = 0;
        size_t delay = 0;
        float gain = 1;
        float appliedGain = 1;  // follows gain over one block, so a step never clicks
        size_t fadeFrames = 0;
        size_t fadePosition = 0;
        bool loop = false;
        bool paused = false;
        bool stopping = false;  // fading out over the next block, then done
        Role role = Role::Effect;
        bool music = false;
        size_t family = 0;
        size_t start = 0;  // the frame it starts at
        int leader = -1;   // the channel a layer keeps in step with
    };
    bool Sounding(const Voice& v) const { return v.samples && !v.stopping; }
    size_t End(const Voice& v) const { return v.start + v.samples->size(); }
    // What the music ducks under and yielding cues wait for.
    bool IsCue(const Voice& v) const { return Sounding(v) && v.role != Role::Effect; }
    bool IsEffect(Role role) const { return role == Role::Effect || role == Role::Biggest; }
    Outcome StartEffect(const std::vector<int16_t>& samples, float fGain, size_t iAt,
                        size_t iFamily, Role role) const;
    // The highest level from a frame on, and the highest a voice has still to play.
    static float Peak(const std::vector<int16_t>& samples, size_t iFrom);
    static float PeakToCome(const Voice& v);
    // The frame from which a voice stays under a level.
    static size_t LoudUntil(const Voice& v, float fLevel);
    Outcome StartCue(int iChannel, const std::vector<int16_t>& samples, float fGain, size_t iAt,
                     Role role);
    void FillDuck(size_t iFrames);
    void MixVoices(size_t iFrames);
    float Limit(float fIn);

    int m_iRate;
    size_t m_iTogetherFrames;
    std::array<Voice, kChannels> m_voices;
    std::vector<float> m_block;
    std::vector<float> m_duck;  // the music's gain under the cues, per frame of the block
    float m_fDuck = 1;
    size_t m_iRendered = 0;
    size_t m_iLimited = 0;
    // Limiter state: the delayed input, the gain each input sample needs, the smoothed gain.
    std::array<float, kLookAhead> m_delayed{};
    std::array<float, kLookAhead> m_needed{};
    std::array<float, kLookAhead> m_smoothed{};
    size_t m_iAt = 0;
    float m_fWindowMin = 1;
    size_t m_iMinAge = 0;
    float m_fEnvelope = 1;
    double m_fSmoothedSum = kLookAhead;
    float m_fRelease;
    size_t m_iClipped = 0;
};
