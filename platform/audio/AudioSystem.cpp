#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Resources.h"

namespace {
constexpr int kRate = 44100;  // twice the sounds' own rate: the conversion is exact
// Small buffers keep a tap's sound within a few milliseconds of the tap. Browsers schedule
// audio coarsely and would stutter on the smallest.
#ifdef __EMSCRIPTEN__
constexpr int kBufferFrames = 512;
#else
constexpr int kBufferFrames = 256;
#endif
// Music starts from silence instead of at full level mid-phrase.
constexpr float kMusicFadeInSeconds = 0.25f;
// Starts of one effect closer than this are heard as one.
constexpr float kTogetherSeconds = 0.01f;
}  // namespace

AudioSystem::AudioSystem(bool bSilent)
    : m_bSilent(bSilent), m_iRate(kRate), m_iBufferFrames(kBufferFrames) {
    if (!m_bSilent) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
            Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
            m_bSilent = true;
        } else {
            int iRate = kRate, iChannels = 2;
            Uint16 format = AUDIO_S16SYS;
            Mix_QuerySpec(&iRate, &format, &iChannels);
            m_iRate = iRate;
        }
    }
    m_mixer = std::make_unique<Mixer>(m_iRate);
    if (!m_bSilent)
        Mix_HookMusic(&AudioSystem::FillDevice, this);
    for (int i = kReserved - 1; i >= 0; --i)
        m_freeChannels.push_back(i);
    m_oneShotOwner.assign(Mixer::kChannels, nullptr);
}

AudioSystem::~AudioSystem() {
    if (!m_bSilent) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::FillDevice(void* pSelf, unsigned char* pStream, int iBytes) {
    auto* self = static_cast<AudioSystem*>(pSelf);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_mixer->Render(reinterpret_cast<int16_t*>(pStream),
                          static_cast<size_t>(iBytes) / (2 * sizeof(int16_t)));
}

void AudioSystem::Decode(const AudioClip& clip) const {
    const std::string& file = clip.file();
    const bool bWav = file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0;
    if (bWav) {
        SDL_AudioSpec wav;
        Uint8* pBuffer = nullptr;
        Uint32 iLength = 0;
        if (!SDL_LoadWAV(file.c_str(), &wav, &pBuffer, &iLength)) {
            Log::Warning("Sound file '" + file + "' could not be read: " + SDL_GetError());
            return;
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, m_iRate) <
            0) {
            Log::Warning("Sound file '" + file + "' has a format that cannot be played");
            SDL_FreeWAV(pBuffer);
            return;
        }
        std::vector<Uint8> work(static_cast<size_t>(iLength) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), pBuffer, iLength);
        SDL_FreeWAV(pBuffer);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(iLength);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Sound file '" + file + "' could not be converted: " + SDL_GetError());
            return;
        }
        clip.m_samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        std::memcpy(clip.m_samples.data(), work.data(), clip.m_samples.size() * sizeof(int16_t));
    } else if (!m_bSilent) {
        // Compressed files (the browser's) through SDL2_mixer, in the device's stereo format.
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            Log::Warning("Sound file '" + file + "' could not be read: " + Mix_GetError());
            return;
        }
        const auto* pStereo = reinterpret_cast<const int16_t*>(chunk->abuf);
        clip.m_samples.resize(chunk->alen / (2 * sizeof(int16_t)));
        for (size_t i = 0; i < clip.m_samples.size(); ++i)
            clip.m_samples[i] = static_cast<int16_t>((pStereo[2 * i] + pStereo[2 * i + 1]) / 2);
        Mix_FreeChunk(chunk);
    }
    clip.m_fLength = static_cast<float>(clip.m_samples.size()) / static_cast<float>(m_iRate);
}

const AudioClip* AudioSystem::LoadClip(const std::string& sPath) {
    auto it = m_clips.find(sPath);
    if (it != m_clips.end())
        return it->second.get();
    std::string file = Resources::FindFile(sPath, {".wav", ".ogg"});
    std::unique_ptr<AudioClip> clip;
    if (!file.empty()) {
        clip = std::make_unique<AudioClip>(sPath, file, *this);
        // With a device, a sound that cannot be decoded is known now and counts as missing.
        if (!m_bSilent && clip->samples().empty())
            clip.reset();
    }
    const AudioClip* raw = clip.get();
    m_clips[sPath] = std::move(clip);  // a missing sound is remembered as missing
    return raw;
}

