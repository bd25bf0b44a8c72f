#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Sums the sounds that play, in floating point, and keeps the sum under full scale with a
// look-ahead limiter, so two loud effects on the loudest bar of the music never clip. The
// device callback and the recording backend both mix through it. Sounds are mono at the
// mixer's rate and play centred. Not thread-safe: the owner locks around it.
class Mixer {
public:
    static constexpr int kChannels = 32;
    // The limiter looks this far ahead (about 1 ms), which is all the delay it adds.
    static constexpr size_t kLookAhead = 48;

    explicit Mixer(int iRate);
    int rate() const { return m_iRate; }

    // Plays samples on a channel from the start, after iDelayFrames of silence; a fade-in
    // ramps the gain from 0 over that many seconds. The samples must outlive the playing.
    void Start(int iChannel, const std::vector<int16_t>& samples, float fGain, bool bLoop,
               float fFadeInSeconds = 0, size_t iDelayFrames = 0);
    void SetGain(int iChannel, float fGain);
    // Both fade the sound out over the next block rather than cut it.
    void Pause(int iChannel, bool bPause);
    void Stop(int iChannel);
    bool Playing(int iChannel) const;
    // Whether some channel began these very samples less than iFrames ago (or waits to).
    bool StartedWithin(const std::vector<int16_t>& samples, size_t iFrames) const;
    // The first channel at or after iFirst that plays nothing, or -1.
    int IdleChannel(int iFirst) const;

    // Fills interleaved stereo 16-bit frames.
    void Render(int16_t* pStereo, size_t iFrames);
    // Samples that reached full scale, which the limiter exists to prevent (kept for tests).
    size_t clippedSamples() const { return m_iClipped; }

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
    };
    void MixVoices(size_t iFrames);
    float Limit(float fIn);

    int m_iRate;
    std::array<Voice, kChannels> m_voices;
    std::vector<float> m_block;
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
