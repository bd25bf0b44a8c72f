#pragma once
#include <string>

#include "platform/core/SingletonBehaviour.h"

class AudioSource;

// Plays the background music and overlapping sound effects, all addressed by short names
// under "sound/", with a step-by-step music fade-out. A piece with an intensity layer
// ("<name>_drive") plays it in step, as loud as the match asks: more from the middle waves,
// all of it in the last wave and for a few seconds when a charge starts. The player's settings can
// switch the music and the effects off; the choice is kept in the profile.
class SFXPlayer : public SingletonBehaviour<SFXPlayer> {
    CK_BEHAVIOUR(SFXPlayer, SingletonBehaviour<SFXPlayer>)
public:
    AudioSource* musicSource = nullptr;
    AudioSource* soundSource = nullptr;
    AudioSource* layerSource = nullptr;

    void PlaySound(const std::string& sound);
    void PlayMusic(const std::string& music);
    void MusicFadeOut();
    void StopMusic();
    void DisableSFX();
    void EnableSFX();
    bool IsMusicFadingOut() const { return m_bMusicFadeOut; }
    // The match's progress sets how much of the layer plays.
    void FollowWave(int iWave, int iWaves);
    // A charge: the whole layer for a few seconds.
    void MusicSting();
    // The share of the layer playing now (0..1), under the music's own volume.
    float MusicIntensity() const { return m_fStingLeft > 0.f ? 1.f : m_fIntensity; }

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
    // Pause or resume the music and its layer together, so they stay in step.
    void PauseMusic(bool bPause);
    void ApplyLayerVolume();
    bool m_bMusicFadeOut = false;
    float m_fIntensity = 0;
    float m_fStingLeft = 0;  // seconds
    bool m_bMusicOn = true;
    bool m_bEffectsOn = true;
};
