/*
 * Keeps one rewarded video per placement in the running engine's service and moves them all on
 * once a frame. The static calls find that service through Current and cope with there being none.
 * Init has to come before CreateRewardedVideo, which otherwise answers null.
 */
#include "platform/ads/AdsSdk.h"

#include "platform/ads/RewardedVideo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

AdsSdk* AdsSdk::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetSystem<AdsSdk>() : nullptr;
}

void AdsSdk::OnDispatchInput() {
    const AdsScript* script = m_script ? &*m_script : nullptr;
    // A report delivered from here may lead the game to ask for another placement's video:
    // inserting into a std::map leaves this iteration valid.
    for (auto& [placement, video] : m_videos)
        video->Advance(Time::realDeltaTime, script);
}

void AdsSdk::Init(const std::string& sAppId) {
    AdsSdk* sdk = Current();
    if (!sdk) {
        Log::Error("AdsSdk: no advertising service in this engine");
        return;
    }
    // A different id replaces the old one, while the videos already created stay in the map.
    if (sdk->m_bInitialised && sdk->m_sAppId == sAppId)
        return;
    sdk->m_sAppId = sAppId;
    sdk->m_bInitialised = true;
    // Without a publisher's id the offers are the stand-in's alone.
    Log::Line(sAppId.empty() ? "AdsSdk: initialised with the stand-in offers only"
                             : "AdsSdk: initialised for application " + sAppId);
}

bool AdsSdk::IsInitialised() {
    AdsSdk* sdk = Current();
    return sdk && sdk->m_bInitialised;
}

std::string AdsSdk::AppId() {
    AdsSdk* sdk = Current();
    return sdk ? sdk->m_sAppId : std::string();
}

std::shared_ptr<RewardedVideo> AdsSdk::CreateRewardedVideo(const std::string& sPlacementId) {
    AdsSdk* sdk = Current();
    if (!sdk || !sdk->m_bInitialised) {
        Log::Error("AdsSdk: a rewarded video was asked for before initialisation");
        return nullptr;
    }
    if (sPlacementId.empty()) {
        Log::Error("AdsSdk: a rewarded video needs a placement id");
        return nullptr;
    }
    // For a new placement the lookup inserts a null pointer, which is filled at once:
    // OnDispatchInput and IsShowing use the map's videos without a null check.
    std::shared_ptr<RewardedVideo>& video = sdk->m_videos[sPlacementId];
    if (!video)
        video = std::make_shared<RewardedVideo>(sPlacementId);
    return video;
}

bool AdsSdk::IsShowing() {
    AdsSdk* sdk = Current();
    if (!sdk)
        return false;
    for (const auto& [placement, video] : sdk->m_videos)
        if (video->IsShowing())
            return true;
    return false;
}

void AdsSdk::SetScript(bool bReady, bool bWatchToEnd) {
    if (AdsSdk* sdk = Current())
        sdk->m_script = AdsScript{bReady, bWatchToEnd};
    else
        Log::Warning("AdsSdk: no engine to script");
}

void AdsSdk::ClearScript() {
    if (AdsSdk* sdk = Current())
        sdk->m_script.reset();
}
