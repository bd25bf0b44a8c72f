// The one way to lose, made plain in every match: a soldier in the top fifth of the tower
// glows and a warning rises; on a loss the striker stays beside the king while the camera
// closes in, and all is back in place as the king topples.
#include <gtest/gtest.h>

#include "core/King.h"
#include "core/MainGame.h"
#include "enemies/Soldier.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "tests/support/SoldierFixture.h"
#include "ui/LossMoment.h"
#include "ui/TowerDanger.h"

namespace {
Node* GlowOf(const Soldier& soldier) {
    const Transform* glow = SoldierFixture::RootOf(soldier).transform.Find(TowerDanger::kGlowName);
    return glow ? &glow->node() : nullptr;
}

TEST(TowerWarningTest, SoldiersInTheTopFifthGlowAndSoundOnceEach) {
    SoldierFixture f(true);
    Node::Create("Watch")->AddComponent<TowerDanger>();
    // 3.6 - (3.6 + 3.5) / 5: the top fifth of the climb.
    EXPECT_NEAR(TowerDanger::DangerY(), 2.18f, 1e-4f);
    Soldier& low = f.Climbing(SoldierKind::Normal, {-1, 0.5f});
    Soldier& high = f.Climbing(SoldierKind::Armored, {1, 2.3f});
    f.t().Frames(3);
    EXPECT_EQ(GlowOf(low), nullptr);
    ASSERT_NE(GlowOf(high), nullptr);
    EXPECT_EQ(f.Sound(TowerDanger::kSound), 1);
    // Climbing on: the low one gets there and warns once; the high one stays lit, unrepeated.
    SoldierFixture::RootOf(low).transform.SetPosition({-1, 2.25f, 0});
    f.t().Frames(30);
    EXPECT_NE(GlowOf(low), nullptr);
    EXPECT_NE(GlowOf(high), nullptr);
    EXPECT_EQ(f.Sound(TowerDanger::kSound), 2);
    // Knocked off: the glow goes at once.
    low.OnHit(5);
    f.t().Frames(1);
    EXPECT_EQ(GlowOf(low), nullptr);
    // A walker on the top is in danger too; the end of the match puts every glow out.
    Soldier& walker = f.Walking(SoldierKind::Normal, 2);
    f.t().Frames(1);
    EXPECT_NE(GlowOf(walker), nullptr);
    f.game().GameOver();
    f.t().Frames(1);
    EXPECT_EQ(GlowOf(walker), nullptr);
    EXPECT_EQ(GlowOf(high), nullptr);
}

TEST(TowerWarningTest, ALossShowsTheStrikerAndClosesInOnTheKingThenGivesTheViewBack) {
    SoldierFixture f(true);
    Node::Create("Watch")->AddComponent<LossMoment>();
    Camera& camera = *Camera::main();
    const float restSize = camera.size;
    const Vec3 rest = camera.node().transform.position();
    f.Walking(SoldierKind::Fast, 1.5f);
    ASSERT_TRUE(f.RunUntil([&] { return f.game().IsGameOver(); }, 5));
    f.t().Frames(2);
    ASSERT_TRUE(f.game().king->IsReadyToFall());
    const auto strikers = f.match.Named("Striker");
    ASSERT_EQ(strikers.size(), 1u);
    const SpriteView* pose = strikers[0]->GetComponent<SpriteView>();
    ASSERT_TRUE(pose && pose->sprite());
    EXPECT_EQ(pose->sprite()->path(), "fastsoldier_attack");
    // It stands on the side it came from, beside the king.
    const Vec3 king = f.game().king->node().transform.position();
    EXPECT_NEAR(strikers[0]->transform.position().x, king.x + LossMoment::kStrikerGap, 0.01f);

    f.t().Seconds(LossMoment::kZoomInSeconds);
    EXPECT_NEAR(camera.size, restSize * LossMoment::kZoomShare, 0.01f);
    EXPECT_GT(camera.node().transform.position().y, rest.y + 1);
    f.t().Seconds(King::kFallDelay - LossMoment::kZoomInSeconds + LossMoment::kZoomOutSeconds);
    EXPECT_EQ(camera.size, restSize);
    EXPECT_EQ(camera.node().transform.position().x, rest.x);
    EXPECT_EQ(camera.node().transform.position().y, rest.y);
    EXPECT_TRUE(f.match.Named("Striker").empty());
}

TEST(TowerWarningTest, AWonMatchShowsNoLossMoment) {
    SoldierFixture f(true);
    Node::Create("Watch")->AddComponent<LossMoment>();
    const float restSize = Camera::main()->size;
    f.Walking(SoldierKind::Normal, 2.5f);
    f.game().GameOver();  // the spawner's end of the last wave
    f.t().Seconds(0.5f);
    EXPECT_TRUE(f.match.Named("Striker").empty());
    EXPECT_EQ(Camera::main()->size, restSize);
}
}  // namespace
