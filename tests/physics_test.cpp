/*
 * Drives the engine's 2D physics from outside: tests build nodes with colliders and bodies,
 * advance a test engine by fixed steps and compare transforms, callback counts and query results
 * with worked-out values. The helpers build floors, boxes and balls, and a logging behaviour on a
 * node turns the engine's callbacks into counters the test reads between steps. Stepping is
 * explicit, so nothing falls or touches until a test asks for steps, while several setters and
 * queries are checked with no step in between. Tests that loop over cases destroy their objects
 * and run one more step, so that a case does not meet the leftovers of the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider.h"
#include "tests/support/TestEngine.h"

namespace {
// Counts every contact and trigger report it gets; hooks let a test act inside a callback.
class ContactLog : public Behaviour {
public:
    int enters = 0, stays = 0, exits = 0;
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    int staysSinceExit = 0;  // the thrown ball's stuck counter
    // Engine step numbers at the latest trigger enter and exit; their difference tells how many
    // stays should lie between the two.
    unsigned long long triggerEnterStep = 0, triggerExitStep = 0;
    // Names of the other party in order of arrival, repeats kept. Solid contacts and trigger
    // enters share this list, so comparing it with a one-element list also proves that nothing
    // else was met.
    std::vector<std::string> others;
    // A copy, overwritten by each new contact, so that a test can still inspect the report after
    // the callback has returned.
    Contact lastEnter;
    // Optional; an empty function is skipped. It runs for solid contacts and for trigger enters
    // alike.
    std::function<void()> onEnter;

    // The hook comes last, after the counters and names are written, so a hook that destroys a
    // node does so with this report already recorded.
    void OnContactBegin(const Contact& c) override {
        ++enters;
        lastEnter = c;
        others.push_back(c.node->name);
        if (onEnter)
            onEnter();
    }
    void OnContactStay(const Contact&) override {
        ++stays;
        ++staysSinceExit;
    }
    void OnContactEnd(const Contact&) override {
        ++exits;
        staysSinceExit = 0;
    }
    // Unlike a solid contact, which records the node's name, this records the name the collider
    // gives and leaves lastEnter untouched.
    void OnAreaEnter(Collider& other) override {
        ++triggerEnters;
        triggerEnterStep = Engine::Current().PhysicsStepCount();
        others.push_back(other.name());
        if (onEnter)
            onEnter();
    }
    void OnAreaStay(Collider&) override { ++triggerStays; }
    void OnAreaExit(Collider&) override {
        ++triggerExits;
        triggerExitStep = Engine::Current().PhysicsStepCount();
    }
};

// The pointer returned does not own the node; a test that wants it gone before the test ends calls
// Destroy on it.
Node* Make(const std::string& sName, Vec2 pos) {
    Node* go = Node::Create(sName);
    go->transform.SetPosition(pos);
    return go;
}

// A static box whose top lies at y = 0.
Node* Floor(float fThickness = 1) {
    // The centre sits half a thickness below zero: thickness 1 puts it at -0.5, thickness 0.2 at
    // -0.1. With no Body added the collider stays static, and contacts with it carry a null body.
    // It covers x from -10 to 10.
    Node* go = Make("floor", {0, -fThickness / 2});
    go->AddComponent<BoxCollider>(Vec2{20, fThickness});
    return go;
}

// A dynamic half-unit box, which may sleep.
Body* Box(Node* go) {
    // The collider goes on before the body, so the body has to adopt a shape that already exists
    // on its node.
    go->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    return go->AddComponent<Body>();
}

// Sleep mode matters to tests that count stays: a sleeping pair stops reporting, so those tests
// pass NeverSleep.
Body* Ball(Node* go, float fRadius = 0.25f, SleepMode sleep = SleepMode::StartAwake) {
    go->AddComponent<CircleCollider>(fRadius);
    Body* rb = go->AddComponent<Body>();
    rb->SetSleepMode(sleep);
    return rb;
}

// Compares pointers, so it asks for this very collider and not for one with the same name or
// shape.
bool Holds(const std::vector<Collider*>& v, const Collider* c) {
    return std::find(v.begin(), v.end(), c) != v.end();
}

// GoogleTest constructs a new fixture for each test, so every test starts with its own TestEngine
// and no nodes from the test before.
class PhysicsTest : public ::testing::Test {
protected:
    // Steps until pred holds; false after fMaxSeconds.
    bool StepUntil(const std::function<bool()>& pred, float fMaxSeconds = 5) {
        // The predicate is tested before each step, so a condition that already holds costs no
        // step, and stepping stops right after the step that made it true. Tests that count stays
        // from that moment rely on this. At 0.02 s a step, 5 seconds come to about 250 steps.
        for (int i = 0; i < static_cast<int>(fMaxSeconds / Time::stepSeconds); ++i) {
            if (pred())
                return true;
            t.PhysicsSteps(1);
        }
        // One last look, because the loop ends with a step whose result has not been tested yet.
        return pred();
    }
    // Dereferences the lookup without a check, so the test engine must have a PhysicsWorld
    // registered.
    PhysicsWorld& world() { return *t.engine().GetSystem<PhysicsWorld>(); }

    TestEngine t;
};

// ---- bodies ------------------------------------------------------------------------------

struct ImpulseCase {
    float mass;
    // Multiplied by the mass for an impulse, but passed unchanged as the force when bImpulse is
    // false. The change is then push * 0.02 / mass: -6 on mass 5 gives -0.024.
    Vec2 push;  // the velocity change wanted
    bool bImpulse;
    Vec2 expectedDv;
};

// Runs one step per case with gravity off, so the push is the only thing that can change the
// velocity.
TEST_F(PhysicsTest, ForcesAndImpulsesChangeVelocityByThePushOverMass) {
    const ImpulseCase cases[] = {
        {1, {2, 3}, true, {2, 3}},
        {5, {2, 3}, true, {2, 3}},
        {5, {-2, 3}, true, {-2, 3}},
        {5, {0, 3}, true, {0, 3}},
        // A continuous force acts for one step: heavier bodies drift less.
        {1, {-6, 0}, false, {-6 * 0.02f, 0}},
        {5, {-6, 0}, false, {-6 * 0.02f / 5, 0}},
    };
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mass " << c.mass << " push " << c.push.x << "," << c.push.y);
        Node* go = Make("ball", {0, 5});
        go->AddComponent<BoxCollider>(Vec2{0.5f, 0.3f});  // the size must not matter
        Body* rb = go->AddComponent<Body>();
        // Set after the collider is on, so the mass asked for has to win over anything derived
        // from the box's size.
        rb->SetMass(c.mass);
        rb->SetGravityScale(0);
        EXPECT_FLOAT_EQ(rb->mass(), c.mass);
        // The game scales impulses by the mass, forces not.
        if (c.bImpulse)
            rb->ApplyImpulse(c.push * rb->mass());
        else
            rb->ApplyForce(c.push);
        t.PhysicsSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv.x, 1e-5f);
        EXPECT_NEAR(rb->velocity().y, c.expectedDv.y, 1e-5f);
        // The new velocity already moves the body within the same step: a change of 2 gives x = 2
        // * 0.02 = 0.04 after one step, not 0.
        EXPECT_NEAR(go->transform.position().x, c.expectedDv.x * 0.02f, 1e-5f);
        Destroy(go);
        // Lets the removal take effect before the next case places its object on the same spot.
        t.PhysicsSteps(1);
    }
}

// Spins a lopsided triangle, plain and mirrored by a half turn about y, for ten steps or 0.2 s. A
// spin of 45 turns the body by 9 degrees either way, while the mirrored node's own z angle reads
// 360 - 9 = 351.
TEST_F(PhysicsTest, AngularVelocityIsInDegreesPerSecondCounterClockwise) {
    const std::vector<Vec2> triangle{{0, 0}, {1, 0}, {0, 0.5f}};
    for (float mirror : {0.f, 180.f})
        for (float spin : {45.f, -45.f, 90.f}) {
            SCOPED_TRACE(testing::Message() << "spin " << spin << " mirror " << mirror);
            Node* go = Make("piece", {0, 5});
            // The mirror is in place before the collider and body are added, so they are built
            // from an already mirrored transform.
            go->transform.SetLocalEulerAngles({0, mirror, 0});
            auto* shape = go->AddComponent<PolygonCollider>(triangle);
            Body* rb = go->AddComponent<Body>();
            rb->SetGravityScale(0);
            // Drag would slow the spin, and the angle would fall short of spin * 0.2.
            rb->SetAngularDrag(0);
            rb->SetAngularVelocity(spin);
            EXPECT_FLOAT_EQ(rb->angularVelocity(), spin);
            t.PhysicsSteps(10);
            EXPECT_NEAR(rb->angularVelocity(), spin, 1e-3f);
            EXPECT_NEAR(rb->rotation(), spin * 0.2f, 1e-3f);
            // A mirrored object's own z angle runs the other way round.
            EXPECT_NEAR(go->transform.eulerAngles().z,
                        Math::Repeat360(mirror == 0 ? spin * 0.2f : -spin * 0.2f), 1e-2f);
            // The shape the world simulates is the one the transform shows.
            Bounds drawn{go->transform.TransformPoint(triangle[0]), {}};
            for (Vec2 v : triangle)
                drawn.Encapsulate(go->transform.TransformPoint(v));
            // The triangle has no symmetry, so a shape mirrored or turned the wrong way would give
            // other bounds than the corners sent through the transform.
            EXPECT_NEAR(shape->bounds().min().x, drawn.min().x, 1e-4f);
            EXPECT_NEAR(shape->bounds().max().y, drawn.max().y, 1e-4f);
            Destroy(go);
            t.PhysicsSteps(1);
        }
}

TEST_F(PhysicsTest, ABodyThatMaySleepRestsStopsStayingAndSleeps) {
    Floor();
    Node* box = Make("box", {0, 1});
    Body* rb = Box(box);
    ContactLog* log = box->AddComponent<ContactLog>();
    EXPECT_FALSE(rb->IsAsleep());
    // Stops on the first step that leaves the body asleep, which makes the stay count taken below
    // final for as long as nothing wakes it.
    ASSERT_TRUE(StepUntil([&] { return rb->IsAsleep(); }));
    // A box 0.5 high resting on y = 0 has its centre at 0.25; the margin allows for the small
    // overlap or gap the solver leaves.
    EXPECT_NEAR(box->transform.position().y, 0.25f, 0.02f);
    const int stays = log->stays;
    EXPECT_GT(stays, 0);
    t.PhysicsSteps(50);
    EXPECT_EQ(log->stays, stays);  // a sleeping pair does not report
    EXPECT_EQ(log->exits, 0);      // nor does it part
    EXPECT_TRUE(rb->IsAsleep());
}

// While simulation is off the body must neither fall, nor be found by a query, nor be hit; once on
// again it must start from the position the transform was given meanwhile.
TEST_F(PhysicsTest, SimulationSwitchedOffHoldsTheBodyAndOnDropsItFromWhereCodePutIt) {
    Floor();
    Node* ball = Make("ball", {-1, 3});
    Body* rb = Ball(ball);
    rb->SetSimulated(false);
    t.PhysicsSteps(20);
    EXPECT_FLOAT_EQ(ball->transform.position().y, 3);
    // A query of radius zero at the ball's own centre would find it if its shape were still in the
    // world.
    EXPECT_TRUE(Physics::CollidersInCircle({-1, 3}, 0).empty());
    // A box dropped through it meets nothing on the way.
    Node* box = Make("box", {-1, 4});
    box->AddComponent<BoxCollider>(Vec2{0.2f, 0.2f});
    box->AddComponent<Body>();
    ContactLog* boxLog = box->AddComponent<ContactLog>();
    for (int i = 0; i < 50; ++i) {  // swing it as a tween would
        ball->transform.SetPosition({-1 + 0.04f * static_cast<float>(i), 3, 0});
        t.PhysicsSteps(1);
    }
    // The box starts at y = 4, straight above the ball at y = 3, so a ball still in the world
    // could appear here before the floor.
    EXPECT_EQ(boxLog->others, std::vector<std::string>{"floor"});
    rb->SetSimulated(true);
    t.PhysicsSteps(10);
    // The last position the loop set is -1 + 0.04 * 49 = 0.96. The ball falls straight down from
    // there, so x has to stay.
    EXPECT_NEAR(ball->transform.position().x, 0.96f, 1e-4f);
    EXPECT_LT(ball->transform.position().y, 3 - 0.1f);
    EXPECT_TRUE(Holds(Physics::CollidersInCircle(ball->transform.position().xy(), 0),
                      ball->GetComponent<Collider>()));
}

// At speed 30 the ball covers 0.6 in a step, at 60 it covers 1.2. Ball and floor together are only
// 0.4 thick, so testing for overlap at the end of a step could miss the floor altogether.
TEST_F(PhysicsTest, AFastBallDoesNotTunnelThroughAThinFloor) {
    for (float speed : {30.f, 60.f}) {
        Node* floor = Floor(0.2f);
        Node* ball = Make("ball", {0, 3});
        Body* rb = Ball(ball, 0.1f);
        rb->SetVelocity({0, -speed});
        ContactLog* log = ball->AddComponent<ContactLog>();
        t.PhysicsSteps(30);
        // Exactly one enter: the ball met the floor and did not bounce off to land a second time.
        EXPECT_EQ(log->enters, 1) << speed;
        EXPECT_GT(ball->transform.position().y, 0) << speed;
        Destroy(ball);
        Destroy(floor);
        t.PhysicsSteps(1);
    }
}

// Shows a collider changing hands: it belongs to a static body until its node gets a Body, then to
// that one at once, with no step needed.
TEST_F(PhysicsTest, ABodyAddedAtRunTimeFallsAndReportsItsLanding) {
    Floor();
    Node* other = Make("other", {0, 1});
    other->AddComponent<BoxCollider>(Vec2{1, 0.5f});
    ContactLog* otherLog = other->AddComponent<ContactLog>();
    // A soldier: a root moved by code and a body child with the collider.
    Node* root = Make("soldier", {0, 3});
    Node* body = Node::Create("body", &root->transform);
    body->tag = "FallingSoldier";
    auto* collider = body->AddComponent<PolygonCollider>(
        std::vector<Vec2>{{-0.2f, -0.3f}, {0.2f, -0.3f}, {0.2f, 0.3f}, {-0.2f, 0.3f}});
    ContactLog* log = body->AddComponent<ContactLog>();
    t.PhysicsSteps(20);
    EXPECT_FLOAT_EQ(body->transform.position().y, 3);  // static until it gets a body
    EXPECT_EQ(collider->body(), nullptr);
    // Taken before the Body is added, so that the equality below proves a replacement; a static
    // body left behind would make the count one higher.
    const int bodies = world().BodyCount();

    Body* rb = body->AddComponent<Body>();
    EXPECT_EQ(collider->body(), rb);
    EXPECT_EQ(world().BodyCount(), bodies);  // the static body made way for the new one
    ASSERT_TRUE(StepUntil([&] { return log->enters > 0; }, 2));
    // The box named other, with its top at 1.25, lies between the soldier and the floor, so it is
    // what he meets first.
    EXPECT_EQ(log->others, std::vector<std::string>{"other"});
    ASSERT_EQ(otherLog->enters, 1);
    EXPECT_EQ(otherLog->lastEnter.node->tag, "FallingSoldier");
    // The report names the far side's body, here the one added at run time, and not one belonging
    // to the receiver.
    EXPECT_EQ(otherLog->lastEnter.body, rb);
}

// Goes from a static body with its collider off, which a ball drops through, to a dynamic one that
// falls, lands and sleeps, all on the same components.
TEST_F(PhysicsTest, ACollapsingKingEnablesHisColliderAndBecomesDynamic) {
    Floor();
    Node* king = Make("King", {0, 2});
    auto* collider = king->AddComponent<PolygonCollider>(
        std::vector<Vec2>{{-0.3f, -0.4f}, {0.3f, -0.4f}, {0, 0.4f}});
    collider->SetEnabled(false);
    Body* rb = king->AddComponent<Body>();
    rb->SetBodyType(BodyType::Static);
    ContactLog* log = king->AddComponent<ContactLog>();
    // A ball passes through the king while his collider is off.
    Node* ball = Make("ball", {0, 3});
    Ball(ball, 0.1f);
    t.PhysicsSteps(100);
    EXPECT_EQ(log->enters, 0);
    EXPECT_FLOAT_EQ(king->transform.position().y, 2);

    collider->SetEnabled(true);
    rb->SetBodyType(BodyType::Dynamic);
    rb->ApplyImpulse({0, 1});
    rb->SetAngularVelocity(90);
    // Readable straight after ApplyImpulse, before a step: 1 / 1 = 1.
    EXPECT_NEAR(rb->velocity().y, 1, 1e-5f);  // mass 1
    // Searches the whole list for the floor because the ball that fell through earlier may lie
    // beneath the king and be met first.
    EXPECT_TRUE(StepUntil(
        [&] { return std::count(log->others.begin(), log->others.end(), "floor") > 0; }, 3));
    EXPECT_TRUE(StepUntil([&] { return rb->IsAsleep(); }, 10));
}

// ---- contact reports ---------------------------------------------------------------------

TEST_F(PhysicsTest, ANeverSleepingBallGetsOneStayPerStepAndTheCountRestartsAfterAnExit) {
    Node* floor = Floor();
    ContactLog* floorLog = floor->AddComponent<ContactLog>();
    Node* ball = Make("ball", {0, 0.5f});
    ball->tag = "Ball";
    Ball(ball, 0.25f, SleepMode::NeverSleep);
    ContactLog* log = ball->AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil([&] { return log->enters == 1; }));

    // A reference into the log, so the next enter changes what it shows; it has to be read before
    // the ball is lifted and lands again.
    const Contact& c = log->lastEnter;
    EXPECT_EQ(c.node, floor);
    // The report is told from the receiver's view: collider is the other party's, and
    // otherCollider is the receiver's own.
    EXPECT_EQ(c.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(c.otherCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(c.body, nullptr);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f);  // away from the floor, to the ball
    EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.02f);
    EXPECT_LT(c.relativeVelocity.y, 0);
    ASSERT_EQ(floorLog->enters, 1);
    EXPECT_EQ(floorLog->lastEnter.node->tag, "Ball");
    // Both sides get the same contact with the normal turned to face the receiver: up for the
    // ball, down for the floor.
    EXPECT_NEAR(floorLog->lastEnter.GetContact(0).normal.y, -1, 1e-4f);

    t.PhysicsSteps(200);
    // The waiting loop stopped right after the step that reported the enter, so 200 more steps
    // make exactly 200 stays; the entering step itself adds none.
    EXPECT_EQ(log->staysSinceExit, 200);
    EXPECT_EQ(floorLog->stays, 200);
    EXPECT_EQ(log->exits, 0);

    ball->transform.SetPosition({0, 1.5f, 0});  // lifted by code
    // Moving the transform does not end the contact by itself here; the exit is looked for after
    // the next step.
    t.PhysicsSteps(1);
    EXPECT_EQ(log->exits, 1);
    EXPECT_EQ(log->staysSinceExit, 0);
    ASSERT_TRUE(StepUntil([&] { return log->enters == 2; }));
    t.PhysicsSteps(10);
    EXPECT_EQ(log->staysSinceExit, 10);
}

// The soldier's child box has no Body and is moved through its parent. At x = 0.4 its left side is
// at 0.2, which is 0.05 inside the sleeping box that ends at 0.25, so the move has to wake the box
// and report to both sides.
TEST_F(PhysicsTest, AColliderMovedByCodeIntoASleepingBodyReportsTheContact) {
    Floor();
    Node* box = Make("box", {0, 0.3f});
    Body* rb = Box(box);
    ContactLog* log = box->AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil([&] { return rb->IsAsleep(); }));
    // A child collider whose parent code moves, as a climbing soldier's body.
    Node* soldier = Make("soldier", {5, 0.25f});
    Node* body = Node::Create("body", &soldier->transform);
    body->AddComponent<BoxCollider>(Vec2{0.4f, 0.4f});
    ContactLog* bodyLog = body->AddComponent<ContactLog>();
    t.PhysicsSteps(5);
    // Checked before the move, so that the second enter can only come from it.
    EXPECT_EQ(log->enters, 1);  // the floor
    soldier->transform.SetPosition({0.4f, 0.25f, 0});
    t.PhysicsSteps(1);
    EXPECT_FALSE(rb->IsAsleep());
    EXPECT_EQ(log->enters, 2);
    EXPECT_EQ(log->others.back(), "body");
    EXPECT_EQ(bodyLog->others, std::vector<std::string>{"box"});
}

// A soldier's squash and stretch reshapes its collider in place: Box2D would leave a sleeper
// that the new shape reaches asleep, so the engine has to wake it.
TEST_F(PhysicsTest, AColliderScaledByCodeIntoASleepingBodyWakesIt) {
    Floor();
    Node* box = Make("box", {0, 0.3f});
    Body* rb = Box(box);
    ContactLog* log = box->AddComponent<ContactLog>();
    // Its left side is at 1.25, a full 1.0 away from the box's right side at 0.25, so the two do
    // not touch while the box goes to sleep.
    Node* soldier = Make("soldier", {1.5f, 0.3f});
    soldier->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    ASSERT_TRUE(StepUntil([&] { return rb->IsAsleep(); }));
    EXPECT_EQ(log->enters, 1);                       // the floor
    // Half the width becomes 0.25 * 5.6 = 1.4, so the left side moves to 1.5 - 1.4 = 0.1 and
    // overlaps the box by 0.15, with the soldier's centre unmoved.
    soldier->transform.SetLocalScale({5.6f, 1, 1});  // now reaches x = 0.1
    t.PhysicsSteps(1);
    EXPECT_FALSE(rb->IsAsleep());
    EXPECT_EQ(log->enters, 2);
    EXPECT_EQ(log->others.back(), "soldier");
}

// A climbing soldier moves and squashes in the same step: the broad phase must hold its new
// shape where it now stands, or what only that shape reaches is never met. First with no body
// asleep (nothing searched for sleepers), then beside a sleeper that only the new shape reaches.
TEST_F(PhysicsTest, AColliderMovedAndScaledInOneStepMeetsWhatOnlyItsNewShapeReaches) {
    Floor();
    for (const bool bAsleep : {false, true}) {
        SCOPED_TRACE(bAsleep ? "asleep" : "awake");
        // The pairs are not destroyed between rounds. Ten units apart, the first soldier and box
        // stay clear of the second, and both still fit on the 20-wide floor.
        const float x = bAsleep ? 5.f : -5.f;
        Node* box = Make("box", {x, 0.3f});
        Body* rb = Box(box);
        rb->SetSleepMode(bAsleep ? SleepMode::StartAwake : SleepMode::NeverSleep);
        ContactLog* log = box->AddComponent<ContactLog>();
        Node* soldier = Make("soldier", {x - 4, 0.3f});
        soldier->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
        // Waits for the landing and for the wanted sleep state together; the awake round is done
        // as soon as the box lands, the other goes on until it sleeps.
        ASSERT_TRUE(StepUntil([&] { return log->enters == 1 && rb->IsAsleep() == bAsleep; }));
        // Where it now stands its old shape ends 1.0 short of the box; the new one reaches
        // 0.15 into it.
        soldier->transform.SetPosition({x - 1.5f, 0.3f, 0});
        // No step runs between the two changes, so the engine sees the move and the new scale at
        // once.
        soldier->transform.SetLocalScale({5.6f, 1, 1});
        t.PhysicsSteps(1);
        EXPECT_FALSE(rb->IsAsleep());
        EXPECT_EQ(log->enters, 2);
        EXPECT_EQ(log->others.back(), "soldier");
    }
}

// Widens the floor in each of 20 steps, from 1.05 to 2 times its width. If reshaping dropped and
// remade the contact, the ball would hear an exit and its stay count would restart.
TEST_F(PhysicsTest, AScaledFloorKeepsItsContactsWhileItsShapeChanges) {
    Node* floor = Floor();
    Node* ball = Make("ball", {0, 0.5f});
    Ball(ball, 0.25f, SleepMode::NeverSleep);
    ContactLog* log = ball->AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil([&] { return log->enters == 1; }));
    for (int i = 1; i <= 20; ++i) {
        floor->transform.SetLocalScale({1 + 0.05f * static_cast<float>(i), 1, 1});
        t.PhysicsSteps(1);
    }
    EXPECT_EQ(log->exits, 0);
    EXPECT_EQ(log->staysSinceExit, 20);
    // The last scale is 1 + 0.05 * 20 = 2, and 20 * 2 = 40.
    EXPECT_NEAR(floor->GetComponent<Collider>()->bounds().size.x, 40, 1e-3f);
}

// The bomb: its first contact destroys it, whatever else it touches in the same step.
class SelfDestroyer : public Behaviour {
public:
    // Destroys its own node from inside the callback. The node has to last until the other
    // behaviours on it have heard of the same contact.
    void OnContactBegin(const Contact&) override { Destroy(&node()); }
};

// The bomb's underside is at -0.05 and its right side at 0.25, past the crate's left side at 0.2,
// so it overlaps floor and crate from the start and both contacts begin in the first step.
TEST_F(PhysicsTest, ABombDestroyedByItsFirstContactFinishesThatContactAndIsGoneAfterTheStep) {
    Node* floor = Floor();
    ContactLog* floorLog = floor->AddComponent<ContactLog>();
    Node* crate = Make("crate", {0.45f, 0.25f});
    crate->AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
    ContactLog* crateLog = crate->AddComponent<ContactLog>();
    // Behaviours before and after the destroyer count through these (the logs are freed).
    int firstEnters = 0, lastEnters = 0;
    // Built as a template, collider before body, touching the floor and the crate at once.
    Template bombTemplate("Bomb", [&](Node& root) {
        root.tag = "Ball";
        root.AddComponent<BoxCollider>(Vec2{0.5f, 0.5f});
        root.AddComponent<Body>();
        root.AddComponent<ContactLog>()->onEnter = [&] { ++firstEnters; };
        root.AddComponent<SelfDestroyer>();
        root.AddComponent<ContactLog>()->onEnter = [&] { ++lastEnters; };
    });
    Node* bomb = bombTemplate.Spawn({0, 0.2f, 0});
    // A handle that turns false once the node is gone, so the test can ask about it after the
    // step, when the raw pointer must no longer be used.
    Ref<Node> handle = bomb;
    // The template adds the collider first, so this shows that it was attached to the body by the
    // time Spawn returned.
    ASSERT_NE(bomb->GetComponent<Collider>()->body(), nullptr);
    const int bodies = world().BodyCount();
    t.PhysicsSteps(1);
    // Its first contact reached all its behaviours; its second reached only the survivor.
    EXPECT_EQ(firstEnters, 1);
    // One, not zero: the log added after the destroyer still hears the first contact. Not two
    // either: the second contact does not reach a destroyed node.
    EXPECT_EQ(lastEnters, 1);
    EXPECT_EQ(floorLog->others, std::vector<std::string>{"Bomb(Clone)"});
    EXPECT_EQ(crateLog->others, std::vector<std::string>{"Bomb(Clone)"});
    EXPECT_FALSE(handle);
    EXPECT_EQ(world().BodyCount(), bodies - 1);
    // Both survivors are told that the contact ended, although the bomb was removed and did not
    // move away.
    EXPECT_EQ(floorLog->exits, 1);
    EXPECT_EQ(crateLog->exits, 1);
}

TEST_F(PhysicsTest, TheOtherSideOfAContactStillHearsOfItWhenItsObjectIsDestroyed) {
    // Either side may be called first: try the ground destroying the ball, and the reverse.
    for (bool bGroundDestroys : {true, false}) {
        Node* ground = Floor();
        Node* ball = Make("ball", {0, 0.24f});
        Ball(ball);
        // One of the two nodes is destroyed from its opponent's callback; the handle lets the test
        // see that it went.
        Ref<Node> victim = bGroundDestroys ? ball : ground;
        int groundEnters = 0, ballEnters = 0;
        ground->AddComponent<ContactLog>()->onEnter = [&] {
            ++groundEnters;
            if (bGroundDestroys)
                Destroy(victim.get());
        };
        ball->AddComponent<ContactLog>()->onEnter = [&] {
            ++ballEnters;
            if (!bGroundDestroys)
                Destroy(victim.get());
        };
        t.PhysicsSteps(1);
        EXPECT_EQ(groundEnters, 1) << bGroundDestroys;
        EXPECT_EQ(ballEnters, 1) << bGroundDestroys;
        EXPECT_FALSE(victim);
        // The survivor must go as well, since its callback refers to counters and a handle that
        // exist only for this round.
        Destroy(bGroundDestroys ? ground : ball);
        t.PhysicsSteps(1);
    }
}

// Deactivating takes the ball out at once: the floor hears the exit inside SetActive, with no step
// run, and the ball hears nothing. Activating it again starts a new contact that both sides hear
// on the next step.
TEST_F(PhysicsTest, ADeactivatedObjectLeavesTheWorldAndOnlyTheOtherSideHearsTheExit) {
    Node* floor = Floor();
    ContactLog* floorLog = floor->AddComponent<ContactLog>();
    Node* ball = Make("ball", {0, 0.25f});
    Ball(ball, 0.25f, SleepMode::NeverSleep);
    ContactLog* ballLog = ball->AddComponent<ContactLog>();
    t.PhysicsSteps(5);
    ASSERT_EQ(floorLog->enters, 1);
    ball->SetActive(false);
    EXPECT_EQ(floorLog->exits, 1);
    EXPECT_EQ(ballLog->exits, 0);
    const int stays = floorLog->stays;
    t.PhysicsSteps(5);
    EXPECT_EQ(floorLog->stays, stays);
    EXPECT_FALSE(Holds(Physics::CollidersInCircle({0, 0.25f}, 0), ball->GetComponent<Collider>()));
    ball->SetActive(true);
    t.PhysicsSteps(1);
    EXPECT_EQ(floorLog->enters, 2);
    EXPECT_EQ(ballLog->enters, 2);
}

// A ball falls through a trigger area, first as a solid and then as a trigger itself. Both sides
// must get one enter and the same number of stays, and the ball no ordinary contact reports.
TEST_F(PhysicsTest, TriggersReportEnterStayAndExitAlsoToEachOther) {
    for (bool bBallIsTrigger : {false, true}) {
        SCOPED_TRACE(bBallIsTrigger ? "trigger ball" : "solid ball");
        Node* area = Make("area", {0, 0});
        area->AddComponent<BoxCollider>(Vec2{4, 1})->SetIsTrigger(true);
        ContactLog* areaLog = area->AddComponent<ContactLog>();
        Node* ball = Make("ball", {0, 2});
        Ball(ball, 0.1f)->SetVelocity({0, -5});
        ball->GetComponent<Collider>()->SetIsTrigger(bBallIsTrigger);
        ContactLog* ballLog = ball->AddComponent<ContactLog>();
        ASSERT_TRUE(StepUntil([&] { return ballLog->triggerExits > 0; }, 3));
        EXPECT_EQ(ballLog->triggerEnters, 1);
        EXPECT_EQ(areaLog->triggerEnters, 1);
        EXPECT_EQ(areaLog->triggerExits, 1);
        EXPECT_EQ(ballLog->enters + ballLog->stays + ballLog->exits, 0);
        EXPECT_GT(ballLog->triggerStays, 0);
        // Stays fill the steps strictly between enter and exit: an enter at step 10 and an exit at
        // step 20 leave steps 11 to 19, which is 20 - 10 - 1 = 9.
        EXPECT_EQ(ballLog->triggerStays,
                  static_cast<int>(ballLog->triggerExitStep - ballLog->triggerEnterStep) - 1);
        EXPECT_EQ(areaLog->triggerStays, ballLog->triggerStays);
        EXPECT_EQ(areaLog->others, std::vector<std::string>{"ball"});
        Destroy(area);
        Destroy(ball);
        t.PhysicsSteps(1);
    }
}

// ---- shapes and queries ------------------------------------------------------------------

TEST_F(PhysicsTest, AChildColliderFollowsItsMovedAndTurnedRoot) {
    Node* root = Make("root", {0, 0});
    Node* child = Node::Create("child", &root->transform);
    child->transform.SetLocalPosition({1, 0, 0});
    auto* box = child->AddComponent<BoxCollider>(Vec2{0.2f, 0.2f});
    // Puts the shape into the world at its first place, so the later checks test a shape that
    // moves and not one created in position.
    t.PhysicsSteps(1);
    root->transform.SetPosition({3, 2, 0});
    root->transform.SetEulerAngles({0, 0, 90});
    t.PhysicsSteps(1);
    // The quarter turn carries the child's offset from (1, 0) to (0, 1); added to the root at (3,
    // 2) it gives (3, 3).
    EXPECT_NEAR(box->bounds().center.x, 3, 1e-4f);
    EXPECT_NEAR(box->bounds().center.y, 3, 1e-4f);
    EXPECT_TRUE(Holds(Physics::CollidersInCircle({3, 3}, 0), box));
    EXPECT_FALSE(Holds(Physics::CollidersInCircle({1, 0}, 0.5f), box));
}

// Bounds and queries are read straight after the collider is added, with no step between. A right
// triangle shows which way it was flipped, which a box would hide.
TEST_F(PhysicsTest, ScaleAndMirroringApplyToShapes) {
    struct Case {
        Vec3 euler;
        Vec3 scale;
        float minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 1, 1}, 0, 2, 0, 1},
        {{0, 180, 0}, {2, 1, 1}, -2, 0, 0, 1},   // mirrored left to right
        {{180, 0, 0}, {1, 1, 1}, 0, 1, -1, 0},   // mirrored upside down
        {{0, 0, 180}, {1, 1, 1}, -1, 0, -1, 0},  // a plain half turn
    };
    for (const Case& c : cases) {
        Node* go = Make("tri", {0, 0});
        go->transform.SetLocalEulerAngles(c.euler);
        go->transform.SetLocalScale(c.scale);
        auto* tri = go->AddComponent<PolygonCollider>(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}});
        const Bounds b = tri->bounds();
        EXPECT_NEAR(b.min().x, c.minX, 1e-4f);
        EXPECT_NEAR(b.max().x, c.maxX, 1e-4f);
        EXPECT_NEAR(b.min().y, c.minY, 1e-4f);
        EXPECT_NEAR(b.max().y, c.maxY, 1e-4f);
        // Near the right angle lies inside; near the far corner of the box does not.
        EXPECT_TRUE(
            Holds(Physics::CollidersInCircle(go->transform.TransformPoint({0.2f, 0.2f, 0}).xy(), 0),
                  tri));
        // The triangle holds points with x + y up to 1: 0.2 + 0.2 is inside, while 0.8 + 0.8 is
        // past the slanted side though still within the bounds.
        EXPECT_FALSE(
            Holds(Physics::CollidersInCircle(go->transform.TransformPoint({0.8f, 0.8f, 0}).xy(), 0),
                  tri));
        Destroy(go);
        t.PhysicsSteps(1);
    }
}

// Disabled colliders and those on inactive nodes are left out, while triggers count, and so does a
// collider whose border runs through the point.
TEST_F(PhysicsTest, ARadiusZeroQueryFindsOnlyCollidersCoveringTheCentre) {
    const Vec2 p{1, 1};
    auto* box = Make("box", {1.2f, 1})->AddComponent<BoxCollider>(Vec2{1, 1});
    auto* circle = Make("circle", {0.8f, 1.1f})->AddComponent<CircleCollider>(0.3f);
    auto* trigger = Make("gem", {1, 1})->AddComponent<CircleCollider>(0.1f);
    trigger->SetIsTrigger(true);
    // Its centre is 0.35 from the point and its radius 0.3, so radius zero misses it and the later
    // query of 0.1 reaches it.
    auto* near = Make("near", {1.35f, 1})->AddComponent<CircleCollider>(0.3f);  // 0.05 short
    auto* off = Make("off", {1, 1})->AddComponent<BoxCollider>(Vec2{1, 1});
    off->SetEnabled(false);
    Node* hidden = Make("hidden", {1, 1});
    auto* hiddenBox = hidden->AddComponent<BoxCollider>(Vec2{1, 1});
    hidden->SetActive(false);
    auto* edge = Make("edge", {1.5f, 1})->AddComponent<BoxCollider>(Vec2{1, 1});  // p on it

    std::vector<Collider*> found = Physics::CollidersInCircle(p, 0);
    EXPECT_EQ(found.size(), 4u);
    for (Collider* c : {static_cast<Collider*>(box), static_cast<Collider*>(circle),
                        static_cast<Collider*>(trigger), static_cast<Collider*>(edge)})
        EXPECT_TRUE(Holds(found, c)) << c->name();
    EXPECT_FALSE(Holds(found, near));
    EXPECT_FALSE(Holds(found, off));
    EXPECT_FALSE(Holds(found, hiddenBox));
    // Reuses the vector that still holds the first four results. A count of five, not nine, shows
    // that the query replaces the contents and does not append.
    Physics::CollidersInCircle(p, 0.1f, found);
    EXPECT_TRUE(Holds(found, near));
    EXPECT_EQ(found.size(), 5u);
}

// The query and the answer are in world coordinates, so offset and rotation both have to be
// applied. In the notch, (1.6, 1.5) is 0.5 above the lower arm and 0.6 from the upright one, so
// the lower arm wins with (1.6, 1).
TEST_F(PhysicsTest, ClosestPointOnAConcavePolygon) {
    // An L: the notch at the upper right is outside.
    Node* go = Make("L", {10, 0});
    go->transform.SetEulerAngles({0, 0, 90});
    auto* poly = go->AddComponent<PolygonCollider>(
        std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    poly->SetOffset({-1, -1});
    // Local (x, y) lands at world (10 - (y - 1), x - 1).
    auto world = [](Vec2 local) { return Vec2{10 - (local.y - 1), local.x - 1}; };
    struct Case {
        Vec2 query, expected;  // local coordinates of the unrotated L
    };
    const Case cases[] = {
        {{0.5f, 1.5f}, {0.5f, 1.5f}},  // inside: the point itself
        {{1.6f, 1.5f}, {1.6f, 1}},     // in the notch
        {{3, 0.5f}, {2, 0.5f}},        // beyond the right side
        {{-1, -1}, {0, 0}},            // past a corner
    };
    for (const Case& c : cases) {
        const Vec2 got = poly->ClosestPoint(world(c.query));
        EXPECT_NEAR(got.x, world(c.expected).x, 1e-4f);
        EXPECT_NEAR(got.y, world(c.expected).y, 1e-4f);
    }
    // The nearest part of the outline is 0.5 away, so radius 0.4 misses and 0.55 hits. Filling in
    // the notch would make the first query find the shape.
    EXPECT_FALSE(Holds(Physics::CollidersInCircle(world({1.6f, 1.5f}), 0.4f), poly));
    EXPECT_TRUE(Holds(Physics::CollidersInCircle(world({1.6f, 1.5f}), 0.55f), poly));
}

// Box2D's polygon takes at most eight corners, so a ring of twelve needs several pieces behind one
// collider. Outlines without area or with crossing sides get no shape and a log message, and the
// world goes on stepping.
TEST_F(PhysicsTest, OutlinesBeyondEightCornersSplitAndBrokenOnesAreRefused) {
    std::vector<Vec2> ring;
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * Math::PI * static_cast<float>(i) / 12;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    auto* round = Make("round", {0, 0})->AddComponent<PolygonCollider>(ring);
    std::vector<Collider*> found = Physics::CollidersInCircle({0.95f, 0}, 0);
    EXPECT_TRUE(Holds(found, round));
    EXPECT_NEAR(round->bounds().size.x, 2, 1e-4f);

    // Drops earlier messages, so the ones looked for below come from the two outlines that follow.
    Log::Clear();
    // Three corners on one line enclose no area.
    auto* flat = Make("flat", {5, 0})
                     ->AddComponent<PolygonCollider>(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}});
    auto* bow =
        Make("bow", {8, 0})
            ->AddComponent<PolygonCollider>(std::vector<Vec2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    EXPECT_TRUE(Log::Contains("PolygonCollider on 'flat' has no shape"));
    EXPECT_TRUE(Log::Contains("PolygonCollider on 'bow' has no shape"));
    t.PhysicsSteps(2);
    // Both queries are centred where the refused outlines would lie: the middle of the flat line,
    // and the point (8.5, 0.5) where the bow's sides cross.
    EXPECT_FALSE(Holds(Physics::CollidersInCircle({6, 0}, 0.5f), flat));
    EXPECT_FALSE(Holds(Physics::CollidersInCircle({8.5f, 0.5f}, 0.5f), bow));
}

// Sorts the shapes by kind, so the test does not depend on the order in which the world lists
// them.
TEST_F(PhysicsTest, DebugShapesListEveryColliderOutlineInWorldCoordinates) {
    Make("box", {2, 3})->AddComponent<BoxCollider>(Vec2{2, 2});
    Node* ball = Make("ball", {0, 5});
    Ball(ball, 0.5f);
    const auto shapes = world().DebugShapes();
    ASSERT_EQ(shapes.size(), 2u);
    int statics = 0, dynamics = 0;
    for (const auto& s : shapes) {
        if (s.kind == PhysicsWorld::DebugKind::Static) {
            ++statics;
            ASSERT_EQ(s.outline.size(), 4u);
            // The outline starts at the lower left corner: centre (2, 3) less half of the 2 by 2
            // size is (1, 2).
            EXPECT_NEAR(s.outline[0].x, 1, 1e-4f);
            EXPECT_NEAR(s.outline[0].y, 2, 1e-4f);
        } else if (s.kind == PhysicsWorld::DebugKind::Dynamic) {
            // No step has run, so the ball is still centred on (0, 5) and its outline points must
            // lie one radius from there.
            ++dynamics;
            for (Vec2 p : s.outline)
                EXPECT_NEAR(Vec2::Distance(p, {0, 5}), 0.5f, 1e-4f);
        }
    }
    EXPECT_EQ(statics, 1);
    EXPECT_EQ(dynamics, 1);
}
}  // namespace
