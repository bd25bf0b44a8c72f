// A newcomer's first match: a hint to throw until the first throw, the rule over the first
// soldier that climbs into view (the match stopped until a tap, which throws nothing), a hint
// about gems the first time one waits; each once per profile, and only the rule takes a tap.
#include <gtest/gtest.h>

#include <memory>

#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/GemTemplates.h"
#include "scenes/SoldierTemplates.h"
#include "tests/support/ScreensFixture.h"
#include "ui/FirstMatchGuide.h"

namespace {
class GuideTest : public ::testing::Test {
protected:
    std::unique_ptr<ScreensFixture> screens = std::make_unique<ScreensFixture>();

    FirstMatchGuide& guide() const {
        return *screens->ctx.canvas->FindInChildren<FirstMatchGuide>();
    }
    // A tap on the field over a world point, which throws.
    void Throw(Vec2 world) {
        screens->t.Tap(ScreenOf(world));
        screens->t.Frames(1);
    }
    Vec2 ScreenOf(Vec2 world) const;
    // A soldier created below the view, as the spawner creates it, run until it climbs.
    Soldier& ClimbingSoldier(float x) {
        const Template* tmpl = SoldierTemplates::ByKind()[0];
        Soldier& s = *tmpl->Spawn({x, -Camera::main()->size, 0})->FindInChildren<Soldier>();
        for (int i = 0; i < 600 && !s.CanBeAttacked(); ++i)
            screens->t.Frames(1);
        return s;
    }
};

Vec2 GuideTest::ScreenOf(Vec2 world) const {
    const Vec3 s = screens->game().gameCamera->WorldToScreen({world.x, world.y, 0});
    return {s.x, s.y};
}

TEST_F(GuideTest, TapToThrowShowsUntilTheFirstThrowOfTheFirstMatchOnly) {
    screens->t.Frames(2);
    Node& hint = *guide().throwHint;
    EXPECT_TRUE(hint.active());
    // The hint is under the tap: the tap throws as always.
    Throw({0, 0.5f});
    EXPECT_EQ(screens->game().ThrowCount(), 1);
    screens->t.Frames(1);
    EXPECT_FALSE(hint.active());
    EXPECT_EQ(KeyValueStore::GetInt("HintThrow", 0), 1);

    // The next match, on the same profile.
    screens->t.LoadSceneNow("GameScene");
    screens->game().StartGame();
    screens->t.Frames(2);
    EXPECT_FALSE(guide().throwHint->active());
}

TEST_F(GuideTest, TheRuleStopsTheFirstMatchOverTheFirstClimberUntilATap) {
    screens->t.Frames(2);
    Node& hint = *guide().ruleHint;
    Soldier& soldier = ClimbingSoldier(1);
    ASSERT_TRUE(soldier.CanBeAttacked());
    screens->t.Frames(1);
    ASSERT_TRUE(hint.active());
    EXPECT_FALSE(guide().throwHint->active());
    EXPECT_EQ(Time::scale, 0);
    EXPECT_TRUE(screens->game().panelInCharge.Is(PanelInCharge::Panel::Guide));
    // The ring is on the soldier; the soldier waits, and the pause menu cannot open over it.
    const Vec3 at = soldier.node().transform.position();
    EXPECT_NEAR(guide().ruleRing->transform.position().x, at.x, 0.01f);
    EXPECT_NEAR(guide().ruleRing->transform.position().y, at.y, 0.01f);
    screens->RealSeconds(2);
    EXPECT_EQ(soldier.node().transform.position().y, at.y);
    EXPECT_FALSE(screens->game().panelInCharge.OpenPauseMenu());
    EXPECT_TRUE(hint.active());

    // A tap on the field closes it and throws nothing; the match runs on.
    Throw({0, 0.5f});
    screens->t.Frames(2);
    EXPECT_FALSE(hint.active());
    EXPECT_EQ(screens->game().ThrowCount(), 0);
    EXPECT_EQ(Time::scale, 1);
    EXPECT_TRUE(screens->game().panelInCharge.Is(PanelInCharge::Panel::None));
    EXPECT_EQ(KeyValueStore::GetInt("HintRule", 0), 1);
    screens->t.Frames(10);
    EXPECT_GT(soldier.node().transform.position().y, at.y);
    // The next tap throws.
    Throw({0, 0.5f});
    EXPECT_EQ(screens->game().ThrowCount(), 1);

    // Once per profile: the next match's first climber goes unremarked.
    screens->t.LoadSceneNow("GameScene");
    screens->game().StartGame();
    screens->t.Frames(2);
    ClimbingSoldier(-1);
    screens->t.Frames(2);
    EXPECT_FALSE(guide().ruleHint->active());
    EXPECT_EQ(Time::scale, 1);
}

TEST_F(GuideTest, HitTheGemsShowsForAFewSecondsTheFirstTimeAGemWaits) {
    screens->t.Frames(2);
    Throw({1.5f, -2});
    Node& hint = *guide().gemHint;
    screens->t.Frames(5);
    EXPECT_FALSE(hint.active());
    Spawn(GemTemplates::NormalGem(), {-1, 0, 0});
    screens->t.Frames(2);
    EXPECT_TRUE(hint.active());
    screens->t.Seconds(FirstMatchGuide::kGemHintSeconds + 0.1f);
    EXPECT_FALSE(hint.active());
    EXPECT_EQ(KeyValueStore::GetInt("HintGem", 0), 1);
    Spawn(GemTemplates::NormalGem(), {1, 0, 0});
    screens->t.Frames(2);
    EXPECT_FALSE(hint.active());
}
}  // namespace
