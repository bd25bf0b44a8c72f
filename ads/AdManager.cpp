#include "ads/AdManager.h"

#include "ads/RewardVideo.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/core/Node.h"

CK_METHODS(AdManager)

void AdManager::Start() {
    KeepAcrossScenes(&node());
}

void AdManager::InitSDK() {
    // Once a run: the title that Home brings back finds the network started and its video
    // loading or loaded.
    if (m_rewardVideo)
        return;
    AdsSdk::Init(CROWNKEEP_ADS_APP_ID);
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

void AdManager::CloseRewardVideoAd() {
    if (RewardVideo* slot = m_rewardVideo.get())
        if (RewardedVideo* ad = slot->ad(); ad && ad->IsShowing())
            ad->Close();
}
