/*
 * Passes a source's play, pause, stop and volume requests to the AudioSystem, looked up afresh
 * through the current engine on each call; without one, a play does nothing. The clip sounds on
 * one channel, taken at the first play and kept through Stop until OnRemove gives it back.
 * One-shots take no channel of the source's own: the system ties them to it by its address.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace {
AudioSystem* System() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::SetVolume(float fVolume) {
    m_fVolume = std::clamp(fVolume, 0.f, 1.f);
    if (AudioSystem* s = System(); s && m_iChannel >= 0)
        s->SetChannelVolume(m_iChannel, m_fVolume);
}

AudioSystem* AudioSource::TakeChannel() {
    AudioSystem* s = System();
    if (!s || !m_pClip)
        return nullptr;
    // With no channel free this stays -1: the source still counts as playing, and its next play
    // asks again.
    if (m_iChannel < 0)
        m_iChannel = s->AcquireChannel();
    m_bPlaying = true;
    m_bPaused = false;
    return s;
}

void AudioSource::Play() {
    if (AudioSystem* s = TakeChannel())
        s->PlayOnChannel(m_iChannel, *m_pClip, loop, m_fVolume);
}

void AudioSource::PlayFollowing(const AudioSource& leader) {
    if (AudioSystem* s = TakeChannel())
        s->PlayFollowing(m_iChannel, *m_pClip, leader.channel(), m_fVolume);
}

void AudioSource::Pause() {
    if (!m_bPlaying)
        return;
    m_bPaused = true;
    if (AudioSystem* s = System(); s && m_iChannel >= 0)
        s->PauseChannel(m_iChannel, true);
}

void AudioSource::UnPause() {
    if (!m_bPaused)
        return;
    m_bPaused = false;
    if (AudioSystem* s = System(); s && m_iChannel >= 0)
        s->PauseChannel(m_iChannel, false);
}

void AudioSource::Stop() {
    m_bPlaying = m_bPaused = false;
    if (AudioSystem* s = System()) {
        if (m_iChannel >= 0)
            s->HaltChannel(m_iChannel);
        s->HaltOneShotsOf(*this);
    }
}

void AudioSource::PlayOneShot(const AudioClip* pClip, float fVolumeScale) {
    AudioSystem* s = System();
    if (!s || !pClip)
        return;
    // The product is clamped, not the scale: volume 0.5 scaled by 3 plays at 1.
    s->PlayOneShot(*this, *pClip, std::clamp(m_fVolume * fVolumeScale, 0.f, 1.f));
}

void AudioSource::OnRemove() {
    if (AudioSystem* s = System()) {
        if (m_iChannel >= 0) {
            // Halting first also drops a start still waiting for its clip, which could otherwise
            // sound on a channel another source holds by then.
            s->HaltChannel(m_iChannel);
            s->ReleaseChannel(m_iChannel);
        }
        s->HaltOneShotsOf(*this);
    }
    m_iChannel = -1;
}
