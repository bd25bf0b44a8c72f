/*
 * Drives three audio sources: the music, its intensity layer and the one-shot effects. PlayMusic
 * sets up a piece with its layer, which is started through PlayFollowing so that it is tied to the
 * music. FollowWave and MusicSting set the wanted intensity, and ApplyLayerVolume turns it into a
 * share of the music's volume, so it has to run after a change to either. StepUpdate counts the
 * sting down and carries out the fade that MusicFadeOut only requests.
 */
#include "core/SFXPlayer.h"

#include <algorithm>

#include "data/ProfileConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

CK_METHODS(SFXPlayer)

namespace {
const AudioClip* LoadSound(const std::string& name) {
    return AudioClip::Load("sound/" + name);
}
// How long a charge brings in the whole layer.
constexpr float kStingSeconds = 4.f;
}  // namespace

void SFXPlayer::OnCreate() {
    SingletonBehaviour<SFXPlayer>::OnCreate();
    const ProfileConfig profile;
    m_bMusicOn = profile.MusicOn();
    m_bEffectsOn = profile.EffectsOn();
}

void SFXPlayer::SetMusicOn(bool bOn) {
    m_bMusicOn = bOn;
    ProfileConfig().SetMusicOn(bOn);
    if (!musicSource)
        return;
    if (!bOn) {
        PauseMusic(true);
    } else if (musicSource->clip()) {
        // PlayMusic sets the clip even while the music is off, so the latest piece is ready here.
        musicSource->Play();
        if (layerSource && layerSource->clip())
            layerSource->PlayFollowing(*musicSource);
    }
}

void SFXPlayer::SetEffectsOn(bool bOn) {
    m_bEffectsOn = bOn;
    ProfileConfig().SetEffectsOn(bOn);
    if (!bOn && soundSource)
        soundSource->Stop();
}

void SFXPlayer::Start() {
    KeepAcrossScenes(&node());
}

void SFXPlayer::PlaySound(const std::string& sound) {
    if (soundSource && m_bEffectsOn)
        soundSource->PlayOneShot(LoadSound(sound));
}

void SFXPlayer::PlayMusic(const std::string& music) {
    const AudioClip* clip = LoadSound(music);
    if (!clip || !musicSource)
        return;  // the current music, if any, plays on
    // A new piece cancels a running fade and gets full volume, or it would start at the faded
    // level and keep sinking.
    m_bMusicFadeOut = false;
    musicSource->SetVolume(1);
    musicSource->SetClip(clip);
    if (m_bMusicOn)
        musicSource->Play();
    m_fIntensity = m_fStingLeft = 0;
    if (!layerSource)
        return;
    layerSource->Stop();
    layerSource->SetClip(LoadSound(music + "_drive"));
    ApplyLayerVolume();
    if (m_bMusicOn && layerSource->clip())
        layerSource->PlayFollowing(*musicSource);
}

void SFXPlayer::FollowWave(int iWave, int iWaves) {
    if (iWaves <= 0)
        return;
    // With 10 waves counted from 0, waves 0 to 3 give 0, 4 to 6 give 0.55, 7 and 8 give 0.8, and 9
    // gives 1. Multiplying by 3 avoids the rounding of an integer division.
    if (iWave >= iWaves - 1)
        m_fIntensity = 1.f;  // the last wave: the lift
    else if (3 * iWave >= 2 * iWaves)
        m_fIntensity = 0.8f;
    else if (3 * iWave >= iWaves)
        m_fIntensity = 0.55f;  // the middle waves bring it in
    else
        m_fIntensity = 0.f;
    ApplyLayerVolume();
}

void SFXPlayer::MusicSting() {
    m_fStingLeft = kStingSeconds;
    ApplyLayerVolume();
}

void SFXPlayer::ApplyLayerVolume() {
    if (layerSource && musicSource)
        layerSource->SetVolume(musicSource->volume() * MusicIntensity());
}

void SFXPlayer::PauseMusic(bool bPause) {
    for (AudioSource* source : {musicSource, layerSource}) {
        if (!source)
            continue;
        if (bPause)
            source->Pause();
        else
            source->UnPause();
    }
}

void SFXPlayer::MusicFadeOut() {
    m_bMusicFadeOut = true;
}

void SFXPlayer::StopMusic() {
    PauseMusic(true);
}

void SFXPlayer::DisableSFX() {
    PauseMusic(true);
    if (soundSource)
        soundSource->Stop();
}

void SFXPlayer::EnableSFX() {
    // DisableSFX leaves the player's setting untouched, so it is checked here before the music may
    // resume.
    if (m_bMusicOn)
        PauseMusic(false);
}

void SFXPlayer::StepUpdate() {
    if (m_fStingLeft > 0.f) {
        m_fStingLeft = std::max(0.f, m_fStingLeft - Time::stepSeconds);
        ApplyLayerVolume();
    }
    if (!m_bMusicFadeOut || !musicSource)
        return;
    // From full volume the fade takes about 50 steps.
    musicSource->SetVolume(musicSource->volume() - 0.02f);
    ApplyLayerVolume();
    // The source keeps the volume at or above 0; the music plays on silently.
    if (musicSource->volume() == 0.f)
        m_bMusicFadeOut = false;
}
