#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EngineSystem.h"

class RewardedVideo;

// How tests and the headless runner make the stand-in network behave instead of a viewer:
// whether loads find a video, and whether a shown video is watched through to its reward or
// closed early.
struct AdsScript {
    bool bReady = true;
    bool bWatchToEnd = true;
};

// The stand-in advertising SDK: initialised with the application id, it keeps one rewarded
// video per placement id and advances them on real time once a frame, right after the
// interface has taken its clicks, so their reports reach the game on the main thread inside
// the loop, while the time scale is 0 too.
class AdsSdk : public EngineSystem {
public:
    void OnDispatchInput() override;

    // Initialises the network for the application (an empty id: no publisher's, the stand-in
    // offers only); again with the same id changes nothing.
    static void Init(const std::string& sAppId);
    static bool IsInitialised();
    static std::string AppId();
    // The rewarded video of a placement, the same object for every call; null (with an error
    // line) before Init or for an empty placement id.
    static std::shared_ptr<RewardedVideo> CreateRewardedVideo(const std::string& sPlacementId);
    // Whether any video is on screen.
    static bool IsShowing();

    // Scripts the running engine's network (forgotten with the engine).
    static void SetScript(bool bReady, bool bWatchToEnd);
    static void ClearScript();

private:
    static AdsSdk* Current();

    std::string m_sAppId;
    bool m_bInitialised = false;
    std::map<std::string, std::shared_ptr<RewardedVideo>> m_videos;
    std::optional<AdsScript> m_script;
};
