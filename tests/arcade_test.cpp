#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

#include "ads/AdManager.h"
#include "arcade/ArcadeBall.h"
#include "arcade/ArcadeGameManager.h"
#include "arcade/BoardTrigger.h"
#include "core/Fade.h"
#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "platform/ads/AdsSdk.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/services/Device.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "scenes/ArcadeBuilder.h"
#include "scenes/BattlefieldBuilder.h"
#include "scenes/GameSceneContext.h"
#include "scenes/GameScenes.h"
#include "scenes/ScreensBuilder.h"
#include "tests/support/TestEngine.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/UIHudBonusCount.h"

namespace {
constexpr const char* kToday = "20240501";
constexpr const char* kTomorrow = "20240502";

// The match scene with its screens and the arcade, reached as the game reaches it: a first
// scene leaves the data holder, the sound player and the initialised ad gateway. Every
// OpenMatch builds "GameScene" afresh over the stored profile.
class ArcadeTest : public ::testing::Test {
protected:
    TestEngine t;
    GameSceneContext ctx;

    const std::filesystem::path prefs = std::filesystem::temp_directory_path() /
                                        ("crownkeep_arcade_test_" + std::to_string(::getpid()));

    void SetUp() override {
        KeyValueStore::SetDirectory(prefs.string());
        KeyValueStore::Close();
        std::filesystem::remove(prefs / KeyValueStore::kFileName);
        Device::SetFixedDate(kToday);
        Scenes::Register("ArcadeTestFirst", [] {
            GameScenes::BuildPersistentServices();
            Node::Create("AdManager")->AddComponent<AdManager>()->InitSDK();
        });
        Scenes::Register("GameScene", [this] {
            ctx = GameSceneContext{};
            BattlefieldBuilder::Build(ctx);
            ScreensBuilder::Build(ctx);
            ArcadeBuilder::Build(ctx);
        });
        t.LoadSceneNow("ArcadeTestFirst");
        t.Frames(1);
    }
    void TearDown() override {
        Device::SetFixedDate("");
        KeyValueStore::Close();
        std::filesystem::remove_all(prefs);
    }

    // A match after iFinished finished matches; the scene's first frame runs.
    void OpenMatch(int iFinished) {
        KeyValueStore::SetInt("RoundCount", iFinished);
        t.LoadSceneNow("GameScene");
        t.Frames(1);
    }

    ArcadeGameManager& arcade() const { return *ctx.arcade; }
    MainGame& game() const { return *ctx.mainGame; }
    bool Shown() const { return arcade().node().activeInTree(); }
    Node& AdMark() const { return arcade().playButtonImage->node(); }
    ArcadeBall& ball() const { return *arcade().arcadeBall; }
    Node& tip() const { return *arcade().tipGroup; }

    Node& Named(const std::string& sName) const {
        const Engine& engine = Engine::Current();
        for (const auto& obj : engine.Objects())
            if (obj->name == sName && !obj->IsDestroying())
                return *obj;
        ADD_FAILURE() << "no object " << sName;
        return *engine.Objects().front();
    }
    void TapElement(const std::string& sName) {
        t.Tap(Named(sName).GetComponent<UiRect>()->GetScreenRect().center());
        t.Frames(1);
    }
    int Played(const std::string& sClip) const {
        return Engine::Current().GetSystem<AudioSystem>()->CountPlayed(sClip);
    }
    std::string TipSprite() const {
        const Sprite* s =
            Named("PrizeNotice").transform.Find("Icon")->node().GetComponent<Image>()->sprite();
        return s ? s->path() : "";
    }
    std::string TipText() const {
        return Named("PrizeNotice").transform.Find("Text")->node().GetComponent<Text>()->text();
    }
    // Plays the day's free arcade up to the swinging ball.
    void StartSwing() {
        TapElement("PlayButton");
        t.Seconds(0.6f);
        ASSERT_TRUE(arcade().IsBallAvailable());
    }
};
}  // namespace

TEST_F(ArcadeTest, OfferedFromTheThirdMatchOn) {
    struct Case {
        int finished;
        bool shown;
    };
    for (const Case& c :
         {Case{-1, false}, Case{0, false}, Case{1, false}, Case{2, true}, Case{7, true}}) {
        SCOPED_TRACE(c.finished);
        OpenMatch(c.finished);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Named("Arcade").active(), c.shown);
        // A hidden arcade starts the match at once; a shown one holds it.
        EXPECT_EQ(game().IsGameStart(), !c.shown);
    }
}

