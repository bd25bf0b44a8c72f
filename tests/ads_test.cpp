/*
 * Drives the rewarded-video path from AdManager through its RewardVideo slot to the SDK and the
 * video screen, stepping engine time by hand. Most cases share a fixture that loads a scene with
 * the gateway; they script the SDK's outcome, wait for the load, request a video and then check
 * the callback count, the toast or the music. The last case stands apart: it draws the video
 * screen on its own and measures pixels of the captured frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ads/AdManager.h"
#include "ads/RewardVideo.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "platform/ads/AdVideoScreen.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/Device.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "scenes/GameScenes.h"
#include "tests/support/FrameTest.h"
#include "tests/support/TestEngine.h"

namespace {
// The first scene's services with the gateway initialised, and the music playing.
class AdsTest : public ::testing::Test {
protected:
    TestEngine t;
    AdManager* ads = nullptr;
    int calls = 0;
    // Stays -1 until the callback has run, so a check against the frame of the request also fails
    // when no reward came.
    int callFrame = -1;

    AdsTest() {
        // The scene is built inside LoadSceneNow, so ads is null until that call returns.
        Scenes::Register("AdsScene", [this] {
            Node::Create("Main Camera")->AddComponent<Camera>();
            GameScenes::BuildPersistentServices();
            ads = Node::Create("AdManager")->AddComponent<AdManager>();
            ads->InitSDK();
        });
        t.LoadSceneNow("AdsScene");
        t.Frames(1);
        SFXPlayer::Instance()->PlayMusic("bg0");
    }
    // Time::scale is static and some tests set it to 0; without this the next test would start
    // paused.
    ~AdsTest() override { Time::scale = 1; }

    RewardVideo& Slot() const { return *ads->m_rewardVideo; }
    AudioSource& Music() const { return *SFXPlayer::Instance()->musicSource; }
    // The extra 0.1 s carries the wait past the frame in which the load finishes.
    void WaitForLoad() { t.Seconds(RewardedVideo::kLoadSeconds + 0.1f); }
    // Asks for a video whose callback counts its runs and notes the frame of the first.
    bool Request() {
        return ads->ShowRewardVideoAd([this] {
            if (++calls == 1)
                callFrame = Time::frame;
        });
    }
};
}  // namespace

TEST_F(AdsTest, InitialisesWithTheBuildSettingsAndLoadsAfterARealTimeDelay) {
    EXPECT_TRUE(AdsSdk::IsInitialised());
    EXPECT_EQ(AdsSdk::AppId(), CROWNKEEP_ADS_APP_ID);
    ASSERT_NE(Slot().ad(), nullptr);
    EXPECT_EQ(Slot().ad()->placementId(), CROWNKEEP_AD_PLACEMENT_ID);
    EXPECT_FALSE(Slot().ad()->muted());
    // With game time stopped, the load can only finish if it counts real time. The two waits
    // bracket the moment: not ready 0.1 s before kLoadSeconds, ready about 0.1 s after it.
    Time::scale = 0;
    t.Seconds(RewardedVideo::kLoadSeconds - 0.1f);
    EXPECT_FALSE(Slot().IsReady());
    t.Seconds(0.2f);
    EXPECT_TRUE(Slot().IsReady());
    // The gateway serves the scenes after its own.
    Scenes::Register("AdsLaterScene", [] {});
    // Replaces the scene that created the gateway; the same instance and its loaded video must
    // still be there afterwards.
    t.LoadSceneNow("AdsLaterScene");
    t.Frames(1);
    EXPECT_EQ(AdManager::Instance(), ads);
    EXPECT_TRUE(Slot().IsReady());
}

TEST_F(AdsTest, WatchedVideoRunsTheCallbackOnceOnALaterFrameWhilePaused) {
    // The first flag says whether the network has a video to give, the second whether the viewer
    // watches it to the end; false there closes it after kEarlyCloseSeconds.
    AdsSdk::SetScript(true, true);
    WaitForLoad();
    Time::scale = 0;
    const int showFrame = Time::frame;
    ASSERT_TRUE(Request());
    EXPECT_EQ(calls, 0);
    t.Frames(2);
    EXPECT_TRUE(AdsSdk::IsShowing());
    EXPECT_NE(Node::Find("AdVideoScreen"), nullptr);
    // Two frames have already run, so this stops a little under 0.2 s before the end of the video,
    // and the next wait goes a little over 0.2 s past it.
    t.Seconds(RewardedVideo::kVideoSeconds - 0.2f);
    EXPECT_EQ(calls, 0);
    t.Seconds(0.4f);
    EXPECT_EQ(calls, 1);
    EXPECT_GT(callFrame, showFrame);
    EXPECT_FALSE(AdsSdk::IsShowing());
    // A long idle stretch, so that a callback run a second time would show up in the count.
    t.Seconds(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Node::Find("AdVideoScreen"), nullptr);
}

TEST_F(AdsTest, TheGameIsSilentWhileAVideoPlays) {
    // The music's state depends on the audio system, so an engine without one skips the test
    // instead of failing it.
    if (!Engine::Current().GetSystem<AudioSystem>())
        GTEST_SKIP() << "this engine has no audio service";
    ASSERT_TRUE(Music().isPlaying());
    AdsSdk::SetScript(true, false);
    WaitForLoad();
    ASSERT_TRUE(Request());
    // The request only starts the video; by the second frame it is showing and the music has been
    // paused.
    t.Frames(2);
    EXPECT_TRUE(Music().isPaused());
    t.Seconds(RewardedVideo::kEarlyCloseSeconds);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AdsTest, ClosingEarlyGrantsNothingSaysWhyAndLoadsTheNextVideo) {
    AdsSdk::SetScript(true, false);
    WaitForLoad();
    ASSERT_TRUE(Request());
    t.Seconds(RewardedVideo::kEarlyCloseSeconds + 0.1f);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_EQ(Device::LastToast(), "The reward needs the whole video.");
    // Closing has used up the video and the next one is still loading.
    EXPECT_FALSE(Slot().IsReady());
    // One wait serves two checks: it runs past the moment the full video would have paid out, and
    // it gives the next load time to finish.
    t.Seconds(RewardedVideo::kVideoSeconds);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Slot().IsReady());
}

TEST_F(AdsTest, TheCloseButtonEndsTheVideoAndNothingBelowItTakesTheTap) {
    int below = 0;
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>();
    Node* button = Node::Create("Under", &canvas->transform);
    // Stretched over the whole canvas, so a tap that got through the video screen anywhere would
    // be counted.
    button->AddComponent<UiRect>()->Stretch();
    button->AddComponent<Image>();
    button->AddComponent<Button>()->onClick.AddListener([&] { ++below; });

    WaitForLoad();
    ASSERT_TRUE(Request());
    t.Seconds(1);
    Node* screen = Node::Find("AdVideoScreen");
    ASSERT_NE(screen, nullptr);
    // A point on the video away from its close button: the tap must neither end the video nor
    // reach the button underneath.
    t.Tap({320, 300});
    t.Frames(1);
    EXPECT_TRUE(AdsSdk::IsShowing());
    // The position is read from the live screen, so the test follows the close button if the
    // layout moves.
    UiRect* close = screen->transform.Find("Video/Close")->node().GetComponent<UiRect>();
    t.Tap(close->GetScreenRect().center());
    t.Frames(1);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_EQ(below, 0);
    t.Seconds(RewardedVideo::kVideoSeconds);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, WithoutAReadyVideoTheToastShowsAndNothingElseHappens) {
    // Before the load has finished.
    EXPECT_FALSE(Request());
    EXPECT_TRUE(Device::IsToastVisible());
    EXPECT_EQ(Device::LastToast(), GlobalConfig::Language(RewardVideo::kNotLoadedKey));
    t.Frames(2);
    EXPECT_FALSE(AdsSdk::IsShowing());

    // A network with no video to give.
    AdsSdk::SetScript(false, true);
    // Asks again under the new script, since the fixture's own request was made before it was set.
    Slot().Load();
    WaitForLoad();
    EXPECT_FALSE(Slot().IsReady());
    EXPECT_TRUE(Log::Contains("OnError"));
    EXPECT_FALSE(Request());
    // Longer than a whole video, so a callback kept from either refused request would have had
    // time to run.
    t.Seconds(RewardedVideo::kVideoSeconds + 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, TwoRewardsInARowRunTheirOwnCallbacksOnce) {
    AdsSdk::SetScript(true, true);
    int first = 0, second = 0;
    WaitForLoad();
    ASSERT_TRUE(ads->ShowRewardVideoAd([&] { ++first; }));
    t.Seconds(RewardedVideo::kVideoSeconds + 0.2f);
    ASSERT_EQ(first, 1);
    // No explicit Load is needed here: the slot fetches its next video by itself once the last one
    // has closed.
    WaitForLoad();
    ASSERT_TRUE(ads->ShowRewardVideoAd([&] { ++second; }));
    t.Seconds(RewardedVideo::kVideoSeconds + 0.2f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, AnUnattendedVideoEndsItselfAfterItsReward) {
    AdsSdk::SetScript(true, false);
    // The script set just above would close the video early. That it is still showing after its
    // full length proves that clearing took effect.
    AdsSdk::ClearScript();
    WaitForLoad();
    ASSERT_TRUE(Request());
    t.Seconds(RewardedVideo::kVideoSeconds + 0.2f);
    EXPECT_TRUE(AdsSdk::IsShowing());
    EXPECT_EQ(calls, 0);  // the reward is only delivered when the video closes
    t.Seconds(RewardedVideo::kAutoCloseSeconds);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_EQ(calls, 1);
}

namespace {
class AdScreenFrameTest : public FrameTest {
protected:
    AdScreenFrameTest() : FrameTest("ads_test") {}
};
}  // namespace

// The countdown ring's text stays clear of the ring (its inner edge 26 px from the centre),
// whether it counts seconds or says the reward is in.
TEST_F(AdScreenFrameTest, CountdownTextStaysInsideTheRing) {
    Resources::SetRoots("");
    Node::Create("Main Camera")->AddComponent<Camera>();
    // The empty weak pointer means no video stands behind the screen; the test alone sets its
    // state through Update.
    AdVideoScreen screen{std::weak_ptr<RewardedVideo>()};
    const Rect ring = Node::Find("Countdown")->GetComponent<UiRect>()->GetScreenRect();
    for (const bool bRewarded : {false, true}) {
        SCOPED_TRACE(bRewarded ? "OK" : "seconds");
        screen.Update(bRewarded ? 1.f : 0.f, bRewarded);
        const FrameCapture shot = Shot(bRewarded ? "ok" : "seconds");
        // Distance from the ring's centre to the farthest near-white pixel, measured at pixel
        // centres, hence the 0.5. Whatever is within 40 of white counts as text, so a ring drawn
        // in such a colour would fail the test.
        float farthest = 0;
        for (int y = int(ring.y); y < int(ring.yMax()); ++y)
            for (int x = int(ring.x); x < int(ring.xMax()); ++x)
                if (shot.At(x, y).Near({255, 255, 255}, 40))
                    farthest = std::max(farthest, std::hypot(x + 0.5f - ring.center().x,
                                                             y + 0.5f - ring.center().y));
        // With no text at all the distance would stay 0 and pass the upper limit, so this lower
        // limit has to hold as well. The upper one keeps 3 px free inside the ring's inner edge at
        // 26.
        EXPECT_GT(farthest, 5.f);  // the text is there
        EXPECT_LT(farthest, 23.f);
    }
}