void AudioSystem::Record(const AudioClip& clip, bool bOneShot) {
    // Kept for tests and diagnostics; a long session must not grow it without bound.
    constexpr size_t kMaxLog = 20000;
    if (m_log.size() >= kMaxLog)
        m_log.erase(m_log.begin(), m_log.begin() + kMaxLog / 2);
    m_log.push_back({clip.name(), bOneShot, Time::frame});
}

int AudioSystem::CountPlayed(const std::string& sClip) const {
    return static_cast<int>(std::count_if(m_log.begin(), m_log.end(),
                                          [&](const Played& p) { return p.sClip == sClip; }));
}

void AudioSystem::StartRecording() {
    if (!m_bSilent)
        return;
    m_bRecording = true;
    m_recording.clear();
    // The recording's clock is the game's: its first sample is the present moment.
    m_recording.assign(static_cast<size_t>(std::llround(Time::realTime * m_iRate)), 0);
}

size_t AudioSystem::clippedSamples() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mixer->clippedSamples();
}

size_t AudioSystem::FramesToNextBuffer() const {
    if (!m_bRecording)
        return 0;
    // A device picks a new sound up at its next buffer; the recording does the same.
    const auto iNow = static_cast<size_t>(std::llround(Time::realTime * m_iRate));
    const auto iBuffer = static_cast<size_t>(m_iBufferFrames);
    const size_t iNext = (iNow + iBuffer - 1) / iBuffer * iBuffer;
    return iNext > m_recording.size() ? iNext - m_recording.size() : 0;
}

void AudioSystem::OnPollInput() {
    if (!m_bRecording)
        return;
    const auto iNow = static_cast<size_t>(std::llround(Time::realTime * m_iRate));
    const auto iBuffer = static_cast<size_t>(m_iBufferFrames);
    std::vector<int16_t> stereo(2 * iBuffer);
    std::lock_guard<std::mutex> lock(m_mutex);
    while (m_recording.size() + iBuffer <= iNow) {
        m_mixer->Render(stereo.data(), iBuffer);
        for (size_t i = 0; i < iBuffer; ++i)
            m_recording.push_back(stereo[2 * i]);
    }
}

int AudioSystem::AcquireChannel() {
    if (m_freeChannels.empty())
        return -1;
    int c = m_freeChannels.back();
    m_freeChannels.pop_back();
    return c;
}

void AudioSystem::ReleaseChannel(int iChannel) {
    if (iChannel >= 0 && iChannel < kReserved)
        m_freeChannels.push_back(iChannel);
}

void AudioSystem::PlayOnChannel(int iChannel, const AudioClip& clip, bool bLoop, float fVolume) {
    Record(clip, false);
    if (iChannel < 0 || !Hearing())
        return;
    const std::vector<int16_t>& samples = clip.samples();  // decoded outside the mixer's lock
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->Start(iChannel, samples, fVolume, bLoop, bLoop ? kMusicFadeInSeconds : 0.f,
                   FramesToNextBuffer());
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClip& clip, float fVolume) {
    Record(clip, true);
    if (!Hearing())
        return;
    const std::vector<int16_t>& samples = clip.samples();  // decoded outside the mixer's lock
    std::lock_guard<std::mutex> lock(m_mutex);
    // The same effect twice at once (one ball hitting three soldiers, a helmet and its
    // armour breaking together) would only be the one sound louder: it sounds once.
    const auto iTogether = static_cast<size_t>(kTogetherSeconds * static_cast<float>(m_iRate));
    if (m_mixer->StartedWithin(samples, iTogether))
        return;
    const int c = m_mixer->IdleChannel(kReserved);
    if (c < 0)
        return;  // every channel is busy: the newest effect is the one that gives way
    m_mixer->Start(c, samples, fVolume, false, 0.f, FramesToNextBuffer());
    m_oneShotOwner[static_cast<size_t>(c)] = &source;
}

void AudioSystem::SetChannelVolume(int iChannel, float fVolume) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->SetGain(iChannel, fVolume);
}

void AudioSystem::PauseChannel(int iChannel, bool bPause) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->Pause(iChannel, bPause);
}

void AudioSystem::HaltChannel(int iChannel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mixer->Stop(iChannel);
}

void AudioSystem::HaltOneShotsOf(const AudioSource& source) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t c = 0; c < m_oneShotOwner.size(); ++c)
        if (m_oneShotOwner[c] == &source) {
            m_mixer->Stop(static_cast<int>(c));
            m_oneShotOwner[c] = nullptr;
        }
}