TEST_F(ArcadeTest, SlidesInWithItsMusicAndLabels) {
    OpenMatch(2);
    EXPECT_EQ(arcade().Type(), ArcadeGameManager::ArcadeType::BeforeGame);
    // It waits 6 units to the left and has just begun to slide.
    EXPECT_LT(arcade().transform().position().x, -5.5f);
    EXPECT_EQ(Played("sound/arcade"), 1);
    EXPECT_EQ(Played("sound/slide"), 1);
    EXPECT_EQ(arcade().textTitle->text(), "Lucky Drop");
    ASSERT_EQ(arcade().Prizes().size(), 6u);
    EXPECT_EQ(arcade().Prizes()[3], (IdCount{4, 20}));

    // Every prize has its label on the board, with the small icon and the throws.
    const char* const kIcons[] = {"icon_bomb_s",     "icon_poison_s", "icon_bigball_s",
                                  "icon_snowball_s", "icon_wood_s",   "icon_stone_s"};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(arcade().listPrizeUI.at(i));
        Node& label = *arcade().listPrizeUI[i];
        EXPECT_EQ(label.FindInChildren<Image>()->sprite()->path(), kIcons[i]);
        EXPECT_EQ(label.FindInChildren<Text>()->text(),
                  "x " + std::to_string(arcade().Prizes()[i].count));
    }
    t.Seconds(1.05f);
    EXPECT_NEAR(arcade().transform().position().x, 0.f, 1e-4f);
    EXPECT_FALSE(game().IsGameStart());
}

TEST_F(ArcadeTest, FreeOncePerCalendarDayThenBehindAVideo) {
    OpenMatch(2);
    EXPECT_TRUE(arcade().IsFreePlay());
    EXPECT_FALSE(AdMark().active());
    EXPECT_TRUE(Log::Contains("今天日期：20240501，已存日期"));
    EXPECT_EQ(KeyValueStore::GetString("TodayDate"), kToday);

    // Skipped or not, the day's free play is gone.
    OpenMatch(3);
    EXPECT_FALSE(arcade().IsFreePlay());
    EXPECT_TRUE(AdMark().active());
    EXPECT_TRUE(Log::Contains("今天日期：20240501，已存日期20240501"));

    // The mark never covers the caption ("Play for a ...").
    const Rect mark = AdMark().GetComponent<UiRect>()->GetScreenRect();
    const Rect caption = Named("PlayButton")
                             .transform.Find("Caption")
                             ->node()
                             .GetComponent<UiRect>()
                             ->GetScreenRect();
    EXPECT_TRUE(mark.y >= caption.yMax() || mark.x >= caption.xMax())
        << "mark " << mark.x << "," << mark.y << " caption ends " << caption.xMax() << ","
        << caption.yMax();

    Device::SetFixedDate(kTomorrow);
    OpenMatch(4);
    EXPECT_TRUE(arcade().IsFreePlay());
    EXPECT_FALSE(AdMark().active());
    EXPECT_EQ(KeyValueStore::GetString("TodayDate"), kTomorrow);
}

TEST_F(ArcadeTest, PaidPlayWaitsForAWatchedVideo) {
    KeyValueStore::SetString("TodayDate", kToday);
    OpenMatch(2);
    ASSERT_FALSE(arcade().IsFreePlay());
    t.Seconds(1.f);  // slid in; the first video has loaded

    // Closed early: no reward, the menu stays.
    AdsSdk::SetScript(true, false);
    TapElement("PlayButton");
    EXPECT_EQ(Played("sound/click"), 1);
    t.Seconds(3.f);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_TRUE(arcade().menuGroup->active());
    EXPECT_FALSE(arcade().IsBallAvailable());

    // Watched through: the menu fades and the ball comes half a second later.
    t.Seconds(1.f);
    AdsSdk::SetScript(true, true);
    TapElement("PlayButton");
    EXPECT_TRUE(AdsSdk::IsShowing());
    t.Seconds(5.1f);
    EXPECT_FALSE(AdsSdk::IsShowing());
    t.Seconds(0.6f);
    EXPECT_FALSE(arcade().menuGroup->active());
    EXPECT_TRUE(arcade().IsBallAvailable());
    EXPECT_TRUE(ball().node().active());
    EXPECT_FALSE(game().IsGameStart());
}

