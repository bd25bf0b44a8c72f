#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MainGame.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/window/AppFocus.h"
#include "tests/support/ScreensFixture.h"
#include "ui/ChooseBonusButton.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/HudProgress.h"
#include "ui/PauseController.h"
#include "ui/UIFadeTransition.h"
#include "ui/WeaponPanel.h"
#include "ui/WeaponPanelButton.h"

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
    screens.card(0).OnClickProc();
    screens.t.Frames(1);
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(panel.active());
    AppFocus::SetInBackground(false);
    screens.t.Frames(2);
    EXPECT_TRUE(Frozen());
}

// Focus loss, the back key and a level-up in every order within one frame: the first is
// seen as the frame starts, the others come later in it, after the pause check has run (the
// window's events arrive then for the next frame; a gem's flight ends in the sequence phase).
// Whatever the order, the bonus choice is in charge, the menu never shows over it, nothing
// quits, the clock stands still, and Resume cannot set time running under the choice.
enum class Happening { FocusLoss, Back, LevelUp };
const char* NameOf(Happening h) {
    return h == Happening::FocusLoss ? "focus loss" : h == Happening::Back ? "back" : "level-up";
}

Sequence InTheFrame(std::vector<std::function<void()>> later) {
    co_await NextFrame();
    for (const auto& happen : later)
        happen();
}

