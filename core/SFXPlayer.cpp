/*
 * Plays music through one audio source and one-shot effects through another, and either may be
 * missing. Two switches, read from the profile on creation and written back on change, gate what
 * is heard. PlayMusic sets the clip, MusicFadeOut only raises a flag, and StepUpdate then lowers
 * the volume until it is silent.
 */
#include "core/SFXPlayer.h"

#include "data/ProfileConfig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

CK_METHODS(SFXPlayer, CK_METHOD(SFXPlayer, MusicFadeOut), CK_METHOD(SFXPlayer, StopMusic),
           CK_METHOD(SFXPlayer, DisableSFX), CK_METHOD(SFXPlayer, EnableSFX))

namespace {
const AudioClip* LoadSound(const std::string& name) {
    return AudioClip::Load("sound/" + name);
}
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
    if (!bOn)
        musicSource->Pause();
    else if (musicSource->clip())
        musicSource->Play();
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
    // A new track cancels a running fade and restores the volume, which a finished fade leaves at
    // 0.
    m_bMusicFadeOut = false;
    musicSource->SetVolume(1);
    // The clip is set even with the music off, so SetMusicOn(true) has something to play later.
    musicSource->SetClip(clip);
    if (m_bMusicOn)
        musicSource->Play();
}

void SFXPlayer::MusicFadeOut() {
    m_bMusicFadeOut = true;
}

void SFXPlayer::StopMusic() {
    if (musicSource)
        musicSource->Pause();
}

void SFXPlayer::DisableSFX() {
    if (musicSource)
        musicSource->Pause();
    if (soundSource)
        soundSource->Stop();
}

void SFXPlayer::EnableSFX() {
    // DisableSFX pauses the music but stops the effects, so only the music can resume, and not
    // while its setting is off.
    if (musicSource && m_bMusicOn)
        musicSource->UnPause();
}

void SFXPlayer::StepUpdate() {
    if (!m_bMusicFadeOut || !musicSource)
        return;
    // From volume 1 the fade takes about 50 steps.
    musicSource->SetVolume(musicSource->volume() - 0.02f);
    // The source keeps the volume at or above 0; the music plays on silently.
    if (musicSource->volume() == 0.f)
        m_bMusicFadeOut = false;
}
