/*
 * Carries a video from loading to reward. The listener made in Load reports through the ready and
 * due flags; Show reads the first and keeps the callback, and Update acts on the second in a frame
 * of its own.
 */
#include "ads/RewardVideo.h"

#include <utility>

#include "ads/RewardVideoAdListener.h"
#include "data/GlobalConfig.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/services/Device.h"

CK_METHODS(RewardVideo)

void RewardVideo::Load() {
    m_bReady = false;
    m_ad = AdsSdk::CreateRewardedVideo(CROWNKEEP_AD_PLACEMENT_ID);
    if (!m_ad)
        return;
    m_ad->SetListener(std::make_shared<RewardVideoAdListener>(this));
    m_ad->SetMute(!m_bSoundOn);
    m_ad->Load();
}

void RewardVideo::ShowNotLoadedNotice() {
    Device::ShowToast(GlobalConfig::Language(kNotLoadedKey));
}

bool RewardVideo::Show(Callback callback) {
    if (!m_ad || !m_bReady) {
        ShowNotLoadedNotice();
        return false;
    }
    m_ad->Show();
    m_callback = std::move(callback);
    return true;
}

void RewardVideo::RequestNext() {
    if (m_ad)
        m_ad->Load();
}

void RewardVideo::Update() {
    if (!m_bRewardDue)
        return;
    // Cleared first: the callback may ask for the next video straight away.
    m_bRewardDue = false;
    // Emptying the member before the call lets the callback start another Show without its new
    // callback being lost.
    Callback callback = std::exchange(m_callback, nullptr);
    if (callback)
        callback();
}
