// The physics library as the program links it.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Box2D times each step for a profile nothing reads; the build compiles that clock out, so a
// step never reads the wall clock. A library with its clock back (a system one, or a build
// without the patch) fails here.
TEST(PhysicsLibrary, StepClockReadsNothing) {
    b2Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(timer.GetMilliseconds(), 0.f);

    b2World world(b2Vec2(0, -10));
    b2BodyDef def;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    world.CreateBody(&def)->CreateFixture(&box, 0);
    def.type = b2_dynamicBody;
    for (int i = 0; i < 20; ++i) {
        def.position.Set(0, 1.1f * static_cast<float>(i + 1));
        world.CreateBody(&def)->CreateFixture(&box, 1);
    }
    for (int i = 0; i < 30; ++i)
        world.Step(1 / 50.f, 8, 3);
    EXPECT_GT(world.GetContactCount(), 0);
    EXPECT_EQ(world.GetProfile().step, 0.f);
    EXPECT_EQ(world.GetProfile().solve, 0.f);
}