TEST_F(ArcadeTest, NoVideoReadyShowsTheNoticeInThePlayersLanguageAndLeavesTheMenu) {
    KeyValueStore::SetString("TodayDate", kToday);
    AdsSdk::SetScript(false, true);
    t.Seconds(1.f);  // the gateway's load fails
    for (const auto& [language, notice] :
         {std::pair{1, "The video has not loaded yet. Please try again shortly."},
          std::pair{2, "暂无法播放广告，未加载完成"}}) {
        KeyValueStore::SetInt("Language", language);
        GlobalConfig::Instance()->ReloadLanguage(language);
        OpenMatch(2);
        t.Seconds(1.f);
        TapElement("PlayButton");
        EXPECT_EQ(Device::LastToast(), notice);
        t.Seconds(1.f);
        EXPECT_TRUE(arcade().menuGroup->active());
        EXPECT_FALSE(arcade().IsBallAvailable());
    }
}

// A newcomer's first arcade: "Tap to drop" shows while the ball swings, until the first drop,
// and never again.
TEST_F(ArcadeTest, TheFirstSwingShowsTheDropHintOnce) {
    for (const bool bFirst : {true, false}) {
        SCOPED_TRACE(bFirst ? "first" : "later");
        KeyValueStore::SetString("TodayDate", "");
        OpenMatch(2);
        Node& hint = Named("DropHint").transform.Find("Text")->node();
        t.Seconds(1.f);
        EXPECT_FALSE(hint.active());
        TapElement("PlayButton");
        t.Seconds(0.6f);
        ASSERT_TRUE(arcade().IsBallAvailable());
        EXPECT_EQ(hint.active(), bFirst);
        t.Tap({320, 300});
        t.Frames(2);
        EXPECT_FALSE(hint.active());
        EXPECT_EQ(KeyValueStore::GetInt("HintArcadeDrop", 0), 1);
    }
}

TEST_F(ArcadeTest, TheTapOnPlayDoesNotDropTheBall) {
    OpenMatch(2);
    t.Seconds(1.f);
    TapElement("PlayButton");
    EXPECT_FALSE(arcade().IsBallAvailable());
    EXPECT_FALSE(ball().node().active());
    t.Seconds(0.45f);
    EXPECT_FALSE(arcade().IsBallAvailable());
    t.Seconds(0.1f);
    ASSERT_TRUE(arcade().IsBallAvailable());

    // The ball swings between x -1 and 1 with its physics off, until the next tap.
    Body& body = *ball().GetComponent<Body>();
    float lo = 10, hi = -10;
    for (int i = 0; i < 150; ++i) {
        t.Frames(1);
        lo = std::min(lo, ball().transform().position().x);
        hi = std::max(hi, ball().transform().position().x);
        EXPECT_NEAR(ball().transform().position().y, 3.f, 1e-4f);
    }
    EXPECT_FALSE(body.simulated());
    EXPECT_NEAR(lo, -1.f, 0.01f);
    EXPECT_NEAR(hi, 1.f, 0.01f);

    t.Tap({320, 300});
    t.Frames(1);
    EXPECT_TRUE(body.simulated());
    EXPECT_FALSE(arcade().IsBallAvailable());
    const float x = ball().transform().position().x;
    t.Seconds(0.3f);
    EXPECT_NEAR(ball().transform().position().x, x, 0.01f);  // it drops; it no longer swings
    EXPECT_LT(ball().transform().position().y, 2.8f);
}

TEST_F(ArcadeTest, SnowballPrizeIsInHandWithItsCounterBeforeTheMatchStarts) {
    OpenMatch(2);
    t.Seconds(1.f);
    arcade().WinPrize(3);
    EXPECT_EQ(game().playerConfig.m_weapon, (IdCount{4, 20}));
    EXPECT_EQ(game().ballToLaunch->GetComponent<SpriteView>()->sprite()->path(), "snowball");
    UIHudBonusCount* counter =
        GameUIManager::Instance()->GameHUD()->GetBonusCountItem(HudUIRefreshItems::WeaponCount);
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->Show());
    EXPECT_EQ(counter->m_text->text(), "20");
    EXPECT_FALSE(game().IsGameStart());

    // The notice slides in from the left, grows, slides out, and then the arcade leaves.
    EXPECT_TRUE(tip().active());
    EXPECT_EQ(TipSprite(), "icon_snowball_m");
    EXPECT_EQ(TipText(), "+20");
    EXPECT_NEAR(tip().transform.position().x, -4.2f, 0.1f);
    t.Seconds(0.55f);
    EXPECT_NEAR(tip().transform.position().x, 0.f, 1e-3f);
    t.Seconds(2.f);
    EXPECT_NEAR(tip().transform.localScale().x, 1.2f, 1e-3f);
    t.Seconds(0.5f);
    EXPECT_NEAR(tip().transform.position().x, 4.2f, 0.05f);
    EXPECT_FALSE(game().IsGameStart());
    t.Seconds(0.6f);
    EXPECT_TRUE(game().IsGameStart());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game().playerConfig.m_weapon, (IdCount{4, 20}));
}

