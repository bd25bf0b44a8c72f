#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/RewardedVideoListener.h"

class AdVideoScreen;
struct AdsScript;

// The stand-in network's rewarded video for one placement: a load that completes after a
// short real-time delay, a full-screen "video" with a countdown, the reward at its end and a
// close button that works at any time. Reports go to the listener from the SDK's pass of the
// engine loop, never from inside a call the game makes.
class RewardedVideo : public std::enable_shared_from_this<RewardedVideo> {
public:
    enum class State { Idle, Loading, Loaded, Showing };

    static constexpr float kLoadSeconds = 0.5f;
    static constexpr float kVideoSeconds = 5.f;
    // An unattended video closes itself this long after its end.
    static constexpr float kAutoCloseSeconds = 2.f;
    // A scripted early close comes this long after the start.
    static constexpr float kEarlyCloseSeconds = 1.f;

    static constexpr int kErrorNoFill = 20001;
    static constexpr int kErrorNotReady = 20002;

    explicit RewardedVideo(std::string sPlacementId);
    ~RewardedVideo();
    RewardedVideo(const RewardedVideo&) = delete;
    RewardedVideo& operator=(const RewardedVideo&) = delete;

    const std::string& placementId() const { return m_sPlacementId; }
    void SetListener(std::shared_ptr<RewardedVideoListener> pListener);
    void SetMute(bool bMute) { m_bMute = bMute; }
    bool muted() const { return m_bMute; }

    // Requests a video; "loaded" (or an error) follows after kLoadSeconds of real time.
    void Load();
    bool IsLoaded() const { return m_state == State::Loaded; }
    // Shows the loaded video; without one, an error report follows.
    void Show();
    // The close button: the video ends now, with its reward only if it was watched through.
    void Close();
    bool IsShowing() const { return m_state == State::Showing; }
    State state() const { return m_state; }
    // Seconds of the video watched so far.
    float watchedSeconds() const { return m_fTimer; }

    // The SDK's pass, once a frame with the frame's real seconds.
    void Advance(float fRealSeconds, const AdsScript* pScript);

private:
    using Report = std::function<void(RewardedVideoListener&)>;
    void Post(Report report);
    void AdvanceLoad(float fRealSeconds, const AdsScript* pScript);
    void AdvanceShow(float fRealSeconds, const AdsScript* pScript);
    void Finish();
    void Deliver();

    std::string m_sPlacementId;
    std::shared_ptr<RewardedVideoListener> m_pListener;
    bool m_bMute = false;
    State m_state = State::Idle;
    float m_fTimer = 0;
    bool m_bStarting = false;
    bool m_bRewarded = false;
    bool m_bCloseRequested = false;
    std::vector<Report> m_reports;
    std::unique_ptr<AdVideoScreen> m_pScreen;
};
