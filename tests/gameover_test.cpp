/*
 * Checks the game-over screen's two stages, the title first and then the panel with the results,
 * by running a built match and reading the texts, colours and nodes back. The fixture class's
 * Finish sets the match time, ends the match and asks for both stages in a row, while the plain
 * tests build their own match for each case and may stop after the title. Time moves on through
 * the frame, second and physics-step calls, so a check holds for the moment it stands at. One test
 * lets the king fall and calls for neither stage, to see that the match brings both up itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdManager.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "core/SFXPlayer.h"
#include "data/GlobalConfig.h"
#include "enemies/Soldier.h"
#include "enemies/SoldierManager.h"
#include "enemies/Sorcerer.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "scenes/EnemiesBuilder.h"
#include "scenes/SoldierTemplates.h"
#include "scenes/SorcererTemplates.h"
#include "tests/support/ScreensFixture.h"
#include "ui/GameHudUI.h"
#include "ui/GameOverTitle.h"
#include "ui/GameOverUI.h"
#include "ui/GameUIManager.h"
#include "ui/HudProgress.h"
#include "ui/UIFadeTransition.h"
#include "ui/WeaponPanel.h"

namespace {
class GameOverTest : public ::testing::Test {
protected:
    // Must stay declared before the reference below: members are initialised in the order of
    // declaration, and that reference is taken from this object.
    ScreensFixture screens;
    // Bound once, to the screen of the first match. After a reload a test has to ask the fixture
    // for the screen again.
    GameOverUI& screen = screens.gameOver();

    // Ends the match after fTime seconds and shows both stages.
    void Finish(float fTime, bool bWin) {
        // Set before the title is shown, because the title stage already reads the time for the
        // result and the record.
        screens.player().m_fTime = fTime;
        screens.game().GameOver();
        screens.ui().ShowGameOverUITitle(bWin);
        screens.ui().ShowGameOverUI();
        screens.t.Frames(1);
    }
    Node& Title() const { return screen.m_imgTitle->node(); }
    // The text is a child of the button, so the node to tap is its parent.
    Node& PlayButton() const { return screen.m_txtPlayBtn->node().transform.parent()->node(); }
    // Spawns an enemy as the spawner does, waits until it may be hit, and defeats it.
    template <class Enemy>
    void Defeat(const Template* pTemplate, float x) {
        // The enemy starts at the lower edge of the camera's view. The component is searched for
        // from the spawned root down.
        Enemy& e =
            *pTemplate->Spawn({x, -Camera::main()->size, 0})->template FindInChildren<Enemy>();
        // The limit of 900 frames ends the wait for an enemy that never becomes open to attack, so
        // the test fails below instead of hanging.
        for (int i = 0; i < 900 && !e.CanBeAttacked(); ++i) {
            // The first soldier stops the first match with the rule until a tap.
            if (screens.game().IsPaused())
                screens.t.Tap({10, 10});
            screens.t.Frames(1);
        }
        // A failure here leaves this helper but not the test that called it, which goes on and
        // then also fails on its counts.
        ASSERT_TRUE(e.CanBeAttacked());
        // The hit has to be big enough to defeat each kind used here at once, since the results
        // are compared with exact counts.
        e.OnHit(1000);
    }
    std::string Lang(const char* sKey) const {
        return GlobalConfig::Instance()->GetLanguageString(sKey);
    }
};
}  // namespace

TEST(GameOverRecordTest, ShowsTheTimeAndRaisesTheRecordOnlyWhenBeaten) {
    auto lang = [](const char* sKey) { return GlobalConfig::Instance()->GetLanguageString(sKey); };
    struct Case {
        // A negative value means that no best is stored before the match.
        int stored;
        float time;
        const char* shown;
        int record;
        const char* recordShown;
        bool bNewRecord;  // beats an earlier best (a first match beats none)
    };
    // Times count in whole seconds, rounded down: 125.9 becomes 125 and shows as 2:05. So 125.2
    // against a stored 125 is a tie and no new record, while against 124 it wins by one. A first
    // match stores its time without the new-record mark, even when that time is 0.
    for (const Case& c :
         {Case{-1, 125.9f, "2:05", 125, "2:05", false},
          Case{200, 125.9f, "2:05", 200, "3:20", false},
          Case{125, 125.2f, "2:05", 125, "2:05", false},
          Case{124, 125.2f, "2:05", 125, "2:05", true}, Case{-1, 0, "0:00", 0, "0:00", false}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + c.shown);
        ScreensFixture match;
        if (c.stored >= 0)
            GlobalConfig::Instance()->profileConfig().SetBestRecord(c.stored);
        match.player().m_fTime = c.time;
        // The title stage alone has to fill in the time, the record and the button texts, as the
        // results are never asked for here.
        match.ui().ShowGameOverUITitle(false);
        match.t.Frames(1);
        GameOverUI& over = match.gameOver();
        EXPECT_EQ(over.m_txtTime->text(), c.shown);
        EXPECT_EQ(over.m_txtRecord->text(), lang("GameOverRecord") + "\n" + c.recordShown);
        EXPECT_EQ(GlobalConfig::Instance()->profileConfig().BestRecord(), c.record);
        EXPECT_EQ(over.m_txtTimeTitle->text(), lang("GameOverTimeTitle"));
        EXPECT_EQ(over.m_txtPlayBtn->text(), lang("PlayBtn"));
        EXPECT_EQ(over.m_txtHomeBtn->text(), lang("PauseHome"));
        EXPECT_EQ(over.m_objNewRecord->active(), c.bNewRecord);
        EXPECT_EQ(over.m_txtNewRecord->text(), lang("GameOverNewRecord"));
    }
}

TEST_F(GameOverTest, VictoryShowsTheWinTitle) {
    EXPECT_FALSE(screen.node().active());
    Finish(30, true);
    EXPECT_EQ(screen.m_imgTitle->sprite()->path(), "wintitle");
    EXPECT_EQ(screen.m_imgTitle->rectTransform()->rect().size(), Vec2(520, 160));
    EXPECT_EQ(screen.m_txtTitle->text(),
              GlobalConfig::Instance()->GetLanguageString("GameOverWin"));
}

TEST_F(GameOverTest, LossKeepsTheScenesTitleAndHidesTheWeaponPanel) {
    screens.weaponPanel().node().SetActive(true);
    Finish(30, false);
    EXPECT_FALSE(screens.weaponPanel().node().active());
    EXPECT_EQ(screen.m_imgTitle->sprite()->path(), "losetitle");
    EXPECT_EQ(screen.m_txtTitle->text(),
              GlobalConfig::Instance()->GetLanguageString("GameOverLose"));
}

TEST_F(GameOverTest, TitleFadesInWhileRisingOneUnitOverTwoSeconds) {
    screens.ui().ShowGameOverUITitle(false);
    // One step is run first so that the start position is read with the rise already begun; the
    // later heights are measured from there.
    screens.t.PhysicsSteps(1);
    const Vec3 start = Title().transform.position();
    EXPECT_LT(screen.m_imgTitle->color().a, 0.05f);
    // With the step before it this makes 50 steps of 0.02 seconds. Half of the two seconds has
    // passed, so the alpha and the rise are both near 0.5.
    screens.t.PhysicsSteps(49);  // one second
    EXPECT_NEAR(screen.m_imgTitle->color().a, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(screen.m_txtTitle->color().a, screen.m_imgTitle->color().a);
    EXPECT_NEAR(Title().transform.position().y - start.y, 0.5f, 0.02f);
    // This comes to 150 steps, or three seconds, well past the end of the fade.
    screens.t.PhysicsSteps(100);
    EXPECT_FLOAT_EQ(screen.m_imgTitle->color().a, 1);
    const float top = Title().transform.position().y;
    EXPECT_NEAR(top - start.y, 1, 0.02f);
    // Another second shows that the title stays at its top position and does not drift on.
    screens.t.PhysicsSteps(50);
    EXPECT_FLOAT_EQ(Title().transform.position().y, top);
}

// The title rises above the results, never from under them.
TEST_F(GameOverTest, TheRisingTitleStaysClearOfTheResultsPanel) {
    Finish(30, true);
    UiRect& panel = *screen.m_panel->node().transform.Find("Panel")->node().GetComponent<UiRect>();
    HudProgress& progress = *screens.hud().node().FindInChildren<HudProgress>();
    for (int i = 0; i < 160; ++i) {
        // Screen rectangles grow upwards here: y is the lower edge and yMax the upper one. The
        // title's lower edge may touch the panel's top but not go below it.
        const Rect title = Title().GetComponent<UiRect>()->GetScreenRect();
        ASSERT_GE(title.y, panel.GetScreenRect().yMax()) << "frame " << i;
        // and ends under the clock, in the view; the level and wave make room for it
        ASSERT_LE(title.yMax(), screens.hud().timeText->rectTransform()->GetScreenRect().y);
        // The first pass is left out, so the level and wave box has one more frame to disappear.
        if (i > 0) {
            ASSERT_FALSE(progress.box->activeInTree());
        }
        screens.t.Frames(1);
    }
}

TEST_F(GameOverTest, HomeGoesBackToTheTitle) {
    int titleBuilds = 0;
    // Puts a counter in the place of the title scene, so going home can be seen without building
    // that scene.
    Scenes::Register("TitleScene", [&titleBuilds] { ++titleBuilds; });
    Finish(42, false);
    // The buttons take no taps until the results have faded in.
    screens.t.Seconds(1.5f);
    screens.TapElement(screen.m_txtHomeBtn->node().transform.parent()->node());
    // Long enough for the cover to fade in and the scene to change behind it.
    screens.t.Seconds(0.7f);
    EXPECT_EQ(titleBuilds, 1);
    EXPECT_EQ(screens.gameSceneBuilds, 1);
}

TEST_F(GameOverTest, ResultsButtonWaitsForTheFadeThenPlayAgainReloadsTheMatch) {
    Finish(42, false);
    UIFadeTransition& panel = *screen.m_panel;
    EXPECT_TRUE(panel.node().active());
    EXPECT_FALSE(panel.canvasGroup->interactable);
    // This tap falls in the fade and must be lost: the build count is still 1 after the wait,
    // which is the fixture's own first build.
    screens.TapElement(PlayButton());
    screens.t.Seconds(1.5f);
    EXPECT_EQ(screens.gameSceneBuilds, 1);

    EXPECT_TRUE(panel.canvasGroup->interactable);
    screens.TapElement(PlayButton());
    screens.t.Seconds(0.3f);
    EXPECT_EQ(screens.gameSceneBuilds, 1);  // the cover fades in first
    screens.t.Seconds(0.4f);
    EXPECT_EQ(screens.gameSceneBuilds, 2);
    screens.t.Frames(2);
    // The fixture must hand out the new match, and the new match must have taken over as the
    // instance.
    EXPECT_EQ(MainGame::Instance(), &screens.game());
    EXPECT_LT(screens.player().m_fTime, 1);
    Engine& engine = screens.t.engine();
    // These three objects must not double when the scene is built a second time.
    EXPECT_EQ(engine.FindAll<GlobalConfig>().size(), 1u);
    EXPECT_EQ(engine.FindAll<SFXPlayer>().size(), 1u);
    EXPECT_EQ(engine.FindAll<AdManager>().size(), 1u);
    // Asks the fixture again, because the member reference still names the first match's screen.
    EXPECT_FALSE(screens.gameOver().node().active());
}

TEST_F(GameOverTest, TheFallenKingBringsTheTitleThenTheResultsOnce) {
    // From here on the test calls neither stage itself. The title has to come between two and
    // three seconds after the fall, and the results later still.
    ASSERT_TRUE(screens.game().KingFall());
    screens.game().GameOver();
    screens.t.Seconds(2);
    EXPECT_FALSE(screen.node().active());
    screens.t.Seconds(1);
    EXPECT_TRUE(screen.node().active());
    EXPECT_FALSE(screen.m_panel->node().active());
    // Waits up to ten seconds in half-second steps, so the exact delay of the results may change
    // without breaking the test.
    for (int i = 0; i < 20 && !screen.m_panel->node().active(); ++i)
        screens.t.Seconds(0.5f);
    EXPECT_TRUE(screen.m_panel->node().active());
}

TEST_F(GameOverTest, ResultsShowTheWaveLevelThrowsAndEnemiesDefeatedByKind) {
    const auto& soldiers = SoldierTemplates::ByKind();
    // Two of one kind and one each of two others give the counts 2, 1 and 1 expected below, with 0
    // for the kinds left out.
    Defeat<Soldier>(soldiers[static_cast<size_t>(SoldierKind::Normal)], -1);
    Defeat<Soldier>(soldiers[static_cast<size_t>(SoldierKind::Normal)], 1);
    Defeat<Soldier>(soldiers[static_cast<size_t>(SoldierKind::Fast)], 0);
    Defeat<Sorcerer>(SorcererTemplates::SorcererWindTemplate(), -3);
    // A tap on the field throws the ball.
    const Vec3 aim = screens.game().gameCamera->WorldToScreen({0, 0, 0});
    // Taps take screen positions, so the middle of the field is converted first.
    screens.t.Tap({aim.x, aim.y});
    screens.t.Frames(1);
    // Also proves that the taps which ended a pause during the spawning were not counted as
    // throws.
    ASSERT_EQ(screens.game().ThrowCount(), 1);
    // Takes the match from level 1 to 2, the second of the three figures below.
    screens.LevelUp();
    Finish(30, false);

    // The screens alone have no spawner: the first wave.
    const std::string figures[] = {"1", "2", "1"};
    const char* captions[] = {"ResultsWave", "ResultsLevel", "ResultsThrows"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen.m_txtFigureTitles[i]->text(), Lang(captions[i]));
        EXPECT_EQ(screen.m_txtFigures[i]->text(), figures[i]);
    }
    EXPECT_EQ(screen.m_txtDefeatedTitle->text(), Lang("ResultsDefeated"));
    const std::string defeated[kSoldierKinds] = {"2", "0", "0", "0", "1", "0", "0", "1"};
    for (size_t k = 0; k < kSoldierKinds; ++k)
        EXPECT_EQ(screen.m_txtDefeated[k]->text(), defeated[k]) << "kind " << k;
    // The text can be right on a hidden node, so this checks that the counts are really on show.
    EXPECT_TRUE(screen.m_txtDefeated[0]->node().activeInTree());
}

// A new record is celebrated once the results show: the badge pulses, the fanfare plays and
// the old best stands beside it; a first record or a slower match gets none of it.
TEST(GameOverRecordTest, ANewRecordIsCelebratedWithTheOldBestBesideIt) {
    struct Case {
        int stored;
        float time;
        bool bCelebrated;
    };
    // A stored 100 seconds is 1:40 and is beaten by 125.9. The other two cases are a slower match
    // and a first one, which must stay quiet.
    for (const Case& c : {Case{100, 125.9f, true}, Case{200, 125.9f, false}, Case{-1, 40, false}}) {
        SCOPED_TRACE(std::to_string(c.stored));
        ScreensFixture match;
        if (c.stored >= 0)
            GlobalConfig::Instance()->profileConfig().SetBestRecord(c.stored);
        match.player().m_fTime = c.time;
        match.ui().ShowGameOverUITitle(false);
        match.t.Frames(1);
        // The record is already worked out at this stage, but the fanfare has to wait for the
        // results.
        EXPECT_EQ(match.SoundCount("levelup"), 0) << "not before the results show";
        match.ui().ShowGameOverUI();
        match.t.Seconds(0.3f);
        GameOverUI& over = match.gameOver();
        EXPECT_EQ(match.SoundCount("levelup"), c.bCelebrated ? 1 : 0);
        EXPECT_EQ(over.m_txtOldBest->node().activeInTree(), c.bCelebrated);
        EXPECT_EQ(over.m_objNewRecord->activeInTree(), c.bCelebrated);
        if (c.bCelebrated) {
            EXPECT_NE(over.m_txtOldBest->text().find("1:40"), std::string::npos)
                << over.m_txtOldBest->text();
            // The scale is sampled at one moment, 0.3 seconds in. A pulse retimed to pass through
            // exactly 1 there would fail this check.
            EXPECT_NE(over.m_objNewRecord->transform.localScale().x, 1.0f) << "the badge pulses";
        }
    }
}

TEST(GameOverWaveTest, ResultsShowTheWavesBegun) {
    ScreensFixture match;
    // Adds the enemy spawner, without which the wave would stay at the first.
    EnemiesBuilder::Build(match.ctx);
    SoldierManager& spawner = *match.ctx.soldierManager;
    // Runs at most 2400 frames and stops as soon as the second wave begins.
    for (int i = 0; i < 40 * 60 && spawner.WaveIndex() < 1; ++i) {
        if (match.game().IsPaused())
            match.t.Tap({10, 10});
        match.t.Frames(1);
    }
    ASSERT_EQ(spawner.WaveIndex(), 1);
    match.ui().ShowGameOverUITitle(false);
    match.t.Frames(1);
    // The spawner counts waves from 0 and the screen from 1, so index 1 shows as 2.
    EXPECT_EQ(match.gameOver().m_txtFigures[GameOverUI::FigureWave]->text(), "2");
}
