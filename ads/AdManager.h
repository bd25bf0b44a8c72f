#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/SingletonBehaviour.h"

class RewardVideo;

// The game's single way to the advertising network: initialised once the player has agreed
// to the privacy policy, it keeps one rewarded video loaded and plays it on request. Created
// in the first scene, it serves every later scene.
class AdManager : public SingletonBehaviour<AdManager> {
    CK_BEHAVIOUR(AdManager, SingletonBehaviour<AdManager>)

public:
    Ref<RewardVideo> m_rewardVideo;

    void InitSDK();
    // True when a video is being shown; the callback runs once, only after its reward.
    bool ShowRewardVideoAd(std::function<void()> callback);
    // Ends a video on screen as its close button does (the reward only if it was earned).
    void CloseRewardVideoAd();

protected:
    void Start() override;
};
