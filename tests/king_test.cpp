/*
 * Follows the defeated king from his fade-out through the topple to a grave or a rest on a ledge,
 * and then to the results. Along the way it checks what ground and walls do to other falling
 * bodies, how broken pieces fade, how the camera keeps its width, how Fade times itself and how a
 * particle effect runs during a pause. The king's tests share one match and advance it in physics
 * steps, so the order of fade, delay, fall and contact matters. CheckShowGameOverUi serves as
 * their progress mark: 0 before the fall, 1 while falling, 2 once the results are due.
 */
#include <gtest/gtest.h>

#include "core/CameraAdjust.h"
#include "core/Fade.h"
#include "core/King.h"
#include "core/MainGame.h"
#include "core/RealTimeParticle.h"
#include "core/Segment.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/physics/Body.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteView.h"
#include "tests/support/MatchFixture.h"

namespace {
float Alpha(const Node& obj) {
    return obj.GetComponent<SpriteView>()->color().a;
}

// The number of steps after which the fall timer first exceeds the delay, counted as the
// king counts it.
int StepsUntilFall() {
    float t = 0;
    int n = 0;
    // The time is summed in floats instead of divided out, because rounding in repeated additions
    // can move the crossing by a step. The comparison is strict: reaching the delay exactly does
    // not yet start the fall.
    while (t <= King::kFallDelay) {
        t += Time::stepSeconds;
        ++n;
    }
    return n;
}

class KingTest : public ::testing::Test {
protected:
    MatchFixture match;
    King& king = match.king();
    Node& kingObj = king.node();
    // Taken while the king exists, so the grave can still be examined after his node is destroyed.
    Node* grave = king.m_grave.get();
    // Read from the scene, so the expected heights follow the ground if it is moved.
    float groundY = match.Named("Ground Defaut Layer")[0]->transform.position().y;

    // Lets the king fall from a point, his fade already over.
    void FallFrom(Vec2 p) {
        // His body is static until the topple, so he is still at this point when the fall begins.
        kingObj.transform.SetPosition(p);
        king.ReadyToFall();
        match.t.PhysicsSteps(StepsUntilFall());
        ASSERT_TRUE(king.IsInFalling());
    }
};
}  // namespace

TEST_F(KingTest, FadesOutThenToppleOnTheFirstStepPastTheDelay) {
    EXPECT_FALSE(kingObj.GetComponent<PolygonCollider>()->enabled());
    EXPECT_EQ(kingObj.GetComponent<Body>()->bodyType(), BodyType::Static);
    EXPECT_TRUE(match.game().KingFall());
    // At 0.02 s a step, 25 steps are half of the one-second fade.
    match.t.PhysicsSteps(25);
    EXPECT_NEAR(Alpha(kingObj), 0.5f, 1e-4f);
    match.t.PhysicsSteps(25);
    EXPECT_NEAR(Alpha(kingObj), 0, 1e-4f);

    const int n = StepsUntilFall();
    // 50 steps have already run, so this brings the total to n - 1, the last step on which he must
    // still be waiting.
    match.t.PhysicsSteps(n - 51);
    EXPECT_TRUE(king.IsReadyToFall());
    EXPECT_EQ(Alpha(kingObj), 0);
    EXPECT_EQ(match.SoundCount("morvekfall"), 0);

    match.t.PhysicsSteps(1);
    EXPECT_FALSE(king.IsReadyToFall());
    EXPECT_TRUE(king.IsInFalling());
    EXPECT_EQ(king.CheckShowGameOverUi(), 1);
    // Alpha jumps back to 1 at the topple: he faded out standing and falls fully visible.
    EXPECT_EQ(Alpha(kingObj), 1);
    EXPECT_EQ(kingObj.GetComponent<SpriteView>()->sortingOrder, 3);
    EXPECT_TRUE(kingObj.GetComponent<PolygonCollider>()->enabled());
    const auto* body = kingObj.GetComponent<Body>();
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
    EXPECT_NEAR(body->angularVelocity(), 90, 1);
    EXPECT_EQ(match.SoundCount("morvekfall"), 1);
}

TEST_F(KingTest, LandingOnTheGroundLeavesAClampedGrave) {
    FallFrom({3.1f, -3.6f});
    Ref<Node> kingRef(&kingObj);
    // The Ref empties when landing destroys the king, and king and kingObj must not be used after
    // that.
    for (int i = 0; i < 100 && kingRef; ++i)
        match.t.PhysicsSteps(1);
    ASSERT_FALSE(kingRef);
    ASSERT_TRUE(grave->active());
    // The grave's x is limited to 2.5 on either side, so 3.1 becomes 2.5. Its height is one unit
    // above the ground object's position.
    EXPECT_EQ(grave->transform.position(), Vec3(2.5f, groundY + 1, 0));
    EXPECT_EQ(match.SoundCount("ground"), 1);
    EXPECT_EQ(match.Named("smoke(Clone)").size(), 1u);
}

