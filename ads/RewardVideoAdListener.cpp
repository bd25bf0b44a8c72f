#include "ads/RewardVideoAdListener.h"

#include "ads/RewardVideo.h"
#include "core/SFXPlayer.h"
#include "platform/core/Debug.h"

void RewardVideoAdListener::OnRewardVideoLoaded() {
    if (RewardVideo* slot = m_slot.get())
        slot->SetReady(true);
}

void RewardVideoAdListener::OnRewardVideoCached() {
    Debug::Log("OnRewardVideoCached");
}

void RewardVideoAdListener::OnRewardVideoShown() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->DisableSFX();
}

void RewardVideoAdListener::OnRewardVideoExposure() {
    Debug::Log("OnRewardVideoExposure");
}

void RewardVideoAdListener::OnRewardVideoClick() {
    Debug::Log("OnRewardVideoClick");
}

void RewardVideoAdListener::OnRewardVideoComplete() {
    Debug::Log("OnRewardVideoComplete");
}

void RewardVideoAdListener::OnRewardVideoReward(const AdReward&) {
    m_bRewardEarned = true;
}

void RewardVideoAdListener::OnRewardVideoClosed() {
    RewardVideo* slot = m_slot.get();
    if (slot) {
        slot->SetReady(false);
        slot->RequestNext();
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->EnableSFX();
    if (m_bRewardEarned) {
        if (slot)
            slot->SetRewardDue();
        m_bRewardEarned = false;
    }
}

void RewardVideoAdListener::OnRewardVideoError(const AdError& error) {
    Debug::Log("OnError" + error.sMessage);
}
