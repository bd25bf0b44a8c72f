#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Resources.h"

namespace {
constexpr int kRate = 22050;
}

AudioSystem::AudioSystem(bool bSilent) : m_bSilent(bSilent) {
    if (!m_bSilent) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
            Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
            Log::Warning(std::string("No sound device, playing silently: ") + SDL_GetError());
            m_bSilent = true;
        } else {
            Mix_AllocateChannels(kChannels);
            Mix_ReserveChannels(kReserved);
        }
    }
    for (int i = kReserved - 1; i >= 0; --i)
        m_freeChannels.push_back(i);
    m_oneShotOwner.assign(kChannels, nullptr);
}

AudioSystem::~AudioSystem() {
    if (!m_bSilent) {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : m_clips)
            if (clip->chunk())
                Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->chunk()));
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

const AudioClip* AudioSystem::LoadClip(const std::string& sPath) {
    auto it = m_clips.find(sPath);
    if (it != m_clips.end())
        return it->second.get();
    std::string file = Resources::FindFile(sPath, {".wav", ".ogg"});
    std::unique_ptr<AudioClip> clip;
    if (!file.empty()) {
        if (m_bSilent) {
            // The silent backend knows a clip's length from its WAV header without decoding it.
            SDL_AudioSpec wav;
            Uint8* buf = nullptr;
            Uint32 len = 0;
            float length = 0;
            if (SDL_LoadWAV(file.c_str(), &wav, &buf, &len)) {
                int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
                if (bytesPerFrame > 0 && wav.freq > 0)
                    length =
                        static_cast<float>(len / static_cast<Uint32>(bytesPerFrame)) / wav.freq;
                SDL_FreeWAV(buf);
            }
            clip = std::make_unique<AudioClip>(sPath, nullptr, length);
        } else if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
            float length = static_cast<float>(chunk->alen) / (kRate * 2 * 2);
            clip = std::make_unique<AudioClip>(sPath, chunk, length);
        } else {
            Log::Warning("Sound file '" + file + "' could not be read: " + Mix_GetError());
        }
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
    if (m_bSilent || iChannel < 0 || !clip.chunk())
        return;
    Mix_Volume(iChannel, static_cast<int>(fVolume * MIX_MAX_VOLUME));
    Mix_PlayChannel(iChannel, static_cast<Mix_Chunk*>(clip.chunk()), bLoop ? -1 : 0);
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClip& clip, float fVolume) {
    Record(clip, true);
    if (m_bSilent || !clip.chunk())
        return;
    int c = Mix_PlayChannel(-1, static_cast<Mix_Chunk*>(clip.chunk()), 0);
    if (c >= 0 && c < kChannels) {
        Mix_Volume(c, static_cast<int>(fVolume * MIX_MAX_VOLUME));
        m_oneShotOwner[static_cast<size_t>(c)] = &source;
    }
}

void AudioSystem::SetChannelVolume(int iChannel, float fVolume) {
    if (!m_bSilent && iChannel >= 0)
        Mix_Volume(iChannel, static_cast<int>(fVolume * MIX_MAX_VOLUME));
}

void AudioSystem::PauseChannel(int iChannel, bool bPause) {
    if (m_bSilent || iChannel < 0)
        return;
    if (bPause)
        Mix_Pause(iChannel);
    else
        Mix_Resume(iChannel);
}

void AudioSystem::HaltChannel(int iChannel) {
    if (!m_bSilent && iChannel >= 0)
        Mix_HaltChannel(iChannel);
}

void AudioSystem::HaltOneShotsOf(const AudioSource& source) {
    for (size_t c = 0; c < m_oneShotOwner.size(); ++c)
        if (m_oneShotOwner[c] == &source) {
            if (!m_bSilent && Mix_Playing(static_cast<int>(c)))
                Mix_HaltChannel(static_cast<int>(c));
            m_oneShotOwner[c] = nullptr;
        }
}
