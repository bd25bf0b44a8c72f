#pragma once
#include <string>

// What a rewarded video reports to the game, always from the engine loop on the main thread.
struct AdReward {
    std::string sPlacementId;
    std::string sName;
    int iAmount = 0;
};

struct AdError {
    int iCode = 0;
    std::string sMessage;
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void OnRewardVideoLoaded() {}
    virtual void OnRewardVideoCached() {}
    virtual void OnRewardVideoShown() {}
    virtual void OnRewardVideoExposure() {}
    virtual void OnRewardVideoClick() {}
    virtual void OnRewardVideoComplete() {}
    virtual void OnRewardVideoReward(const AdReward&) {}
    virtual void OnRewardVideoClosed() {}
    virtual void OnRewardVideoError(const AdError&) {}
};
