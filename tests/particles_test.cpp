/*
 * Checks the particle system's emission, ageing, wind, gravity and coordinate spaces against
 * motion simple enough to work out by hand. Each test builds an emitter, adjusts it before its
 * first frame, then moves it on through engine frames or by calling Advance() directly. The
 * expected numbers rest on a frame of 1/60 s and on one birth every 0.1 s, the first coming a full
 * interval after the start.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/motion/ParticleSystem.h"
#include "platform/motion/WindArea.h"
#include "tests/support/TestEngine.h"

namespace {
class ParticlesTest : public ::testing::Test {
protected:
    // Emits straight up at 1 unit/s, no spread, long-lived: easy to follow.
    ParticleSystem* Fountain(Vec3 at = {}) {
        Node* go = Node::Create("fountain");
        go->transform.SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->coneAngle = 0;
        // Equal ends leave no random spread, and 10 s outlasts each test that keeps this value, so
        // the counts there depend on births alone.
        ps->startLifetime = {10, 10};
        ps->emitRate = 10;
        return ps;
    }

    TestEngine t;
};

TEST_F(ParticlesTest, SimulateRunsTheEffectWhileTimeStandsStill) {
    ParticleSystem* ps = Fountain({1, 2, 0});
    Time::scale = 0;
    t.Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);  // scaled time does not move

    // 65 frames are about 1.08 s, so ten births fall due with a margin against rounding. The
    // oldest particle is then about 0.98 s old, which is why the highest one must be above 0.85.
    for (int i = 0; i < 65; ++i) {  // what a real-time effect does each frame
        ps->Advance(Time::realDeltaTime);
        t.Frames(1);
    }
    ASSERT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    float highest = 0;
    for (const auto& p : ps->particles()) {
        Vec2 w = ps->WorldPosition(p);
        EXPECT_FLOAT_EQ(w.x, 1);
        EXPECT_NEAR(w.y - 2, p.fAge, 1e-4);  // 1 unit/s upwards since its birth
        highest = std::max(highest, w.y - 2);
    }
    EXPECT_GT(highest, 0.85f);

    // Without the real-time calls the paused effect stands still again.
    const float y = ps->WorldPosition(ps->particles()[0]).y;
    t.Frames(30);
    EXPECT_FLOAT_EQ(ps->WorldPosition(ps->particles()[0]).y, y);
}

TEST_F(ParticlesTest, OneLongStepSpreadsBirthsOverIt) {
    ParticleSystem* ps = Fountain();
    ps->Advance(1.f);
    ASSERT_EQ(ps->particleCount(), 10);
    std::set<int> heights;
    for (const auto& p : ps->particles())
        heights.insert(static_cast<int>(p.position.y * 10 + 0.5f));
    EXPECT_EQ(heights.size(), 10u);  // one every 0.1 s, not all at the emitter
}

TEST_F(ParticlesTest, BurstsFillThePoolAndAOneShotEndsWhenItsParticlesDie) {
    ParticleSystem* ps = Fountain();
    ps->emitRate = 0;
    // A burst of 50 at time 0 meets a pool of 20, and the surplus is dropped.
    ps->bursts = {{0, 50}};
    ps->maxParticles = 20;
    ps->loop = false;
    ps->duration = 0.25f;
    ps->startLifetime = {0.5f, 1.f};
    t.Frames(1);
    EXPECT_EQ(ps->particleCount(), 20);
    // After 31 frames, about 0.52 s, the 0.25 s of emission are over but particles that live up to
    // 1 s remain, so the effect still counts as playing. The next 40 frames pass that limit.
    t.Frames(30);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    t.Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticlesTest, StopLetsParticlesPlayOutAndPlayStartsAgain) {
    ParticleSystem* ps = Fountain();
    ps->playOnStart = false;
    t.Frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    t.Frames(35);
    const int n = ps->particleCount();
    EXPECT_EQ(n, 5);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    const float y = ps->particles()[0].position.y;
    t.Frames(30);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_GT(ps->particles()[0].position.y, y);  // still moving
    ps->Play();
    // Play() starts the emission clock afresh. Had the 0.08 s left over from the first run been
    // kept, these 35 frames would give six births instead of five.
    t.Frames(35);
    EXPECT_EQ(ps->particleCount(), n + 5);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

// The wind acts as a steady acceleration: strength 2 gives a particle aged 0.5 s a sideways speed
// of 1, while its upward speed stays at 1.
TEST_F(ParticlesTest, WindZonesPushParticlesAlongTheirForwardAxis) {
    struct Case {
        Vec3 rotation;
        bool bZoneOn;
        float fMultiplier;
        float fExpectedSign;
    };
    const Case cases[] = {
        {{0, 90, 0}, true, 1, 1},    // towards +x
        {{0, -90, 0}, true, 1, -1},  // towards -x
        {{0, 90, 0}, false, 1, 0},   // switched off
        {{0, 90, 0}, true, 0, 0},    // the system ignores wind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rotation.y << " on " << c.bZoneOn << " x" << c.fMultiplier);
        ParticleSystem* ps = Fountain();
        ps->space = ParticleSystem::ParticleSpace::World;
        ps->windResponse = c.fMultiplier;
        Node* area = Node::Create("wind");
        area->transform.SetEulerAngles(c.rotation);
        auto* zone = area->AddComponent<WindArea>();
        zone->windMain = 2;
        zone->SetEnabled(c.bZoneOn);
        t.Frames(60);
        ASSERT_GT(ps->particleCount(), 0);
        for (const auto& p : ps->particles()) {
            EXPECT_NEAR(p.velocity.x, c.fExpectedSign * 2 * c.fMultiplier * p.fAge, 1e-3);
            EXPECT_NEAR(p.velocity.y, 1, 1e-4);
        }
        // Both objects must be gone before the next case, or this zone would push the next
        // fountain's particles too.
        Destroy(&ps->node());
        Destroy(area);
        t.Frames(1);
    }
}

TEST_F(ParticlesTest, GravityAndLocalSpaceFollowTheObject) {
    ParticleSystem* ps = Fountain();
    ps->gravityScale = 0.5f;
    ps->Emit(1);
    t.Frames(30);
    const auto& p = ps->particles()[0];
    // After half a second at half gravity the speed is 1 - 2.45, about -1.45, so the particle is
    // already falling.
    EXPECT_NEAR(p.velocity.y, 1 - 9.81f * 0.5f * 0.5f, 1e-3);
    // Local particles move with their object; world particles stay behind.
    const Vec2 before = ps->WorldPosition(p);
    ps->transform().SetPosition({3, 0, 0});
    EXPECT_NEAR(ps->WorldPosition(p).x, before.x + 3, 1e-5);
    ps->space = ParticleSystem::ParticleSpace::World;
    // Drops the particles born in local space, so index 0 below is the one emitted in world space
    // at x = 3. It stays there when the object moves back to 0.
    ps->Clear();
    ps->Emit(1);
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 3, 1e-5);
    ps->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 3, 1e-5);
}

}  // namespace