TEST(PauseOrderTest, FocusLossBackAndLevelUpInOneFrameLeaveTheBonusChoiceInCharge) {
    std::vector<Happening> order = {Happening::FocusLoss, Happening::Back, Happening::LevelUp};
    std::sort(order.begin(), order.end());
    do {
        for (size_t atStart : {size_t{1}, size_t{2}}) {
            ScreensFixture match;
            PauseController& controller = *match.ctx.canvas->GetComponent<PauseController>();
            Node& menu = controller.pausePanel->node();
            std::string sTrace;
            auto happen = [&](Happening h) -> std::function<void()> {
                switch (h) {
                    case Happening::FocusLoss:
                        return [] { AppFocus::SetWindowFocused(false); };
                    case Happening::Back:
                        return [] { Input::PressBack(); };
                    case Happening::LevelUp:
                        return [&match] { match.LevelUp(); };
                }
                return {};
            };
            std::vector<std::function<void()>> later;
            for (size_t i = 0; i < order.size(); ++i) {
                sTrace += std::string(i == atStart ? " | " : i ? ", " : "") + NameOf(order[i]);
                if (i < atStart)
                    happen(order[i])();
                else
                    later.push_back(happen(order[i]));
            }
            SCOPED_TRACE(sTrace);
            match.game().RunSequence(InTheFrame(later));
            match.t.Frames(1);
            // The clock may have run in that frame, before the pause: never after it.
            const float fClock = match.player().m_fTime;
            match.t.Frames(2);

            EXPECT_TRUE(match.bonusPanel().node().active());
            EXPECT_FALSE(controller.IsPanelOpen());
            EXPECT_FALSE(menu.active());
            EXPECT_EQ(Time::scale, 0);
            EXPECT_FALSE(match.t.engine().quitRequested);
            controller.OnResumeBtnClick();
            match.t.Frames(30);
            EXPECT_EQ(Time::scale, 0);
            EXPECT_EQ(match.player().m_fTime, fClock);

            // Back in sight, the player picks: the match runs and no menu was left behind.
            AppFocus::SetWindowFocused(true);
            match.RealSeconds(1);
            match.TapElement(match.card(0).node());
            match.t.Frames(2);
            EXPECT_EQ(Time::scale, 1);
            EXPECT_FALSE(menu.active());
            EXPECT_GT(match.player().m_fTime, fClock);
            AppFocus::Reset();
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// A phone's back key on each screen of the match scene, through the frame's input. It never
// quits the game from here.
TEST_F(PauseTest, BackKeyDoesWhatTheScreenInFrontAllows) {
    Engine& engine = screens.t.engine();
    auto back = [&] {
        Input::PressBack();
        screens.t.Frames(2);
        EXPECT_FALSE(engine.quitRequested);
    };
    // The running match pauses behind the menu; on the menu it resumes.
    back();
    EXPECT_TRUE(Frozen());
    EXPECT_TRUE(panel.active());
    back();
    EXPECT_FALSE(pause.IsPanelOpen());
    EXPECT_EQ(Time::scale, 1);

    // Over the menu, the settings close first.
    back();
    screens.RealSeconds(0.5f);
    screens.TapElement(*Child(panel, "Panel/SettingsButton"));
    Node& settings = *Child(*screens.ctx.canvas, "SettingsPanel");
    ASSERT_TRUE(settings.active());
    back();
    EXPECT_FALSE(settings.active());
    EXPECT_TRUE(pause.IsPanelOpen());
    EXPECT_TRUE(Frozen());
    back();
    EXPECT_EQ(Time::scale, 1);

    // The bonus choice cannot be closed: it stays, the match stays paused.
    screens.RealSeconds(0.5f);
    screens.LevelUp();
    screens.t.Frames(1);
    back();
    EXPECT_TRUE(BonusPanelShown());
    EXPECT_FALSE(pause.IsPanelOpen());
    EXPECT_TRUE(Frozen());

    // A video over it closes as its close button would: no reward, the choice stays.
    screens.RealSeconds(1);
    ChooseBonusButton& card = screens.card(0);
    card.Initialize(card.iBonusID(), true);
    const int picks = screens.player().GetSelectedBonusCount(card.iBonusID());
    screens.TapElement(card.node());
    screens.RealSeconds(1);
    ASSERT_TRUE(AdsSdk::IsShowing());
    back();
    screens.RealSeconds(0.5f);
    EXPECT_FALSE(AdsSdk::IsShowing());
    EXPECT_EQ(screens.player().GetSelectedBonusCount(card.iBonusID()), picks);
    EXPECT_TRUE(BonusPanelShown());
    EXPECT_TRUE(Frozen());
    screens.card(1).OnClickProc();
    screens.t.Frames(2);

    // After the end, back waits for the results (the record is stored when they come), then
    // goes home with the match already counted.
    int titleBuilds = 0;
    Scenes::Register("TitleScene", [&titleBuilds] { ++titleBuilds; });
    screens.game().KingFall();
    screens.game().GameOver();
    back();
    screens.RealSeconds(1);
    EXPECT_EQ(titleBuilds, 0);
    screens.ui().ShowGameOverUITitle(false);
    screens.ui().ShowGameOverUI();
    screens.t.Frames(1);
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", 0), 1);
    back();
    back();  // a second press does not start the cover again
    screens.RealSeconds(0.6f);
    EXPECT_EQ(titleBuilds, 1);
    EXPECT_EQ(KeyValueStore::GetInt("RoundCount", 0), 1);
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

    screens.card(0).OnClickProc();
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

// The left-handed setting, switched from the pause menu: the pause button and the weapon panel
// (shown before) change sides at once, mirrored across the screen, the slots still in their
// wells; switched back, they return exactly; kept in the profile.
TEST_F(PauseTest, LeftHandedMirrorsThePauseButtonAndTheWeaponPanel) {
    ASSERT_TRUE(screens.player().AddBonus(10));  // a chest: the weapon panel shows
    WeaponPanel& weapons = screens.weaponPanel();
    weapons.Show();
    screens.t.Frames(1);
    const auto rectOf = [](Node& n) { return n.GetComponent<UiRect>()->GetScreenRect(); };
    Node& slot = weapons.listButtons.at(0)->node();
    const Rect pauseRight = rectOf(button), panelRight = rectOf(weapons.node());
    ASSERT_GT(pauseRight.x, Screen::width / 2.f);
    ASSERT_LT(panelRight.xMax(), Screen::width / 2.f);

    const auto toggle = [&] {
        screens.TapElement(button);
        screens.RealSeconds(0.5f);
        screens.TapElement(*Child(panel, "Panel/SettingsButton"));
        Node& settings = *Child(*screens.ctx.canvas, "SettingsPanel");
        screens.TapElement(*Child(settings, "Panel/LeftHandedSwitch"));
        screens.TapElement(*Child(settings, "Panel/CloseButton"));
        screens.TapElement(*Child(panel, "Panel/ResumeBtn"));
        screens.RealSeconds(0.5f);
    };
    toggle();
    EXPECT_EQ(KeyValueStore::GetInt("LeftHanded", -1), 1);
    ASSERT_FALSE(Frozen());
    for (auto [node, right] : {std::pair{&button, pauseRight}, {&weapons.node(), panelRight}}) {
        const Rect left = rectOf(*node);
        EXPECT_NEAR(left.x, Screen::width - right.xMax(), 0.01f);
        EXPECT_NEAR(left.y, right.y, 0.01f);
        EXPECT_NEAR(left.width, right.width, 0.01f);
    }
    EXPECT_NEAR(rectOf(slot).x - rectOf(weapons.node()).x, 10, 0.01f);
    // A tap where the button now is pauses the match.
    screens.TapElement(button);
    EXPECT_TRUE(pause.IsPanelOpen());
    screens.TapElement(*Child(panel, "Panel/ResumeBtn"));
    screens.RealSeconds(0.5f);

    toggle();
    EXPECT_EQ(KeyValueStore::GetInt("LeftHanded", -1), 0);
    EXPECT_EQ(rectOf(button).x, pauseRight.x);
    EXPECT_EQ(rectOf(weapons.node()).x, panelRight.x);
    EXPECT_NEAR(rectOf(slot).x - rectOf(weapons.node()).x, 10, 0.01f);
}
}  // namespace