TEST_F(ArcadeTest, NothingSlotShowsTheSadNoticeAndGivesNothing) {
    OpenMatch(2);
    arcade().WinPrize(-1);
    EXPECT_EQ(game().playerConfig.m_weapon, IdCount::DefaultBall());
    EXPECT_EQ(TipSprite(), "sad");
    EXPECT_EQ(TipText(), "No luck this time!");
    t.Seconds(3.6f);
    EXPECT_TRUE(game().IsGameStart());
}

TEST_F(ArcadeTest, SkipSlidesOutAndStartsTheMatch) {
    OpenMatch(2);
    t.Seconds(1.f);
    // The tower's ledges under the board rest while the arcade is up.
    Collider& ledge = *Named("Ledge L1").GetComponent<Collider>();
    EXPECT_FALSE(ledge.enabled());
    TapElement("CancelButton");
    EXPECT_EQ(Played("sound/click"), 1);
    EXPECT_EQ(Played("sound/slide"), 2);
    EXPECT_EQ(arcade().blackBg->step(), Fade::FadingOut);
    // A second press while it leaves changes nothing.
    TapElement("CancelButton");
    EXPECT_EQ(Played("sound/click"), 1);
    t.Seconds(0.4f);
    EXPECT_FALSE(game().IsGameStart());
    t.Seconds(0.2f);
    EXPECT_TRUE(game().IsGameStart());
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game().playerConfig.m_weapon, IdCount::DefaultBall());
    EXPECT_EQ(Played("sound/bg0") + Played("sound/bg1"), 1);
    EXPECT_TRUE(ledge.enabled());
}

// The back key in the arcade, before the drop: nothing leaves, nothing pauses, and the board
// waits for the player; once the match runs, back pauses it.
TEST_F(ArcadeTest, BackDoesNothingUntilTheDrop) {
    OpenMatch(2);
    auto back = [this] {
        Input::PressBack();
        t.Frames(2);
        EXPECT_FALSE(t.engine().quitRequested);
        EXPECT_TRUE(Shown());
        EXPECT_FALSE(game().IsGameStart());
        EXPECT_EQ(Time::scale, 1);
    };
    t.Seconds(1);
    back();
    StartSwing();
    back();
    EXPECT_TRUE(arcade().IsBallAvailable());

    // Dropped, the prize plays out and the match starts; from then on back pauses it.
    t.Tap({320, 300});
    t.Frames(1);
    for (int i = 0; i < 40 && !game().IsGameStart(); ++i)
        t.Seconds(0.5f);
    ASSERT_TRUE(game().IsGameStart());
    Input::PressBack();
    t.Frames(2);
    EXPECT_EQ(Time::scale, 0);
    EXPECT_FALSE(t.engine().quitRequested);
}

// Drops the ball from x and runs until it settles: every drop ends in exactly one slot.
TEST_F(ArcadeTest, EveryDropFromTheSwingEndsInOneSlot) {
    std::set<int> slotsHit;
    for (int i = 0; i <= 100; ++i) {
        const float x = -1.f + 0.02f * static_cast<float>(i);
        SCOPED_TRACE(x);
        KeyValueStore::DeleteKey("TodayDate");
        OpenMatch(2);
        t.Seconds(1.f);
        StartSwing();
        ball().Fall();
        ball().transform().SetPosition({x, ArcadeBall::kSwingY, 0});
        const int stars = Played("sound/star");
        for (int k = 0; k < 80 && Played("sound/star") == stars; ++k)
            t.Seconds(0.1f);
        t.Seconds(1.5f);  // it settles, and reports only once
        ASSERT_EQ(Played("sound/star"), stars + 1);
        // It rests in the cup whose light is on.
        const Vec3 p = ball().transform().position();
        ASSERT_TRUE(ball().node().active());
        EXPECT_NEAR(p.y, ArcadeBuilder::kCupFloorY + 0.18f, 0.03f);
        const float light = Named("Light").transform.GetChild(0)->position().x;
        EXPECT_NEAR(p.x, light, ArcadeBuilder::kSlotPitch / 2);
        slotsHit.insert(static_cast<int>(std::lround(light / ArcadeBuilder::kSlotPitch + 3.5f)));
    }
    // The swing reaches more than the middle of the board.
    EXPECT_GE(slotsHit.size(), 4u);
}
