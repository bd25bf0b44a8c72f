#pragma once
#include "platform/core/Component.h"

class AudioClip;
class AudioSystem;

// A source of sound on an object: one clip that plays, pauses and stops (music), and
// overlapping one-shots (effects). Volume stays within 0 and 1.
class AudioSource : public Component {
public:
    const char* TypeName() const override { return "AudioSource"; }

    const AudioClip* clip() const { return m_pClip; }
    void SetClip(const AudioClip* pClip) { m_pClip = pClip; }
    float volume() const { return m_fVolume; }
    void SetVolume(float fVolume);
    bool loop = false;

    void Play();
    // Plays the clip looped in step with the leader's (an intensity layer of its music).
    void PlayFollowing(const AudioSource& leader);
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return m_bPlaying && !m_bPaused; }
    bool isPaused() const { return m_bPaused; }
    void PlayOneShot(const AudioClip* pClip, float fVolumeScale = 1);

    int channel() const { return m_iChannel; }

protected:
    void OnRemove() override;

private:
    // The system, once the source holds a channel and counts as playing; null without a clip
    // or a system.
    AudioSystem* TakeChannel();

    const AudioClip* m_pClip = nullptr;
    float m_fVolume = 1;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    int m_iChannel = -1;  // the source's own channel for its clip
};
