#pragma once
#include "ads/RewardVideo.h"
#include "platform/ads/RewardedVideoListener.h"
#include "platform/core/Object.h"

// Listens to the network's rewarded video for the game's slot: records the reports in flags
// and silences the game while a video plays. The requester's callback never runs here.
class RewardVideoAdListener : public RewardedVideoListener {
public:
    explicit RewardVideoAdListener(RewardVideo* pSlot) : m_slot(pSlot) {}

    bool m_bRewardEarned = false;

    void OnRewardVideoLoaded() override;
    void OnRewardVideoCached() override;
    void OnRewardVideoShown() override;
    void OnRewardVideoExposure() override;
    void OnRewardVideoClick() override;
    void OnRewardVideoComplete() override;
    void OnRewardVideoReward(const AdReward& reward) override;
    void OnRewardVideoClosed() override;
    void OnRewardVideoError(const AdError& error) override;

private:
    Ref<RewardVideo> m_slot;
};