TEST_F(KingTest, TurnToGraveShowsTheResultsOnce) {
    kingObj.transform.SetPosition({-3.4f, 0});
    king.TurnToGrave(-3.6f);
    // The height is used as given and only x is limited, from -3.4 to -2.5. The extra unit seen
    // after a landing is thus added before this call.
    EXPECT_EQ(grave->transform.position(), Vec3(-2.5f, -3.6f, 0));
    EXPECT_EQ(king.CheckShowGameOverUi(), 2);
    // A repeated call must leave the state at 2.
    king.CallByName("ShowGameOver");
    EXPECT_EQ(king.CheckShowGameOverUi(), 2);
}

TEST_F(KingTest, ComingToRestOnALedgeShowsTheResultsWithoutAGrave) {
    FallFrom({-2.18f, 1.65f});  // just above the upper left ledge
    int steps = 0;
    while (king.IsInFalling() && steps < 500) {
        match.t.PhysicsSteps(1);
        ++steps;
    }
    ASSERT_FALSE(king.IsInFalling()) << "the king never came to rest";
    // Being above 1.11 shows that he stopped on the ledge and did not slide off it.
    EXPECT_GT(kingObj.transform.position().y, 1.11f);
    // The results follow the rest with a delay, so the test waits a little over a second.
    match.t.Seconds(1.1f);
    EXPECT_EQ(king.CheckShowGameOverUi(), 2);
    EXPECT_FALSE(grave->active());
}

TEST_F(KingTest, HeldInContactForAHundredReportsShowsTheResults) {
    Contact contact;
    // 99 reports, an end of contact and 99 more make 198, yet nothing happens: the end resets the
    // count. The next report is the hundredth in a row and brings the results.
    for (int i = 0; i < 99; ++i)
        king.OnContactStay(contact);
    king.OnContactEnd(contact);
    for (int i = 0; i < 99; ++i)
        king.OnContactStay(contact);
    EXPECT_EQ(king.CheckShowGameOverUi(), 0);
    king.OnContactStay(contact);
    EXPECT_TRUE(Log::Contains("King m_iCollisionStayCount = 100."));
    EXPECT_EQ(king.CheckShowGameOverUi(), 2);
}

namespace {
// A falling body dropped onto the ground.
Node* Drop(const std::string& sName, const std::string& sTag, Vec2 at,
           Transform* pParent = nullptr) {
    Node* obj = Node::Create(sName, pParent);
    obj->tag = sTag;
    obj->transform.SetPosition(at);
    obj->AddComponent<Body>();
    obj->AddComponent<CircleCollider>(0.2f);
    return obj;
}
}  // namespace

TEST_F(KingTest, GroundEndsThrownObjectsAndFrozenSoldiers) {
    Ref<Node> ball(Drop("other(Clone)", "Ball", {1, groundY + 1}));
    Node* root = Node::Create("Soldier Root");
    Ref<Node> soldierRoot(root);
    // The collider is on the child, but it is the soldier's whole root that must go.
    Drop("Body", "FallingSoldier", {-1, groundY + 1}, &root->transform);
    Ref<Node> crate(Drop("crate", "Untagged", {0, groundY + 1}));
    match.t.Seconds(0.5f);  // landed, the puffs not yet gone
    EXPECT_FALSE(ball);
    EXPECT_FALSE(soldierRoot);
    EXPECT_TRUE(crate);
    EXPECT_EQ(match.SoundCount("ground"), 1);  // the soldier lands without a sound
    // One puff each for the ball and the soldier; the untagged crate lands without one and stays.
    EXPECT_EQ(match.Named("smoke(Clone)").size(), 2u);
}

TEST_F(KingTest, WallsRemoveThrownObjectsButNotTheKing) {
    Ref<Node> snow(Drop("snowball(Clone)", "SnowBall", {3.6f, 0}));
    // Tagged like a ball but named King, so the wall has to look at the name as well as the tag.
    Ref<Node> fakeKing(Drop("King", "Ball", {-3.6f, 0}));
    Ref<Node> other(Drop("crate", "Untagged", {3.6f, 1}));
    match.t.PhysicsSteps(2);
    EXPECT_FALSE(snow);
    EXPECT_TRUE(fakeKing);
    EXPECT_TRUE(other);
    EXPECT_EQ(match.SoundCount("ground"), 0);
}

TEST_F(KingTest, SegmentFadesOverItsLastSecond) {
    Node* piece = Node::Create("piece");
    piece->AddComponent<SpriteView>();
    piece->AddComponent<Segment>();
    match.t.PhysicsSteps(149);  // age 2.98
    EXPECT_EQ(Alpha(*piece), 1);
    // 149 + 26 = 175 steps of 0.02 s give age 3.5, halfway through the fade from 3 to 4.
    match.t.PhysicsSteps(26);  // age 3.5
    EXPECT_NEAR(Alpha(*piece), 0.5f, 1e-3f);
    match.t.PhysicsSteps(30);  // past 4: the last value stays
    const float last = Alpha(*piece);
    // Nothing sets alpha to 0 at the end. The last write comes within a step of age 4, so about
    // 0.02 or less remains.
    EXPECT_LT(last, 0.03f);
    match.t.PhysicsSteps(10);
    EXPECT_EQ(Alpha(*piece), last);
}

