/*
 * Plays thrown objects in a real match and checks their flight, their sounds and their end.
 * Objects are spawned from the match's prefabs, built by hand or launched by a tap, then the match
 * runs in frames, seconds or single physics steps. The tests share one concern, the throw gate in
 * playerConfig and the launch indicator: each throw closes the gate once, and the object must
 * release it exactly once, whether it lands, gets stuck or is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/MainGame.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteView.h"
#include "projectiles/Ball.h"
#include "projectiles/BigBall.h"
#include "projectiles/Wood.h"
#include "tests/support/MatchFixture.h"

namespace {
class BallTest : public ::testing::Test {
protected:
    MatchFixture match;
    // Both references are bound through match, and members are initialised in the order they are
    // declared, so match must stay first.
    MainGame& game = match.game();
    PlayerConfig& pc = game.playerConfig;

    // A thrown object of the weapon id as the match controller makes it, gate closed.
    Node* Throw(int iWeapon, Vec3 at = {0, 3.5f, 0}, Vec2 force = {}) {
        // Weapon ids start at -1 for the plain ball, so the index is one higher: -1 takes prefab
        // 0, the big ball's 0 takes prefab 1 and the log's 1 takes prefab 2.
        Node* obj = game.prefabBall[static_cast<size_t>(iWeapon + 1)]->Spawn(at);
        obj->GetComponent<Ball>()->OnThrow(force);
        // Closes add up: two throws need two releases before the gate opens again.
        pc.EnableThrowBall(false);
        game.EnableBallToLaunch(false);
        return obj;
    }
    // A free-floating ball of the given mass, out of everyone's way.
    Node* FloatingBall(float fMass) {
        Node* obj = Node::Create("probe");
        auto* body = obj->AddComponent<Body>();
        body->SetMass(fMass);
        // Without gravity a change of speed can only come from the throw or the wind.
        body->SetGravityScale(0);
        obj->AddComponent<CircleCollider>(0.1f);
        obj->AddComponent<Ball>();
        return obj;
    }
    bool IndicatorShown() const { return game.ballToLaunch->active(); }
};
}  // namespace

// With a mass of 5, a launch divided by the mass would give 0.4 and 0.6 for the force {2, 3}
// instead of 2 and 3. The spin depends on the sideways direction alone, and a throw straight up
// spins like one to the right.
TEST_F(BallTest, LaunchVelocityAndSpinDoNotDependOnMass) {
    struct Case {
        Vec2 force;
        float spin;
    };
    for (const Case& c : {Case{{2, 3}, -45}, Case{{-2, 3}, 45}, Case{{0, 3}, -45}}) {
        Node* obj = FloatingBall(5);
        obj->GetComponent<Ball>()->OnThrow(c.force);
        const auto* body = obj->GetComponent<Body>();
        EXPECT_NEAR(body->velocity().x, c.force.x, 1e-4f);
        EXPECT_NEAR(body->velocity().y, c.force.y, 1e-4f);
        EXPECT_NEAR(body->angularVelocity(), c.spin, 1e-3f);
    }
    EXPECT_EQ(match.SoundCount("throw"), 3);
}

TEST_F(BallTest, WindPushesWithAForce) {
    struct Case {
        int dir;
        float accel;
    };
    // A force of 6 on a mass of 2 accelerates by 3, and the 50 steps make up one second, so the
    // speed reached equals the acceleration. Direction 1 blows to the left, 2 to the right.
    for (const Case& c : {Case{0, 0}, Case{1, -6.f / 2}, Case{2, 6.f / 2}}) {
        game.WindBlow(c.dir);
        Node* obj = FloatingBall(2);
        obj->transform.SetPosition({0, -1.8f});  // clear of the ledges
        match.t.PhysicsSteps(50);
        EXPECT_NEAR(obj->GetComponent<Body>()->velocity().x, c.accel, 0.05f) << "wind " << c.dir;
        Destroy(obj);
    }
}

TEST_F(BallTest, StuckRuleCountsConsecutiveStays) {
    Node* obj = Throw(-1, {0, -2});
    // With its physics off the ball makes no contacts of its own, so the calls below are the whole
    // count.
    obj->GetComponent<Body>()->SetSimulated(false);
    Ball* ball = obj->GetComponent<Ball>();
    Contact contact;
    // The rule takes 150 stays in a row. The end of contact after 149 sets the count back, so
    // another 149 stay below the limit, the next one reaches it, and one more must not report
    // again.
    for (int i = 0; i < 149; ++i)
        ball->OnContactStay(contact);
    ball->OnContactEnd(contact);
    for (int i = 0; i < 149; ++i)
        ball->OnContactStay(contact);
    EXPECT_FALSE(Log::Contains("投掷物被卡住了。"));
    ball->OnContactStay(contact);
    ball->OnContactStay(contact);
    EXPECT_EQ(Log::Count("投掷物被卡住了。"), 1);

    // Turns false once the node is destroyed, where the plain pointer would dangle.
    Ref<Node> ref(obj);
    match.t.Seconds(0.5f);
    // Half a second in, the ball is partly faded and still holds the gate; after 1.1 seconds it is
    // gone and has released it.
    const float alpha = obj->GetComponent<SpriteView>()->materialColor().a;
    EXPECT_GT(alpha, 0.05f);
    EXPECT_LT(alpha, 0.95f);
    EXPECT_FALSE(IndicatorShown());
    match.t.Seconds(0.6f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(pc.ThrowEnable());
    EXPECT_TRUE(IndicatorShown());
}

TEST_F(BallTest, ABallLandingOnAFaceLedgeRollsOffInsteadOfStalling) {
    Ref<Node> ball(Throw(-1, {-1.76f, 1.4f}));  // comes down onto the upper left ledge
    bool bTouchedLedge = false;
    // The ball may be destroyed during any frame, so the reference is tested again before its
    // position is read.
    for (int i = 0; i < 60 && ball; ++i) {
        match.t.Frames(1);
        if (ball)
            bTouchedLedge |= std::fabs(ball->transform.position().y - 1.33f) < 0.1f;
    }
    EXPECT_TRUE(bTouchedLedge);
    match.t.Seconds(1.5f);
    EXPECT_TRUE(!ball || ball->transform.position().y < 0.8f);  // off the ledge, on its way down
    EXPECT_FALSE(Log::Contains("投掷物被卡住了。"));
}

TEST_F(BallTest, TheIndicatorComesBackWhenTheLastPendingObjectIsGone) {
    Node* first = Throw(-1, {-1, 0});
    Node* second = Throw(-1, {1, 0});
    // Two closes minus one release leave the gate shut, so the second ball still blocks the next
    // throw.
    Destroy(first);
    match.t.Frames(1);
    EXPECT_FALSE(pc.ThrowEnable());
    EXPECT_FALSE(IndicatorShown());
    Destroy(second);
    match.t.Frames(1);
    EXPECT_TRUE(pc.ThrowEnable());
    EXPECT_TRUE(IndicatorShown());
}

TEST_F(BallTest, LogReleasesTheGateOnceWhenItTouchesAWallThenTheGround) {
    Node* log = Throw(1, {3.3f, -3.5f}, {2, 0});  // into the right wall, then down
    Ref<Node> ref(log);
    int steps = 0;
    // The step limit ends the loop if the log never begins to fade; the ASSERT below then reports
    // it.
    while (!log->GetComponent<Wood>()->IsFadingOut() && steps++ < 50)
        match.t.PhysicsSteps(1);
    ASSERT_TRUE(log->GetComponent<Wood>()->IsFadingOut());
    // The gate opens as soon as the fade begins, long before the log itself is gone.
    EXPECT_TRUE(pc.ThrowEnable());
    EXPECT_TRUE(IndicatorShown());
    match.t.Seconds(0.5f);
    EXPECT_EQ(log->tag, "Segments");  // it reached the ground as well
    EXPECT_EQ(match.SoundCount("ground_destroy"), 1);
    EXPECT_EQ(match.SoundCount("ground"), 0);
    match.t.Seconds(1);  // lying at 1.5 s: fading
    EXPECT_NEAR(log->GetComponent<SpriteView>()->color().a, 0.5f, 0.05f);
    match.t.Seconds(0.7f);
    EXPECT_FALSE(ref);
    // Had the wall and the ground each released it, this single close would not be enough to shut
    // the gate.
    pc.EnableThrowBall(false);  // one release in all: one close shuts the gate again
    EXPECT_FALSE(pc.ThrowEnable());
}

TEST_F(BallTest, LogDestroyedBeforeLandingReleasesTheGateOnce) {
    Node* log = Throw(1, {0, 2});
    // Held in the air, the log never touches anything, so the release can only come from its
    // destruction.
    log->GetComponent<Body>()->SetSimulated(false);
    Destroy(log);
    match.t.Frames(1);
    EXPECT_TRUE(pc.ThrowEnable());
    pc.EnableThrowBall(false);
    EXPECT_FALSE(pc.ThrowEnable());
    EXPECT_EQ(match.SoundCount("ground_destroy"), 0);
}

TEST_F(BallTest, BigBallBreaksIntoThreePiecesOnTheGround) {
    Ref<Node> big(Throw(0, {1, -3.8f}));
    int steps = 0;
    // The ball destroys itself when it breaks, which empties the reference and ends the loop.
    while (big && steps++ < 60)
        match.t.PhysicsSteps(1);
    ASSERT_FALSE(big);
    EXPECT_EQ(match.SoundCount("box_destroy"), 1);
    EXPECT_EQ(match.SoundCount("ground"), 0);
    EXPECT_TRUE(match.Named("smoke(Clone)").empty());
    EXPECT_TRUE(pc.ThrowEnable());
    std::vector<Node*> pieces;
    for (const char* name : {"bigball1(Clone)", "bigball2(Clone)", "bigball3(Clone)"}) {
        std::vector<Node*> found = match.Named(name);
        ASSERT_EQ(found.size(), 1u) << name;
        pieces.push_back(found[0]);
    }
    const Vec3 p1 = pieces[0]->transform.position(), p2 = pieces[1]->transform.position(),
               p3 = pieces[2]->transform.position();
    // The second piece flies to the left of the first and the third to the right.
    EXPECT_LT(p2.x, p1.x);
    EXPECT_GT(p3.x, p1.x);
    match.t.Seconds(2.3f);
    for (const char* name : {"bigball1(Clone)", "bigball2(Clone)", "bigball3(Clone)"})
        EXPECT_TRUE(match.Named(name).empty()) << name;
}

TEST(BigBallTest, PiecesStartWhereTheBallBrokeWithTheirImpulseAndSpin) {
    MatchFixture match;
    Ref<Node> big(match.game().prefabBall[1]->Spawn({0.5f, 1, 0}));
    // Keeps the ball exactly at its spawn point, so the pieces' positions can be compared without
    // a tolerance. No step runs after Crash, so speeds and spins are still those given at the
    // start.
    big->GetComponent<Body>()->SetSimulated(false);
    big->GetComponent<BigBall>()->Crash();
    struct Expect {
        const char* name;
        Vec3 at;
        float spin;
        float vx;
    };
    // The side pieces start 0.1 to the left or right and 0.2 below the break: from {0.5, 1} the
    // second begins at {0.4, 0.8}. Their vx is an impulse, so a piece of mass 2 would leave at a
    // speed of 0.5.
    for (const Expect& e : {Expect{"bigball1(Clone)", {0.5f, 1, 0}, 45, 0},
                            Expect{"bigball2(Clone)", {0.4f, 0.8f, 0}, -30, -1},
                            Expect{"bigball3(Clone)", {0.6f, 0.8f, 0}, 30, 1}}) {
        std::vector<Node*> found = match.Named(e.name);
        ASSERT_EQ(found.size(), 1u) << e.name;
        EXPECT_EQ(found[0]->transform.position(), e.at) << e.name;
        const auto* body = found[0]->GetComponent<Body>();
        EXPECT_NEAR(body->angularVelocity(), e.spin, 1e-3f) << e.name;
        EXPECT_NEAR(body->velocity().x, e.vx / body->mass(), 1e-3f) << e.name;
        EXPECT_EQ(found[0]->tag, "Segments");
    }
}

TEST(ThrowTest, ABallFliesThroughTheTappedPointAndLandsWithAPuff) {
    MatchFixture match;
    const Vec2 target{1, 0};  // a path clear of the ledges
    match.TapWorld(target);
    match.t.Frames(1);
    std::vector<Node*> thrown = match.Named("ball(Clone)");
    ASSERT_EQ(thrown.size(), 1u);
    Ref<Node> ball(thrown[0]);
    EXPECT_FALSE(match.game().ballToLaunch->active());
    EXPECT_EQ(match.SoundCount("throw"), 1);

    // Follow it step by step; where it crosses x = 1.5 it must be at the tapped height, give
    // or take what stepping the flight costs (g dt t / 2, about 0.1 after 1/1.4 s).
    Vec3 last = ball->transform.position();
    bool bCrossed = false;
    for (int i = 0; i < 200 && ball; ++i) {
        match.t.PhysicsSteps(1);
        // The ball can vanish within the step, and last then keeps its final position for the
        // landing check.
        if (!ball)
            break;
        const Vec3 now = ball->transform.position();
        if (!bCrossed && last.x < target.x && now.x >= target.x) {
            // The crossing falls between two steps, so the height is interpolated. Going from x
            // 0.95 to 1.05 with the target at 1 gives f = 0.5, the height halfway between both.
            const float f = (target.x - last.x) / (now.x - last.x);
            EXPECT_NEAR(last.y + (now.y - last.y) * f, target.y, 0.12f);
            bCrossed = true;
        }
        last = now;
    }
    EXPECT_TRUE(bCrossed);
    ASSERT_FALSE(ball);
    EXPECT_NEAR(last.y, -4.6f, 0.4f);  // it ended on the ground
    EXPECT_EQ(match.Named("smoke(Clone)").size(), 1u);
    EXPECT_EQ(match.SoundCount("ground"), 1);
    EXPECT_TRUE(match.game().playerConfig.ThrowEnable());
    EXPECT_TRUE(match.game().ballToLaunch->active());
}
