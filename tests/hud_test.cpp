/*
 * Checks the in-match display: the clock, the bonus counters, the experience bar, the level and
 * wave labels and the wind arrow. Tests change the player's data or the match through the fixture,
 * then read back what the HUD's texts, icons and nodes show. Some call AdvanceClock directly to
 * pick the exact step, while others run frames so that time scale and match state count too.
 * Counters are redrawn either by UpdateAllBonusCount or by a HudUIRefreshItems event, so a test
 * that changes data without an event has to ask for the redraw itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Fade.h"
#include "core/GameEvents.h"
#include "core/MainGame.h"
#include "data/GlobalConfig.h"
#include "enemies/SoldierManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "tests/support/ScreensFixture.h"
#include "ui/ChooseBonusPanel.h"
#include "ui/GameHudUI.h"
#include "ui/GameUIManager.h"
#include "ui/HudProgress.h"
#include "ui/LocalizedText.h"
#include "ui/UIHudBonusCount.h"
#include "ui/WindIndicator.h"

namespace {
class HudTest : public ::testing::Test {
protected:
    ScreensFixture screens;
    // Bound from screens, so screens must stay declared above these references: members are
    // initialised in declaration order.
    GameHudUI& hud = screens.hud();
    PlayerConfig& player = screens.player();

    std::string Clock() const { return hud.timeText->text(); }
    UIHudBonusCount& Item(int i) const { return *hud.listHudBonusCount.at(static_cast<size_t>(i)); }
    std::string IconOf(int i) const {
        const Sprite* s = Item(i).m_icon->sprite();
        return s ? s->path() : "";
    }
    std::string TextOf(int i) const { return Item(i).m_text->text(); }
    // Seconds of oil held, or -1 when the player has no oil entry. Spending the last second
    // removes the entry, so the count goes from 1 to -1 and is not seen at 0.
    int OilLeft() const {
        const int i = player.GetSkillIndexByMagic(static_cast<int>(BonusType::Skill_Oil));
        return i == -1 ? -1 : player.GetSkillListData(i).count;
    }
    // Oil down to the given seconds, without the clock.
    void OilTo(int iSeconds) {
        // The None event leaves the counters as they were, so callers must redraw before they read
        // an item.
        while (OilLeft() > iSeconds)
            player.SkillCountReduce(BonusType::Skill_Oil, HudUIRefreshItems::None);
    }
};
}  // namespace

TEST_F(HudTest, ClockWritesWholeSecondsAsMinutesAndPaddedSeconds) {
    struct Case {
        float from, step;
        const char* shown;
    };
    // The first case runs 59.9 + 0.05 = 59.95, still second 59, then + 0.2 = 60.15, which writes
    // 1:00. The 3599.9 case shows that minutes run on past 59 instead of turning into hours.
    for (const Case& c : {Case{59.9f, 0.2f, "1:00"}, Case{3599.9f, 0.2f, "60:00"},
                          Case{4.5f, 0.6f, "0:05"}, Case{125.9f, 0.2f, "2:06"}}) {
        SCOPED_TRACE(c.shown);
        // A marker no clock would write, so any write within the same second shows up.
        hud.timeText->SetText("unchanged");
        player.m_fTime = c.from;
        hud.AdvanceClock(0.05f);  // within the same second: nothing is written
        EXPECT_EQ(Clock(), "unchanged");
        hud.AdvanceClock(c.step);
        EXPECT_EQ(Clock(), c.shown);
        EXPECT_FLOAT_EQ(player.m_fTime, c.from + 0.05f + c.step);
    }
}

TEST_F(HudTest, ClockRunsWithTheMatchAndStandsStillWhilePaused) {
    ASSERT_TRUE(screens.game().IsGameStart());
    EXPECT_EQ(Clock(), "0:00");
    screens.t.Seconds(1.1f);
    EXPECT_EQ(Clock(), "0:01");

    ASSERT_TRUE(player.AddBonus(9));  // 60 s of oil
    const float before = player.m_fTime;
    Time::scale = 0;
    screens.t.Seconds(3);
    EXPECT_FLOAT_EQ(player.m_fTime, before);
    EXPECT_EQ(OilLeft(), 60);
    EXPECT_EQ(Clock(), "0:01");
    // Time runs again before GameOver, so the last check shows that the ended match, not a zero
    // scale, holds the clock.
    Time::scale = 1;

    screens.game().GameOver();
    screens.t.Seconds(2);
    EXPECT_FLOAT_EQ(player.m_fTime, before);
}

TEST_F(HudTest, OneFrameLongerThanASecondUsesOneSecondOfOil) {
    ASSERT_TRUE(player.AddBonus(9));
    // 10.5 + 2.5 = 13 passes the seconds 11, 12 and 13 in one call, yet the oil drops only from 60
    // to 59. Both numbers are exact in a float, so the clock lands on 0:13 without rounding
    // trouble.
    player.m_fTime = 10.5f;
    hud.AdvanceClock(2.5f);
    EXPECT_EQ(OilLeft(), 59);
    EXPECT_EQ(Clock(), "0:13");
}

TEST_F(HudTest, OilCounterShowsMinutesAndSecondsAndGoesWithTheLastSecond) {
    EXPECT_EQ(GameHudUI::OilText(75), "1:15");
    EXPECT_EQ(GameHudUI::OilText(5), "0:05");

    ASSERT_TRUE(player.AddBonus(9));
    ASSERT_TRUE(player.AddBonus(9));  // 120 s
    // The oil must be showing first, so that its fade-out can be seen when the last second is
    // spent.
    screens.game().ShowTowerOil();
    OilTo(75);
    hud.UpdateAllBonusCount();
    EXPECT_EQ(Item(0).RefreshItemType(), HudUIRefreshItems::OilTime);
    EXPECT_EQ(TextOf(0), "1:15");
    EXPECT_EQ(IconOf(0), "icon_oil_s");

    // Each clock second redraws the counter through the event bus.
    player.m_fTime = 0.9f;
    // 0.9 + 0.2 = 1.1 enters a new second, which takes one second of oil, 75 to 74, with no call
    // to UpdateAllBonusCount.
    hud.AdvanceClock(0.2f);
    EXPECT_EQ(TextOf(0), "1:14");

    OilTo(1);
    player.m_fTime = 1.9f;
    hud.AdvanceClock(0.2f);
    EXPECT_EQ(OilLeft(), -1);
    EXPECT_FALSE(Item(0).Show());
    EXPECT_EQ(screens.game().towerOil->step(), Fade::FadingOut);
}

TEST_F(HudTest, CountersPlaceTheWeaponFirstAndSkillsInTheNextFreeItems) {
    // Default ball in hand: Agile takes item 0.
    ASSERT_TRUE(player.AddBonus(7));
    hud.UpdateAllBonusCount();
    EXPECT_TRUE(Item(0).Show());
    EXPECT_EQ(Item(0).RefreshItemType(), HudUIRefreshItems::AgileCount);
    EXPECT_EQ(IconOf(0), "icon_agile_s");
    EXPECT_EQ(TextOf(0), "5");
    EXPECT_FALSE(Item(1).Show());

    // A special weapon takes item 0; the skills follow in order.
    ASSERT_TRUE(player.AddBonus(2));
    ASSERT_TRUE(player.AddBonus(9));
    hud.UpdateAllBonusCount();
    // The bomb pushes Agile from item 0 to item 1, so an item's index says nothing lasting about
    // what it shows.
    EXPECT_EQ(Item(0).RefreshItemType(), HudUIRefreshItems::WeaponCount);
    EXPECT_EQ(IconOf(0), "icon_bomb_s");
    EXPECT_EQ(TextOf(0), "8");
    EXPECT_EQ(Item(1).RefreshItemType(), HudUIRefreshItems::AgileCount);
    EXPECT_EQ(Item(2).RefreshItemType(), HudUIRefreshItems::OilTime);
    EXPECT_EQ(TextOf(2), "1:00");
    // The icon takes its sprite's native size.
    EXPECT_EQ(Item(0).m_icon->rectTransform()->rect().size(), Vec2(48, 48));

    // Narrow updates from the bus.
    player.WeaponCountReduce();
    EXPECT_EQ(TextOf(0), "7");
    player.SkillCountReduce(BonusType::Skill_Agile, HudUIRefreshItems::AgileCount);
    EXPECT_EQ(TextOf(1), "4");
    GameEvents<HudUIRefreshItems>::Trigger(HudUIRefreshItems::None);
    EXPECT_EQ(TextOf(1), "4");

    // The default ball coming back hides the weapon counter.
    player.m_weapon = IdCount::DefaultBall();
    // Assigning m_weapon raises no event, so the test sends it by hand. The skills then move up
    // one item each and item 2 is left empty.
    GameEvents<HudUIRefreshItems>::Trigger(HudUIRefreshItems::WeaponItem);
    EXPECT_EQ(Item(0).RefreshItemType(), HudUIRefreshItems::AgileCount);
    EXPECT_EQ(Item(1).RefreshItemType(), HudUIRefreshItems::OilTime);
    EXPECT_FALSE(Item(2).Show());
    // The lookup by type has to follow the oil to its new place.
    EXPECT_EQ(hud.GetBonusCountItem(HudUIRefreshItems::OilTime), &Item(1));
}

TEST_F(HudTest, OnlyAnEnabledHudListens) {
    ASSERT_TRUE(player.AddBonus(2));
    hud.UpdateAllBonusCount();
    hud.node().SetActive(false);
    player.WeaponCountReduce();
    EXPECT_EQ(TextOf(0), "8");
    hud.node().SetActive(true);
    player.WeaponCountReduce();
    // 6 and not 7: the reduction made while the HUD was inactive still counted, and only its
    // redraw was missed.
    EXPECT_EQ(TextOf(0), "6");
}

TEST_F(HudTest, ExperienceBarFollowsTheGains) {
    EXPECT_FLOAT_EQ(hud.ExpProgress(), 0);
    screens.game().AddExp(50);
    // 50 fills a quarter, so level 1 takes 200. 50 + 170 = 220 then leaves 20 for level 2, and 20
    // of 200 gives the 0.1 below.
    EXPECT_FLOAT_EQ(hud.ExpProgress(), 0.25f);
    screens.game().AddExp(170);  // level 2 with 20 carried over: full until the pick
    EXPECT_FLOAT_EQ(hud.ExpProgress(), 1);
    screens.ui().HideChooseBonusPanel();
    EXPECT_FLOAT_EQ(hud.ExpProgress(), 0.1f);

    // A gem that lands after the end still counts on the bar, but raises no level: no
    // choice, no cue, the king's fall runs on.
    screens.game().ResumeGame();
    screens.RealSeconds(0.6f);
    screens.game().GameOver();
    screens.game().AddExp(60);
    EXPECT_FLOAT_EQ(hud.ExpProgress(), 0.4f);
    screens.game().AddExp(500);
    screens.t.Frames(1);
    EXPECT_FLOAT_EQ(hud.ExpProgress(), 1);
    // 20 + 60 + 500 = 580 is kept whole, though the bar stops at 1 and the level stays 2.
    EXPECT_EQ(screens.player().m_iExpValue, 580);
    EXPECT_EQ(screens.player().m_iPlayerLevel, 2);
    EXPECT_FALSE(screens.bonusPanel().node().active());
    EXPECT_EQ(screens.SoundCount("levelup"), 1);
    EXPECT_EQ(Time::scale, 1);
}

// The level labels the experience bar; the wave of the table shows beside the clock; both
// in the player's language.
TEST_F(HudTest, TheLevelLabelsTheExperienceBarAndTheWaveShowsBesideTheClock) {
    auto* waves = Node::Create("SoldierManager")->AddComponent<SoldierManager>();
    const BattleConfig& battle = GlobalConfig::Instance()->GetBattleConfig();
    // Read from the battle configuration, so the expected text follows the number of waves set
    // there.
    const std::string count = std::to_string(battle.WaveCount());
    screens.t.Frames(2);
    HudProgress& progress = *hud.node().FindInChildren<HudProgress>();
    EXPECT_EQ(progress.levelText->text(), "Lv 1");
    EXPECT_EQ(progress.waveText->text(), "Wave 1/" + count);
    const Rect bar =
        hud.node().transform.Find("ExpBar")->node().GetComponent<UiRect>()->GetScreenRect();
    const Rect label = progress.levelText->rectTransform()->GetScreenRect();
    // Two opposite corners inside the bar put the whole label inside it.
    EXPECT_TRUE(bar.Contains({label.x, label.y}) && bar.Contains({label.xMax(), label.yMax()}))
        << "on the bar";

    screens.LevelUp();
    screens.t.Frames(1);
    EXPECT_EQ(progress.levelText->text(), "Lv 2");
    screens.game().ResumeGame();
    // WaveIndex counts from 0 and the label from 1, so index 1 reads as wave 2.
    while (waves->WaveIndex() < 1)
        screens.t.PhysicsSteps(50);
    screens.t.Frames(1);
    EXPECT_EQ(progress.waveText->text(), "Wave 2/" + count);

    GlobalConfig::Instance()->ReloadLanguage(2);
    LocalizedText::RefreshAll();
    screens.LevelUp();
    screens.t.Frames(1);
    EXPECT_EQ(progress.levelText->text(), "等级3");
}

// The wind arrow points the way a wind sorcerer blows, and is gone in calm air.
TEST_F(HudTest, WindArrowShowsTheWindsDirection) {
    WindIndicator& wind = *hud.node().FindInChildren<WindIndicator>();
    Node& arrow = wind.arrow->node();
    struct Case {
        int code, shown;
    };
    // Code 0 is this table's own mark for calm and goes to WindStop, not WindBlow. It comes last,
    // so the arrow has to disappear after having been shown.
    for (const Case c : {Case{2, 1}, Case{1, -1}, Case{0, 0}}) {
        SCOPED_TRACE(c.code);
        if (c.code == 0)
            screens.game().WindStop();
        else
            screens.game().WindBlow(c.code);
        screens.t.Frames(1);
        EXPECT_EQ(wind.ShownDirection(), c.shown);
        EXPECT_EQ(arrow.active(), c.shown != 0);
        if (c.shown != 0) {
            // A scale of -1 mirrors the arrow for code 1, so one sprite serves both directions.
            EXPECT_EQ(arrow.transform.localScale().x, float(c.shown));
        }
    }
}
