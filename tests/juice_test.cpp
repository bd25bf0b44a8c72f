// What the match shows and plays on top of its rules: each cue appears when its moment comes,
// goes away by itself, and changes nothing the rules decide.
#include <gtest/gtest.h>

#include "core/CameraShake.h"
#include "core/HitFlash.h"
#include "core/MainGame.h"
#include "data/ProfileConfig.h"
#include "enemies/Soldier.h"
#include "kinds/SoldierKind.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteView.h"
#include "projectiles/Ball.h"
#include "scenes/GemTemplates.h"
#include "tests/support/SoldierFixture.h"

namespace {
// The soldier fixture owns the match, and the references to match and game point into it, so it
// must be the first member. Cues are checked by counting live nodes by name and sounds played.
class JuiceTest : public ::testing::Test {
protected:
    SoldierFixture soldiers{true};
    MatchFixture& match = soldiers.match;
    MainGame& game = match.game();
    int Count(const char* sName) const { return static_cast<int>(match.Named(sName).size()); }
    void Tap(Vec2 world) {
        match.TapWorld(world);
        // The frame lets the tap be handled before a test looks at the result.
        match.t.Frames(1);
    }
};

TEST_F(JuiceTest, ATapBeforeTheNextThrowIsReadyShowsARingAndPlaysASoftSound) {
    Tap({1, 1});
    ASSERT_EQ(Count("ball(Clone)"), 1);
    Tap({-1, 1});
    EXPECT_EQ(Count("ball(Clone)"), 1);  // no queued throw: the rule stands
    EXPECT_EQ(match.SoundCount("notready"), 1);
    // One ring at the hand that is not ready, one where the tap was.
    const auto rings = match.Named("tapring(Clone)");
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0]->transform.position(), game.ballToLaunch->transform.position());
    EXPECT_NEAR(rings[1]->transform.position().x, -1, 0.01f);
    EXPECT_NEAR(rings[1]->transform.position().y, 1, 0.01f);
    match.t.Seconds(0.5f);
    EXPECT_EQ(Count("tapring(Clone)"), 0);
}

TEST_F(JuiceTest, TapsOnTheHudBandOrTheSkyAboveItNeverThrow) {
    for (const float y : {MainGame::kSkyBandY, 5.2f, 6.5f}) {
        Tap({0.5f, y});
        EXPECT_EQ(Count("ball(Clone)"), 0) << y;
    }
    EXPECT_EQ(match.SoundCount("notready"), 0);
    Tap({0.5f, MainGame::kSkyBandY - 0.1f});
    EXPECT_EQ(Count("ball(Clone)"), 1);
}

TEST_F(JuiceTest, AHitSoldierFlashesAndGetsItsColourBack) {
    Soldier& soldier = soldiers.Climbing(SoldierKind::Normal, {0.5f, 0});
    SpriteView& body = *SoldierFixture::RootOf(soldier).FindInChildren<SpriteView>();
    const Color before = body.color();
    soldier.OnHit(0);
    EXPECT_NE(body.color().g, before.g);
    match.t.Seconds(HitFlash::kSeconds + 0.05f);
    // Colour is compared exactly: the flash has to put back the stored value, not something close
    // to it.
    EXPECT_EQ(body.color().r, before.r);
    EXPECT_EQ(body.color().g, before.g);
    EXPECT_EQ(body.color().a, before.a);
}

TEST_F(JuiceTest, ABombShakesTheCameraThenItRestsWhereItWas) {
    Node& camera = game.gameCamera->node();
    const Vec3 rest = camera.transform.position();
    // A bomb dropped onto a climbing soldier.
    soldiers.Climbing(SoldierKind::Normal, {1, 0});
    constexpr int kBomb = 2;
    // The ball prefabs are indexed by weapon id plus one, so id 2 is at index 3. The bomb starts
    // 0.8 above the soldier and moves down at 2 units a second.
    game.prefabBall[kBomb + 1]->Spawn({1, 0.8f, 0})->GetComponent<Ball>()->OnThrow({0, -2});
    bool bShook = false;
    for (int i = 0; i < 180 && !bShook; ++i) {
        match.t.Frames(1);
        // Both conditions are needed, since a shake may be running on a frame where the camera has
        // not moved from its rest position.
        bShook =
            camera.GetComponent<CameraShake>()->IsShaking() && camera.transform.position() != rest;
    }
    EXPECT_TRUE(bShook);
    EXPECT_EQ(match.SoundCount("bom"), 1);
    match.t.Seconds(0.5f);
    // Exact equality shows that the offsets leave no drift behind.
    EXPECT_EQ(camera.transform.position(), rest);
}

// The reduced-motion setting, switched on mid-match: the same hit and the same bomb leave the
// sprite's colour and the camera alone, and the match's rules still play (the bomb goes off).
TEST_F(JuiceTest, ReducedMotionLeavesOutTheHitFlashAndTheShake) {
    ProfileConfig().SetReducedMotion(true);
    Soldier& soldier = soldiers.Climbing(SoldierKind::Normal, {0.5f, 0});
    SpriteView& body = *SoldierFixture::RootOf(soldier).FindInChildren<SpriteView>();
    const Color before = body.color();
    soldier.OnHit(0);
    EXPECT_EQ(body.color().g, before.g);

    Node& camera = game.gameCamera->node();
    const Vec3 rest = camera.transform.position();
    soldiers.Climbing(SoldierKind::Normal, {1, 0});
    constexpr int kBomb = 2;
    game.prefabBall[kBomb + 1]->Spawn({1, 0.8f, 0})->GetComponent<Ball>()->OnThrow({0, -2});
    for (int i = 0; i < 180 && match.SoundCount("bom") == 0; ++i) {
        match.t.Frames(1);
        ASSERT_EQ(camera.transform.position(), rest);
    }
    EXPECT_EQ(match.SoundCount("bom"), 1);
    match.t.Seconds(0.3f);
    EXPECT_FALSE(camera.GetComponent<CameraShake>()->IsShaking());
    EXPECT_EQ(camera.transform.position(), rest);
}

TEST_F(JuiceTest, AGemReachingTheKingBurstsWithItsOwnSound) {
    Spawn(GemTemplates::NormalGem(), {1, 1, 0});
    match.t.Seconds(1.2f);  // faded in
    Tap({1, 1});            // a throw passes through the tapped point
    bool bBurst = false;
    for (int i = 0; i < 240 && !bBurst; ++i) {
        match.t.Frames(1);
        // The burst is short-lived, so it is looked for on each frame rather than after a fixed
        // wait.
        bBurst = Count("gemburst(Clone)") == 1;
    }
    ASSERT_TRUE(bBurst);
    EXPECT_EQ(match.SoundCount("gemcollect"), 1);
    match.t.Seconds(0.6f);
    EXPECT_EQ(Count("gemburst(Clone)"), 0);
}

TEST_F(JuiceTest, ALevelUpPlaysTheFanfare) {
    const int before = match.SoundCount("levelup");  // the quiet level 1 at the start
    // Exactly one full range is enough for a level.
    game.AddExp(game.ExpFullRange());
    EXPECT_EQ(match.SoundCount("levelup"), before + 1);
}
}  // namespace
