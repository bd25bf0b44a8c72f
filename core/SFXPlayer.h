#pragma once
#include <string>

#include "platform/core/SingletonBehaviour.h"

class AudioSource;

// Plays the background music and overlapping sound effects, all addressed by short names
// under "sound/", with a step-by-step music fade-out. The player's settings can switch the
// music and the effects off; the choice is kept in the profile.
class SFXPlayer : public SingletonBehaviour<SFXPlayer> {
    CK_BEHAVIOUR(SFXPlayer, SingletonBehaviour<SFXPlayer>)
public:
    AudioSource* musicSource = nullptr;
    AudioSource* soundSource = nullptr;

    void PlaySound(const std::string& sound);
    void PlayMusic(const std::string& music);
    void MusicFadeOut();
    void StopMusic();
    void DisableSFX();
    void EnableSFX();
    bool IsMusicFadingOut() const { return m_bMusicFadeOut; }

    bool MusicOn() const { return m_bMusicOn; }
    bool EffectsOn() const { return m_bEffectsOn; }
    // Switched back on, the music asked for last starts again.
    void SetMusicOn(bool bOn);
    void SetEffectsOn(bool bOn);

protected:
    void OnCreate() override;
    void Start() override;
    void StepUpdate() override;

private:
    bool m_bMusicFadeOut = false;
    bool m_bMusicOn = true;
    bool m_bEffectsOn = true;
};
