#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

class AudioClip;
class AudioSource;

// Sound over SDL2_mixer, or a silent backend (headless runs, tests, no device) that still
// records everything played so tests can hear it.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(bool bSilent);
    ~AudioSystem() override;

    bool silent() const { return m_bSilent; }
    const AudioClip* LoadClip(const std::string& sPath);

    struct Played {
        std::string sClip;
        bool bOneShot;
        int iFrame;
    };
    const std::vector<Played>& History() const { return m_log; }
    int CountPlayed(const std::string& sClip) const;
    void ClearHistory() { m_log.clear(); }
    // Clips loaded so far (each once), and the reserved channels that sources hold now.
    size_t clipCount() const { return m_clips.size(); }
    int channelsInUse() const { return kReserved - static_cast<int>(m_freeChannels.size()); }

    // For sources.
    int AcquireChannel();
    void ReleaseChannel(int iChannel);
    void PlayOnChannel(int iChannel, const AudioClip& clip, bool bLoop, float fVolume);
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float fVolume);
    void SetChannelVolume(int iChannel, float fVolume);
    void PauseChannel(int iChannel, bool bPause);
    void HaltChannel(int iChannel);
    void HaltOneShotsOf(const AudioSource& source);

private:
    void Record(const AudioClip& clip, bool bOneShot);
    bool m_bSilent;
    std::map<std::string, std::unique_ptr<AudioClip>> m_clips;
    std::vector<Played> m_log;
    std::vector<int> m_freeChannels;
    std::vector<const AudioSource*> m_oneShotOwner;  // per mixer channel
    static constexpr int kReserved = 4;
    static constexpr int kChannels = 32;
};
