#include <gtest/gtest.h>

#include <string>

#include "core/MainGame.h"
#include "platform/core/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "tests/support/ScreensFixture.h"
#include "ui/GameHudUI.h"
#include "ui/PauseController.h"
#include "ui/UIHudBonusCount.h"
#include "ui/WeaponPanel.h"
#include "ui/WeaponPanelButton.h"

namespace {
// Picks go through the player's state and the panel as the bonus card would.
class WeaponPanelTest : public ::testing::Test {
protected:
    // Must stay above the two references below, which are initialised from it in declaration
    // order.
    ScreensFixture screens;
    PlayerConfig& player = screens.player();
    WeaponPanel& panel = screens.weaponPanel();

    void PickChest() {
        ASSERT_TRUE(player.AddBonus(10));
        panel.Show();
    }
    void PickWeapon(int iBonusID) {
        ASSERT_TRUE(player.AddBonus(iBonusID));
        screens.hud().UpdateAllBonusCount();
    }
    WeaponPanelButton& Slot(int i) const { return *panel.listButtons.at(static_cast<size_t>(i)); }
    bool Shown(int i) const { return Slot(i).node().activeInTree(); }
    std::string Icon(int i) const { return Slot(i).imgIcon->sprite()->path(); }
    std::string Count(int i) const { return Slot(i).txtCount->text(); }
    // An empty slot's well is shaded, a full one's left clear.
    bool Shaded(int i) const { return Slot(i).GetComponent<Image>()->color().a > 0; }
    std::string Frame() const { return panel.GetComponent<Image>()->sprite()->path(); }
    Vec2 FrameSize() const { return panel.GetComponent<UiRect>()->rect().size(); }
    void Tap(int i) { screens.TapElement(Slot(i).node()); }
    std::string Launcher() const {
        return screens.game().ballToLaunch->GetComponent<SpriteView>()->sprite()->path();
    }
};
}  // namespace

TEST_F(WeaponPanelTest, HiddenUntilTheFirstChestThenGrowsToThreeSlots) {
    EXPECT_FALSE(panel.node().active());
    panel.ChangeWeapon(0, 2, 5);  // nothing laid out yet
    EXPECT_EQ(panel.SlotCount(), 0);

    PickWeapon(2);
    PickChest();
    EXPECT_TRUE(panel.node().active());
    EXPECT_EQ(Frame(), "skillpanel1");
    EXPECT_EQ(FrameSize(), Vec2(100, 100));
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Icon(0), "ballicon_m");
    EXPECT_EQ(Count(0), "∞");
    EXPECT_FALSE(Shaded(0));
    EXPECT_FALSE(Shown(1));

    PickChest();
    EXPECT_EQ(Frame(), "skillpanel2");
    EXPECT_EQ(FrameSize(), Vec2(100, 190));
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(Slot(1).IsEmpty());
    EXPECT_TRUE(Shaded(1));

    PickChest();
    EXPECT_EQ(Frame(), "skillpanel3");
    EXPECT_EQ(FrameSize(), Vec2(100, 280));
    EXPECT_EQ(panel.SlotCount(), 3);
    // The slots sit in the frame's wells: 80 px on a 90 px pitch, 10 px in.
    const Rect frame = panel.GetComponent<UiRect>()->GetScreenRect();
    for (int i = 0; i < 3; ++i) {
        const Rect slot = Slot(i).GetComponent<UiRect>()->GetScreenRect();
        EXPECT_NEAR(slot.x - frame.x, 10, 0.01f);
        EXPECT_NEAR(frame.yMax() - slot.yMax(), 10 + 90 * i, 0.01f);
        EXPECT_NEAR(slot.width, 80, 0.01f);
    }
    panel.ChangeWeapon(3, 2, 5);  // beyond the laid-out slots: ignored
    panel.ChangeWeapon(-1, 2, 5);
}

TEST_F(WeaponPanelTest, PickedWeaponsGoToSlotsAndTheirThrowsAreShown) {
    PickChest();
    EXPECT_TRUE(Slot(0).IsEmpty());
    EXPECT_TRUE(Shaded(0));
    PickWeapon(4);  // the default ball goes into the empty slot
    EXPECT_EQ(Icon(0), "ballicon_m");
    EXPECT_FALSE(Shaded(0));
    PickChest();
    PickWeapon(3);  // a stone: the snowball in hand moves to slot 1
    EXPECT_EQ(Icon(1), "icon_snowball_m");
    EXPECT_EQ(Count(1), "20");
    EXPECT_EQ(Slot(1).imgIcon->rectTransform()->rect().size(), Vec2(72, 72));
    PickWeapon(4);  // more throws for the parked snowball
    EXPECT_EQ(Count(1), "40");
}

// The first tap puts the default ball in hand and the bomb in slot 0 with its 8 throws. The second
// reverses it with the count still 8, so swapping costs no throws.
TEST_F(WeaponPanelTest, TappingASlotSwapsItWithTheWeaponInHandAndBack) {
    PickWeapon(2);
    PickChest();
    Tap(0);
    EXPECT_EQ(player.m_weapon, IdCount::DefaultBall());
    EXPECT_EQ(Icon(0), "icon_bomb_m");
    EXPECT_EQ(Count(0), "8");
    // The default ball has no limited count to display, so the counter is hidden while it is in
    // hand.
    EXPECT_FALSE(screens.hud().listHudBonusCount[0]->Show());
    EXPECT_EQ(Launcher(), "ball");

    Tap(0);
    EXPECT_EQ(player.m_weapon, (IdCount{2, 8}));
    EXPECT_EQ(Icon(0), "ballicon_m");
    EXPECT_EQ(Count(0), "∞");
    UIHudBonusCount& counter = *screens.hud().listHudBonusCount[0];
    EXPECT_TRUE(counter.Show());
    EXPECT_EQ(counter.m_icon->sprite()->path(), "icon_bomb_s");
    EXPECT_EQ(Launcher(), "bombtolaunch");

    // An empty slot does nothing.
    PickChest();
    Tap(1);
    EXPECT_EQ(player.m_weapon, (IdCount{2, 8}));
}

// A panel opening over the match is still clear in its first frames: a tap on a slot then is
// the panel's, and the weapon in hand stays.
TEST_F(WeaponPanelTest, SlotsDoNotSwapUnderAPanelOpeningInFront) {
    PickWeapon(2);
    PickChest();
    PauseController& pause = *screens.ctx.canvas->GetComponent<PauseController>();
    pause.OnPauseBtnClick();
    Tap(0);
    EXPECT_EQ(player.m_weapon, (IdCount{2, 8}));
    pause.OnResumeBtnClick();
    screens.RealSeconds(0.5f);

    screens.LevelUp();
    screens.t.Frames(1);
    Tap(0);
    EXPECT_EQ(player.m_weapon, (IdCount{2, 8}));
}

// The fifth throw takes the count to 0 and the default ball moves from slot 0 back to the hand.
// The slot itself stays visible but is empty, with its count text switched off.
TEST_F(WeaponPanelTest, TheBallsSlotEmptiesWhenTheWeaponInHandRunsOut) {
    PickWeapon(5);  // five poison bottles
    PickChest();
    ASSERT_EQ(Icon(0), "ballicon_m");
    for (int i = 0; i < 5; ++i)
        player.WeaponCountReduce();
    EXPECT_EQ(player.m_weapon, IdCount::DefaultBall());
    EXPECT_TRUE(Slot(0).IsEmpty());
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Slot(0).txtCount->node().active());
}
