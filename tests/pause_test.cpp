#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/MainGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/window/AppFocus.h"
#include "tests/support/ScreensFixture.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameHudUI.h"
#include "ui/HudProgress.h"
#include "ui/PauseController.h"
#include "ui/UIFadeTransition.h"

namespace {
class PauseTest : public ::testing::Test {
protected:
    explicit PauseTest(ScreensFixture::Options options = {}) : screens(options) {}
    ~PauseTest() override { AppFocus::Reset(); }

    ScreensFixture screens;
    PauseController& pause = *screens.ctx.canvas->GetComponent<PauseController>();
    Node& button = *pause.pauseButton;
    Node& panel = pause.pausePanel->node();

    unsigned long long Steps() { return screens.t.engine().PhysicsStepCount(); }
    bool Frozen() const { return Time::scale == 0 && screens.game().IsPaused(); }
    bool BonusPanelShown() const { return screens.bonusPanel().node().active(); }
    Node* Child(Node& parent, const std::string& sPath) {
        Transform* t = parent.transform.Find(sPath);
        return t ? &t->node() : nullptr;
    }
};

class PauseBeforeStartTest : public PauseTest {
protected:
    PauseBeforeStartTest() : PauseTest({.bStartMatch = false}) {}
};

// The two ways a phone takes the game out of sight, and how each comes back.
struct SightCase {
    const char* sName;
    std::function<void(bool)> setVisible;
};
const SightCase kSightCases[] = {
    {"window focus", [](bool b) { AppFocus::SetWindowFocused(b); }},
    {"app background", [](bool b) { AppFocus::SetInBackground(!b); }},
};

TEST_F(PauseTest, OutOfSightPausesTheMatchAndOnlyTheMenuResumesIt) {
    for (const SightCase& c : kSightCases) {
        SCOPED_TRACE(c.sName);
        ASSERT_EQ(Time::scale, 1);
        c.setVisible(false);
        screens.t.Frames(1);
        EXPECT_TRUE(Frozen());
        EXPECT_TRUE(pause.IsPanelOpen());
        EXPECT_TRUE(panel.active());
        // Nothing runs while out of sight, nor once back: the player sees the menu first.
        const auto steps = Steps();
        screens.t.Frames(30);
        c.setVisible(true);
        screens.t.Frames(30);
        EXPECT_EQ(Steps(), steps);
        EXPECT_TRUE(Frozen());
        EXPECT_TRUE(panel.active());

        screens.RealSeconds(0.5f);
        screens.TapElement(*Child(panel, "Panel/ResumeBtn"));
        screens.t.Frames(2);
        EXPECT_EQ(Time::scale, 1);
        EXPECT_FALSE(screens.game().IsPaused());
        EXPECT_GT(Steps(), steps);
        screens.RealSeconds(0.5f);
        EXPECT_FALSE(panel.active());
    }
}

TEST_F(PauseTest, BonusChoicePauseOutlastsTheFocusComingBack) {
    screens.LevelUp();
    screens.t.Frames(1);
    ASSERT_TRUE(BonusPanelShown());
    ASSERT_TRUE(Frozen());

    AppFocus::SetWindowFocused(false);
    screens.t.Frames(5);
    EXPECT_FALSE(panel.active());  // the bonus choice stays in front
    AppFocus::SetWindowFocused(true);
    screens.t.Frames(5);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(BonusPanelShown());

    // The pick still ends the pause.
    screens.RealSeconds(1);
    screens.card(0).OnClickProc();
    screens.t.Frames(2);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_FALSE(screens.game().IsPaused());
}

TEST_F(PauseTest, MatchResumedWhileOutOfSightPausesAgainBehindTheMenu) {
    screens.LevelUp();
    screens.t.Frames(1);
    AppFocus::SetInBackground(true);
    screens.t.Frames(1);
    // A bonus granted while away (an advert's reward) lifts the bonus choice's pause.
    screens.game().ResumeGame();
    screens.t.Frames(1);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(panel.active());
    AppFocus::SetInBackground(false);
    screens.t.Frames(2);
    EXPECT_TRUE(Frozen());
}

// A phone's back key: in a match it pauses behind the menu; pressed again there, it leaves.
TEST_F(PauseTest, BackKeyPausesTheMatchThenLeavesTheGame) {
    Engine& engine = screens.t.engine();
    Input::PressBack();
    screens.t.Frames(2);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(pause.IsPanelOpen());
    EXPECT_FALSE(engine.quitRequested);
    Input::PressBack();
    screens.t.Frames(1);
    EXPECT_FALSE(engine.quitRequested) << "left before the frame that could take it ended";
    screens.t.Frames(1);
    EXPECT_TRUE(engine.quitRequested);
}

TEST_F(PauseTest, PauseButtonOpensThePanelAndResumeClosesIt) {
    ASSERT_TRUE(button.active());
    screens.TapElement(button);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(pause.IsPanelOpen());
    EXPECT_TRUE(panel.active());
    screens.t.Frames(1);
    EXPECT_FALSE(button.active());

    // The panel's captions come from the language table.
    screens.RealSeconds(0.5f);
    EXPECT_EQ(Child(panel, "Panel/Title")->GetComponent<Text>()->text(), "Paused");
    Node& resume = *Child(panel, "Panel/ResumeBtn");
    EXPECT_EQ(Child(resume, "Caption")->GetComponent<Text>()->text(), "Resume");
    EXPECT_EQ(Child(panel, "Panel/RestartBtn/Caption")->GetComponent<Text>()->text(), "Restart");
    EXPECT_EQ(Child(panel, "Panel/HomeBtn/Caption")->GetComponent<Text>()->text(), "Home");

    // Focus going and coming back leaves the player's pause alone.
    AppFocus::SetWindowFocused(false);
    screens.t.Frames(3);
    AppFocus::SetWindowFocused(true);
    screens.t.Frames(3);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(panel.active());

    const auto steps = Steps();
    screens.TapElement(resume);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_FALSE(pause.IsPanelOpen());
    screens.RealSeconds(0.5f);
    EXPECT_FALSE(panel.active());
    EXPECT_TRUE(button.active());
    EXPECT_FALSE(screens.game().IsPaused());
    EXPECT_GT(Steps(), steps);
    EXPECT_EQ(screens.SoundCount("click"), 2);
}

TEST_F(PauseTest, PauseButtonIsGoneUnderTheBonusChoiceAndAfterTheEnd) {
    screens.LevelUp();
    screens.t.Frames(1);
    EXPECT_FALSE(button.active());
    // A click that slips through does not stack a second pause on the bonus choice.
    pause.OnPauseBtnClick();
    EXPECT_FALSE(pause.IsPanelOpen());
    EXPECT_FALSE(panel.active());

    screens.game().ResumeGame();
    screens.t.Frames(2);
    EXPECT_TRUE(button.active());
    screens.game().GameOver();
    screens.t.Frames(1);
    EXPECT_FALSE(button.active());
    AppFocus::SetWindowFocused(false);
    screens.t.Frames(1);
    EXPECT_EQ(Time::scale, 1);  // the king's fall and the results run on
}

TEST_F(PauseBeforeStartTest, MatchStartedOutOfSightWaitsForThePlayer) {
    AppFocus::SetWindowFocused(false);
    screens.t.Frames(3);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_FALSE(button.active());
    EXPECT_FALSE(panel.active());
    screens.game().StartGame();
    screens.t.Frames(1);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(panel.active());
    AppFocus::SetWindowFocused(true);
    screens.t.Frames(2);
    EXPECT_TRUE(Frozen());
    pause.OnResumeBtnClick();
    screens.t.Frames(2);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_TRUE(button.active());
}

// Restart and Home leave the frozen match through the cover's fade, and the scene they open
// runs at the normal pace.
TEST_F(PauseTest, RestartAndHomeLeaveTheFrozenMatch) {
    int titleBuilds = 0;
    Scenes::Register("TitleScene", [&titleBuilds] { ++titleBuilds; });
    struct Case {
        const char* button;
        int games, titles;
    };
    for (const Case& c : {Case{"Panel/RestartBtn", 2, 0}, Case{"Panel/HomeBtn", 2, 1}}) {
        SCOPED_TRACE(c.button);
        PauseController& controller = *screens.ctx.canvas->GetComponent<PauseController>();
        Node& menu = controller.pausePanel->node();
        screens.TapElement(*controller.pauseButton);
        screens.RealSeconds(0.5f);
        ASSERT_TRUE(Frozen());
        screens.TapElement(*Child(menu, c.button));
        screens.RealSeconds(1.f);
        EXPECT_EQ(screens.gameSceneBuilds, c.games);
        EXPECT_EQ(titleBuilds, c.titles);
        EXPECT_EQ(Time::scale, 1);
    }
}
}  // namespace

namespace {
// The pause menu's gear opens the settings over it; a language picked there reaches the HUD
// at once, and the match stays paused behind both.
TEST_F(PauseTest, TheMenusGearOpensTheSettingsOverIt) {
    screens.TapElement(button);
    screens.RealSeconds(0.5f);
    screens.TapElement(*Child(panel, "Panel/SettingsButton"));
    Node* settings = Child(*screens.ctx.canvas, "SettingsPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->active());
    screens.TapElement(*Child(*settings, "Panel/LanguageChoice/Language2"));
    screens.t.Frames(1);
    HudProgress& progress = *screens.hud().node().FindInChildren<HudProgress>();
    EXPECT_EQ(progress.levelText->text(), "等级1");
    screens.TapElement(*Child(*settings, "Panel/CloseButton"));
    EXPECT_FALSE(settings->active());
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(panel.active());
}
}  // namespace
