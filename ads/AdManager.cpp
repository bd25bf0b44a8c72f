#include "ads/AdManager.h"

#include "ads/RewardVideo.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Node.h"

CK_METHODS(AdManager, CK_METHOD(AdManager, InitSDK))

void AdManager::Start() {
    KeepAcrossScenes(&node());
}

void AdManager::InitSDK() {
    AdsSdk::Init(CROWNKEEP_AD_APP_ID);
    // One slot for the whole run, however often the first scene starts.
    if (!m_rewardVideo)
        m_rewardVideo = node().AddComponent<RewardVideo>();
    m_rewardVideo->Load();
}

bool AdManager::ShowRewardVideoAd(std::function<void()> callback) {
    if (RewardVideo* slot = m_rewardVideo.get())
        return slot->Show(std::move(callback));
    // Asked before InitSDK: there is no video, as with one that has not loaded.
    RewardVideo::ShowNotLoadedNotice();
    return false;
}
