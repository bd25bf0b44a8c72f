#pragma once
#include <string>

#include "platform/core/SingletonBehaviour.h"

class AudioSource;

// Plays the background music and overlapping sound effects, all addressed by short names
// under "sound/", with a step-by-step music fade-out.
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

protected:
    void Start() override;
    void StepUpdate() override;

private:
    bool m_bMusicFadeOut = false;
};
