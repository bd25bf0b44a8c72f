/*
 * Turns the network's reports into slot flags and sound changes. A reward is only noted when it
 * arrives; the close report then passes it to the slot, whose next update pays it out, while a
 * close with no reward noted ends in a toast.
 */
#include "ads/RewardVideoAdListener.h"

#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"

void RewardVideoAdListener::OnRewardVideoLoaded() {
    if (RewardVideo* slot = m_slot.get())
        slot->SetReady(true);
}

void RewardVideoAdListener::OnRewardVideoCached() {
    Log::Line("OnRewardVideoCached");
}

void RewardVideoAdListener::OnRewardVideoShown() {
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->DisableSFX();
}

void RewardVideoAdListener::OnRewardVideoExposure() {
    Log::Line("OnRewardVideoExposure");
}

void RewardVideoAdListener::OnRewardVideoClick() {
    Log::Line("OnRewardVideoClick");
}

void RewardVideoAdListener::OnRewardVideoComplete() {
    Log::Line("OnRewardVideoComplete");
}

void RewardVideoAdListener::OnRewardVideoReward(const AdReward&) {
    m_bRewardEarned = true;
}

void RewardVideoAdListener::OnRewardVideoClosed() {
    RewardVideo* slot = m_slot.get();
    if (slot) {
        // Cleared before the request, so a loaded report arriving during RequestNext would not be
        // overwritten.
        slot->SetReady(false);
        slot->RequestNext();
    }
    if (SFXPlayer* sfx = SFXPlayer::Instance())
        sfx->EnableSFX();
    if (m_bRewardEarned) {
        if (slot)
            slot->SetRewardDue();
        // Reset because this listener also serves the slot's next video, which must earn its own
        // reward.
        m_bRewardEarned = false;
    } else {
        // Closed before its end: nothing is granted, and the player is told why.
        Device::ShowToast(GlobalConfig::Language(RewardVideo::kClosedEarlyKey));
    }
}

void RewardVideoAdListener::OnRewardVideoError(const AdError& error) {
    Log::Line("OnError" + error.sMessage);
}
