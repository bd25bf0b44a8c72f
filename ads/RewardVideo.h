#pragma once
#include <functional>
#include <memory>

#include "kinds/TextKeys.h"
#include "platform/core/Behaviour.h"

class RewardedVideo;

// The game's one rewarded-video slot: keeps a video loaded from the network, shows it on
// request and runs the requester's callback from its own frame update once a video closes
// after its reward.
class RewardVideo : public Behaviour {
    CK_BEHAVIOUR(RewardVideo, Behaviour)

public:
    using Callback = std::function<void()>;
    // The notice, in the player's language, when no video has loaded yet.
    static constexpr const char* kNotLoadedKey = TextKeys::VideoNotLoaded;
    static constexpr const char* kClosedEarlyKey = TextKeys::VideoClosedEarly;
    static void ShowNotLoadedNotice();

private:
    std::shared_ptr<RewardedVideo> m_ad;
    bool m_bSoundOn = true;
    bool m_bReady = false;
    Callback m_callback;
    bool m_bRewardDue = false;

public:
    // The load step: a fresh video object and listener for the configured placement.
    void Load();
    // True when a video is being shown (the callback is kept); false with a toast otherwise.
    bool Show(Callback callback);

    bool IsReady() const { return m_bReady; }
    RewardedVideo* ad() const { return m_ad.get(); }

    // For the listener.
    void SetReady(bool bReady) { m_bReady = bReady; }
    void SetRewardDue() { m_bRewardDue = true; }
    // Asks the same video object for the next video.
    void RequestNext();

protected:
    void Update() override;
};
