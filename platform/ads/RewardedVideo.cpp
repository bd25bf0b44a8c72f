/*
 * Runs a rewarded video as a small state machine: Idle, Loading, Loaded, Showing and back to Idle.
 * Load, Show and Close only change state or set flags; Advance, called once a frame, moves the
 * timer on, and what happens is queued by Post and handed to the listener by Deliver at the end of
 * the pass. One timer serves both loading and showing, so it is reset at each change.
 */
#include "platform/ads/RewardedVideo.h"

#include "platform/ads/AdVideoScreen.h"
#include "platform/ads/AdsSdk.h"

RewardedVideo::RewardedVideo(std::string sPlacementId) : m_sPlacementId(std::move(sPlacementId)) {}

// Defined here because the header only declares AdVideoScreen, and the unique_ptr needs the full
// type to delete it.
RewardedVideo::~RewardedVideo() = default;

void RewardedVideo::SetListener(std::shared_ptr<RewardedVideoListener> pListener) {
    m_pListener = std::move(pListener);
}

void RewardedVideo::Load() {
    // A load in progress is not restarted, but a video already loaded is given up and loaded
    // afresh.
    if (m_state == State::Showing || m_state == State::Loading)
        return;
    m_state = State::Loading;
    m_fTimer = 0;
}

void RewardedVideo::Show() {
    if (m_state != State::Loaded) {
        Post([](RewardedVideoListener& l) {
            l.OnRewardVideoError({kErrorNotReady, "the rewarded video is not loaded"});
        });
        return;
    }
    m_state = State::Showing;
    m_fTimer = 0;
    m_bStarting = true;
    m_bRewarded = false;
    m_bCloseRequested = false;
}

void RewardedVideo::Close() {
    // Only a flag is set, so the screen is not destroyed inside the click handler of its own
    // button.
    if (m_state == State::Showing)
        m_bCloseRequested = true;
}

void RewardedVideo::Post(Report report) {
    m_reports.push_back(std::move(report));
}

void RewardedVideo::Advance(float fRealSeconds, const AdsScript* pScript) {
    if (m_state == State::Loading)
        AdvanceLoad(fRealSeconds, pScript);
    else if (m_state == State::Showing)
        AdvanceShow(fRealSeconds, pScript);
    // Runs in every state, so the error posted by a Show without a loaded video goes out even when
    // idle.
    Deliver();
}

void RewardedVideo::AdvanceLoad(float fRealSeconds, const AdsScript* pScript) {
    m_fTimer += fRealSeconds;
    if (m_fTimer < kLoadSeconds)
        return;
    m_fTimer = 0;
    if (pScript && !pScript->bReady) {
        m_state = State::Idle;
        Post([](RewardedVideoListener& l) {
            l.OnRewardVideoError({kErrorNoFill, "no video to show for this placement"});
        });
        return;
    }
    m_state = State::Loaded;
    Post([](RewardedVideoListener& l) { l.OnRewardVideoLoaded(); });
    Post([](RewardedVideoListener& l) { l.OnRewardVideoCached(); });
}

void RewardedVideo::AdvanceShow(float fRealSeconds, const AdsScript* pScript) {
    if (m_bStarting) {
        // The screen goes up in the pass after Show, so "shown" never comes inside Show.
        m_bStarting = false;
        // The screen gets a weak pointer because this video owns the screen; a shared one would
        // form a cycle. The video itself must be held by a shared_ptr for this to work.
        m_pScreen = std::make_unique<AdVideoScreen>(weak_from_this());
        Post([](RewardedVideoListener& l) { l.OnRewardVideoShown(); });
        Post([](RewardedVideoListener& l) { l.OnRewardVideoExposure(); });
    } else {
        m_fTimer += fRealSeconds;
    }
    // Tested before any closing, so a close in the same pass still reports complete, reward and
    // closed, in that order.
    if (!m_bRewarded && m_fTimer >= kVideoSeconds) {
        m_bRewarded = true;
        AdReward reward{m_sPlacementId, "reward", 1};
        Post([](RewardedVideoListener& l) { l.OnRewardVideoComplete(); });
        Post([reward](RewardedVideoListener& l) { l.OnRewardVideoReward(reward); });
    }
    if (pScript) {
        // A scripted viewer closes as soon as the reward came, or early before it.
        if (pScript->bWatchToEnd ? m_bRewarded : m_fTimer >= kEarlyCloseSeconds)
            m_bCloseRequested = true;
    } else if (m_fTimer >= kVideoSeconds + kAutoCloseSeconds) {
        // With no script the reward comes at 5 seconds and the video closes itself at 5 + 2 = 7.
        m_bCloseRequested = true;
    }
    if (m_bCloseRequested)
        Finish();
    else if (m_pScreen)
        m_pScreen->Update(m_fTimer / kVideoSeconds, m_bRewarded);
}

void RewardedVideo::Finish() {
    m_pScreen.reset();
    m_state = State::Idle;
    m_bCloseRequested = false;
    m_fTimer = 0;
    Post([](RewardedVideoListener& l) { l.OnRewardVideoClosed(); });
}

void RewardedVideo::Deliver() {
    if (m_reports.empty())
        return;
    // A report may call back into the video (the game loads the next one on "closed").
    std::vector<Report> reports;
    // Reports posted by the callbacks land in the emptied queue and wait for the next pass.
    reports.swap(m_reports);
    // This copy keeps the listener alive if a callback replaces it; with no listener the reports
    // are dropped.
    std::shared_ptr<RewardedVideoListener> listener = m_pListener;
    if (!listener)
        return;
    for (Report& report : reports)
        report(*listener);
}