TEST(CameraAdjustTest, KeepsTheReferenceWidthOnOtherAspects) {
    struct Case {
        int w, h;
        float size;
    };
    // Half the reference width is 5.68 * 640 / 1136 = 3.2 units, and the size is 3.2 times height
    // over width. 1080 x 1920 gives about 5.689, while 1280 x 2272 has the reference shape and
    // stays at 5.68.
    for (const Case& c :
         {Case{640, 1136, 5.68f}, Case{1080, 1920, 5.68f * 640 / 1136 * 1920 / 1080},
          Case{1280, 2272, 5.68f}}) {
        Screen::width = c.w;
        Screen::height = c.h;
        TestEngine t;
        Node* obj = Node::Create("cam");
        auto* camera = obj->AddComponent<Camera>();
        obj->AddComponent<CameraAdjust>();
        t.Frames(1);
        EXPECT_NEAR(camera->size, c.size, 1e-4f) << c.w << " x " << c.h;
        // The window changes shape during the scene: the width is kept for the new shape,
        // and the scene's own size comes back on the reference shape.
        Screen::width = 1080;
        Screen::height = 2400;
        t.Frames(1);
        // 3.2 * 2400 / 1080 is about 7.11. It is worked out from the scene's own size, not from
        // the size already adjusted, or repeated changes would add up.
        EXPECT_NEAR(camera->size, 5.68f * 640 / 1136 * 2400 / 1080, 1e-4f);
        Screen::width = 640;
        Screen::height = 1136;
        t.Frames(1);
        EXPECT_NEAR(camera->size, 5.68f, 1e-4f);
    }
    // The screen size is static and outlives this test, so it is put back.
    Screen::width = Screen::kReferenceWidth;
    Screen::height = Screen::kReferenceHeight;
}

namespace {
// A hidden, transparent sprite with its fade, as the tower oil starts.
class FadeTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order before this body runs, so the engine exists
    // before the node, and the sprite is there to be made transparent.
    FadeTest() {
        sprite->SetColor({1, 1, 1, 0});
        obj->SetActive(false);
    }
    TestEngine t;
    Node* obj = Node::Create("oil");
    SpriteView* sprite = obj->AddComponent<SpriteView>();
    Fade* fade = obj->AddComponent<Fade>();
};
}  // namespace

TEST_F(FadeTest, ShowAndHideTiming) {
    fade->Show();
    EXPECT_TRUE(obj->active());
    t.Seconds(0.25f);
    // Fading in takes 0.5 s, so half of it gives half the alpha.
    EXPECT_NEAR(sprite->color().a, 0.5f, 0.02f);
    fade->Show();  // already fading in: nothing restarts
    EXPECT_EQ(fade->step(), Fade::FadingIn);
    // A fade-out starts from the current alpha and still takes its full time, so an interrupted
    // fade-in does not jump to 1 first.
    fade->Hide();
    t.Seconds(0.25f);
    EXPECT_NEAR(sprite->color().a, 0.25f, 0.02f);  // from 0.5 over 0.5 s
    fade->Show();                                  // during a fade-out: in again from 0
    t.Frames(1);
    EXPECT_LT(sprite->color().a, 0.05f);
    t.Seconds(0.5f);
    EXPECT_EQ(fade->step(), Fade::Shown);
    fade->Hide();
    t.Seconds(0.5f);
    // One more frame lets the finished fade-out switch the node off.
    t.Frames(1);
    EXPECT_EQ(fade->step(), Fade::Hidden);
    EXPECT_FALSE(obj->active());
}

TEST_F(FadeTest, StandsStillAtTimeScaleZero) {
    Time::scale = 0;
    fade->Show();
    t.Seconds(1);
    EXPECT_EQ(sprite->color().a, 0);
    Time::scale = 1;
    t.Seconds(0.6f);
    EXPECT_EQ(fade->step(), Fade::Shown);
    EXPECT_EQ(sprite->color().a, 1);
}

TEST(RealTimeParticleTest, RunsOnRealTimeWhileTheGameIsPaused) {
    TestEngine t;
    t.Seconds(0.5f);  // real time before the effect exists
    Time::scale = 0;
    Node* obj = Node::Create("sparkles");
    auto* system = obj->AddComponent<ParticleSystem>();
    // A single burst of five with a lifetime of 10 s keeps the count steady, so it still reads 5
    // after the run.
    system->emitRate = 0;
    system->bursts = {{0, 5}};
    system->startLifetime = {10, 10};
    system->startSpeed = {1, 1};
    obj->AddComponent<RealTimeParticle>();
    t.Frames(1);
    // The first frame measures the whole real time since start-up.
    EXPECT_NEAR(system->time(), 0.5f + TestEngine::kFrame, 0.02f);
    // Measured from here, the check covers only the paused second and not the catch-up of the
    // first frame.
    const float before = system->time();
    t.Seconds(1);
    EXPECT_NEAR(system->time() - before, 1, 0.02f);
    EXPECT_EQ(system->particleCount(), 5);
    Time::scale = 1;
}
