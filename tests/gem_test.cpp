/*
 * Exercises the life of a collectable gem: it fades in, idles, is hit by a thrown object, flies to
 * the king and pays out experience. The tests spawn gems from templates into a match, advance it
 * by physics steps, and either call OnAreaEnter themselves or let a real overlap report the touch.
 * Picks of bonus 6 widen the reach, and the experience lands in the match's PlayerConfig, where
 * filling the range raises the level.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Gem.h"
#include "core/MainGame.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/SpriteView.h"
#include "scenes/GemTemplates.h"
#include "tests/support/MatchFixture.h"

namespace {
// A thrown object's collider (or the king's) at a point.
Collider& Thrower(const std::string& sName, const std::string& sTag, Vec2 at) {
    Node* obj = Node::Create(sName);
    obj->tag = sTag;
    obj->transform.SetPosition({at.x, at.y, 0});
    auto* c = obj->AddComponent<CircleCollider>();
    c->SetRadius(0.1f);
    return *c;
}

// The player config is a reference into the match's game, so match must stay declared before it.
class GemTest : public ::testing::Test {
protected:
    MatchFixture match{MatchFixture::Options{false}};
    PlayerConfig& pc = match.game().playerConfig;

    // The Gem sits below the spawned root, which gem.objGem refers to. Removing a gem therefore
    // means destroying objGem, not only the gem's own node.
    Gem& Create(const Template* tmpl, Vec3 at) { return *tmpl->Spawn(at)->FindInChildren<Gem>(); }
    void StepUntil(const Gem& gem, Gem::GemState state) {
        // Gives up after 200 steps, which is 4 s at 0.02 s a step. A failed ASSERT leaves only
        // this helper, so the calling test carries on.
        for (int i = 0; i < 200 && gem.State() != state; ++i)
            match.t.PhysicsSteps(1);
        ASSERT_EQ(gem.State(), state);
    }
    static float Alpha(const Gem& gem) { return gem.GetComponent<SpriteView>()->color().a; }
};
}  // namespace

TEST_F(GemTest, AHitGemFliesAlongTheCurveToTheKingAndGivesItsExperienceOnce) {
    Time::stepSeconds = 0.025f;  // so u = 0.5 falls on a step
    Gem& gem = Create(GemTemplates::NormalGem(), {1, -2, 0});
    Ref<Node> root(gem.objGem);
    match.t.PhysicsSteps(1);
    gem.OnAreaEnter(Thrower("ball(Clone)", "Ball", {1, -2}));
    EXPECT_TRUE(gem.IsHit());
    EXPECT_EQ(match.SoundCount("gem"), 1);
    StepUntil(gem, Gem::GemState::FadeOut);
    EXPECT_FALSE(gem.CanHit());
    gem.OnAreaEnter(Thrower("ball(Clone)", "Ball", {1, -2}));
    EXPECT_EQ(match.SoundCount("gem"), 1);

    // The flight takes 20 steps of 0.025 s: ten reach its middle, nine more stop one step short of
    // the end.
    match.t.PhysicsSteps(10);
    const Vec3 p = gem.transform().position();
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.y, -0.345f, 1e-4f);
    EXPECT_NEAR(Alpha(gem), 0.65f, 1e-4f);
    match.t.PhysicsSteps(9);
    ASSERT_TRUE(root);  // the flight ends at the king on the next step
    EXPECT_GT(gem.transform().position().y, 3.f);
    // The root is destroyed on arrival, which empties the Ref. From then on gem refers to a dead
    // object and must not be read.
    for (int i = 0; i < 5 && root; ++i)
        match.t.PhysicsSteps(1);
    EXPECT_FALSE(root);
    EXPECT_EQ(match.game().ExpValue(), GemTemplates::kGemExp);
    Time::stepSeconds = 0.02f;
}

TEST_F(GemTest, FadesInThenWaitsTurningWhileNothingTouchesIt) {
    Gem& gem = Create(GemTemplates::GoldGem(), {0, -3, 0});
    match.t.PhysicsSteps(1);
    EXPECT_EQ(gem.State(), Gem::GemState::FadeIn);
    // During the fade-in alpha equals the elapsed seconds, so one step gives 0.02.
    EXPECT_NEAR(Alpha(gem), Time::stepSeconds, 1e-5f);
    StepUntil(gem, Gem::GemState::Idle);
    match.t.Seconds(5);
    EXPECT_EQ(gem.State(), Gem::GemState::Idle);
    // Half a turn of the root in 5 s, the gem itself kept upright.
    EXPECT_NEAR(gem.objGem->transform.right().x, -1, 0.05f);
    EXPECT_NEAR(gem.transform().right().x, 1, 1e-3f);
    match.t.Seconds(20);
    EXPECT_EQ(gem.State(), Gem::GemState::Idle);
    EXPECT_EQ(match.game().ExpValue(), 0);
}

TEST_F(GemTest, OnlyThrownObjectsCollectNotTheFallingKingNorAnythingElse) {
    struct Case {
        const char* name;
        const char* tag;
        bool collects;
    };
    // The king carries the tag of a ball and is still refused, so the tag alone does not decide.
    // The armour piece shows that a name ending in (Clone) is not enough either.
    for (const Case& c :
         {Case{"ball(Clone)", "Ball", true}, Case{"snowball(Clone)", "SnowBall", true},
          Case{"King", "Ball", false}, Case{"armorpiece1(Clone)", "Segments", false},
          Case{"Body", "Soldier", false}}) {
        SCOPED_TRACE(c.name);
        Gem& gem = Create(GemTemplates::NormalGem(), {0, 0, 0});
        match.t.PhysicsSteps(1);
        gem.OnAreaEnter(Thrower(c.name, c.tag, {0, 0}));
        EXPECT_EQ(gem.IsHit(), c.collects);
    }
}

TEST_F(GemTest, TheMagnetReachesFurtherWithEachPick) {
    struct Case {
        int picks;
        float reach;
    };
    ASSERT_TRUE(pc.AddBonus(6));
    for (const Case& c : {Case{1, 0.7f}, Case{2, 1.0f}, Case{3, 1.3f}}) {
        SCOPED_TRACE(c.picks);
        while (pc.GetSelectedBonusCount(6) < c.picks)
            pc.AddSelectedBonusCount(6);
        Gem& near = Create(GemTemplates::NormalGem(), {-1.5f, 0, 0});
        Gem& far = Create(GemTemplates::NormalGem(), {1.5f, 0, 0});
        // The far gem was spawned at the same moment, so waiting for one covers both.
        StepUntil(near, Gem::GemState::Idle);
        // The thrower's collider (radius 0.1) reaches just inside and just outside.
        Collider& in = Thrower("ball(Clone)", "Ball", {-1.5f + c.reach + 0.09f, 0});
        Collider& out = Thrower("ball(Clone)", "Ball", {1.5f + c.reach + 0.12f, 0});
        match.t.PhysicsSteps(2);
        EXPECT_TRUE(near.IsHit());
        EXPECT_FALSE(far.IsHit());
        Destroy(&in.node());
        Destroy(&out.node());
        Destroy(near.objGem.get());
        Destroy(far.objGem.get());
        match.t.Frames(1);
    }
}

TEST_F(GemTest, WithoutTheMagnetANearbyBallCollectsNothing) {
    Gem& gem = Create(GemTemplates::NormalGem(), {0, 0, 0});
    StepUntil(gem, Gem::GemState::Idle);
    // The ball's edge is 0.4 away, well within the 0.7 that a single pick would reach.
    Thrower("ball(Clone)", "Ball", {0.5f, 0});
    match.t.PhysicsSteps(3);
    EXPECT_FALSE(gem.IsHit());
}

TEST(GemLevelTest, EachGemThatFillsTheRangeRaisesTheLevel) {
    struct Case {
        int expBefore;
        const Template* gem;
        int level, expAfter;
    };
    // The first range is 200 and a normal gem gives 20. So 170 stays on level 1, 180 fills the
    // range exactly and leaves 0, and the gold gem carries its surplus over.
    const Case cases[] = {{170, GemTemplates::NormalGem(), 1, 190},
                          {180, GemTemplates::NormalGem(), 2, 0},
                          {190, GemTemplates::GoldGem(), 2, 190 + GemTemplates::kGoldGemExp - 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expBefore);
        MatchFixture fresh{MatchFixture::Options{false}};
        PlayerConfig& config = fresh.game().playerConfig;
        config.m_iExpValue = c.expBefore;
        Gem& gem = *c.gem->Spawn({0, 0, 0})->FindInChildren<Gem>();
        fresh.t.PhysicsSteps(1);
        gem.OnAreaEnter(Thrower("ball(Clone)", "Ball", {0, 0}));
        fresh.t.Seconds(1);
        EXPECT_EQ(config.m_iPlayerLevel, c.level);
        EXPECT_EQ(config.m_iExpValue, c.expAfter);
        EXPECT_EQ(Log::Contains("Level Up! Level: 2"), c.level == 2);
    }
}
