#pragma once
#include <algorithm>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/EngineSystem.h"

class AudioClip;
class AudioSource;

// Sound through the game's own mixer (Mixer), fed to the device by SDL2_mixer's callback; or,
// without a device (headless runs, tests), a silent backend that records the names of what was
// played and, once asked to, the mixed sound itself, on the game's clock.
//
// One-shots share the mix by the role their kind gives them ("sound/kinds", written beside
// the sounds by the synthesiser): see Mixer. With CROWNKEEP_SOUND_LOG naming a file, every
// one-shot's fate (the output frame it starts at, its name, started, waits, merged, dropped,
// cut or moved, its gain) is written there, and at the end how long the limiter worked.
//
// With a device, sound files decode on worker threads from the moment they load, so loading
// one (the title's music) never holds up a frame: a sound started on a channel before its clip
// is ready starts as soon as it is, and an effect waits for its own clip.
//
// A sound the sound list names whose file is not there yet (the page fetches the sounds after
// the title) loads as a clip still on its way: started on a channel it waits, as for its
// decoding, and an effect of it is silent. SoundArrived hands it its file; a channel waiting
// for it starts on the next frame (the title's music).
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(bool bSilent);
    ~AudioSystem() override;

    bool silent() const { return m_bSilent; }
    const AudioClip* LoadClip(const std::string& sPath);
    // The file of a sound on its way is now there (written into the resource folders).
    void SoundArrived(const std::string& sPath);

    struct Played {
        std::string sClip;
        bool bOneShot;
        int iFrame;
    };
    int CountPlayed(const std::string& sClip) const;
    // Clips loaded so far, arrived or on their way (each once; a name looked up and not found,
    // such as a music piece without a layer, is remembered but holds no clip), and the
    // reserved channels that sources hold now.
    size_t clipCount() const {
        return size_t(std::count_if(m_clips.begin(), m_clips.end(),
                                    [](const auto& entry) { return entry.second != nullptr; }));
    }
    int channelsInUse() const { return kReserved - static_cast<int>(m_freeChannels.size()); }
    // Whether a channel holds a sound (playing or paused); whether it waits for its clip to be
    // decoded before it starts.
    bool ChannelPlaying(int iChannel) const;
    bool ChannelWaiting(int iChannel) const;

    // The mixer's rate and the frames it mixes at a time (the device's buffer).
    int rate() const { return m_iRate; }
    int bufferFrames() const { return m_iBufferFrames; }
    // Silent backend: from now on, mix what plays into a recording (mono, at rate()), one
    // buffer at a time as the game's real time passes, like a device would.
    void StartRecording();
    const std::vector<int16_t>& Recording() const { return m_recording; }
    size_t clippedSamples() const;

    // For sources.
    int AcquireChannel();
    void ReleaseChannel(int iChannel);
    void PlayOnChannel(int iChannel, const AudioClip& clip, bool bLoop, float fVolume);
    // Loops the clip in step with what plays on iLeader (see Mixer::StartFollowing), once both
    // are decoded.
    void PlayFollowing(int iChannel, const AudioClip& clip, int iLeader, float fVolume);
    void PlayOneShot(AudioSource& source, const AudioClip& clip, float fVolume);
    void SetChannelVolume(int iChannel, float fVolume);
    void PauseChannel(int iChannel, bool bPause);
    void HaltChannel(int iChannel);
    void HaltOneShotsOf(const AudioSource& source);

    void OnPollInput() override;

private:
    // Whether anything listens to the mix: a device, or the recording.
    bool Hearing() const { return !m_bSilent || m_bRecording; }
    static void FillDevice(void* pSelf, unsigned char* pStream, int iBytes);
    friend class AudioClip;
    void Decode(const AudioClip& clip) const;
    struct Decoded {
        std::vector<int16_t> samples;
        std::string sWarning;  // why the file gave no sound
    };
    // Pure of the system's state: runs on a worker thread.
    static Decoded DecodeWav(const std::string& sFile, int iRate);
    Decoded DecodeFile(const std::string& sFile) const;
    // Starts decoding on a worker thread, where the file and the platform allow it.
    bool DecodeBeside(const AudioClip& clip);
    // Whether a worker still decodes the clip.
    bool Decoding(const AudioClip& clip) const;
    // Whether the clip can start now: its file is there and decoded, or decodes at once.
    bool Ready(const AudioClip& clip) const;
    // Starts the channels whose clips were decoded meanwhile.
    void StartDecoded();
    void Record(const AudioClip& clip, bool bOneShot);
    // The sounds by name and their roles, read once from the synthesiser's list.
    void ReadSoundList();
    Mixer::Role RoleOf(const std::string& sName);
    void LogSound(size_t iFrame, const std::string& sName, const char* sWhat, float fGain);
    // Frames until the next buffer the recording will mix, counted from the mixer's present.
    size_t FramesToNextBuffer() const;

    bool m_bSilent;
    int m_iRate;
    int m_iBufferFrames;
    std::unique_ptr<Mixer> m_mixer;
    mutable std::mutex m_mutex;  // the device callback mixes on its own thread
    std::map<std::string, std::unique_ptr<AudioClip>> m_clips;
    std::vector<Played> m_log;
    std::vector<int> m_freeChannels;
    std::vector<const AudioSource*> m_oneShotOwner;  // per mixer channel
    std::vector<const AudioClip*> m_oneShotClip;     // per mixer channel, for the sound log
    bool m_bRecording = false;
    std::vector<int16_t> m_recording;
    std::map<std::string, Mixer::Role> m_roles;
    std::set<std::string> m_listed;
    bool m_bListRead = false;
    std::ofstream m_soundLog;
    // Declared after the clips: the decodings still running are waited for before they go.
    mutable std::map<const AudioClip*, std::future<Decoded>> m_decoding;
    struct Waiting {
        int iChannel;
        const AudioClip* clip;
        bool bLoop;
        float fVolume;
        bool bPaused;
        int iLeader;  // a layer in step with this channel, or -1
    };
    std::vector<Waiting> m_waiting;
    static constexpr int kReserved = 4;
};
