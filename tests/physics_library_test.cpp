// The physics library as the program links it.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/physics/detail/ConvexFill.h"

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

namespace {
void ExpectSameShape(const b2PolygonShape& a, const b2PolygonShape& b) {
    ASSERT_EQ(a.m_count, b.m_count);
    for (int i = 0; i < a.m_count; ++i) {
        EXPECT_EQ(a.m_vertices[i].x, b.m_vertices[i].x) << i;
        EXPECT_EQ(a.m_vertices[i].y, b.m_vertices[i].y) << i;
        EXPECT_EQ(a.m_normals[i].x, b.m_normals[i].x) << i;
        EXPECT_EQ(a.m_normals[i].y, b.m_normals[i].y) << i;
    }
    EXPECT_EQ(a.m_centroid.x, b.m_centroid.x);
    EXPECT_EQ(a.m_centroid.y, b.m_centroid.y);
}
}  // namespace

// Matches replay only if a convex piece filled without the hull search is Set's to the bit.
TEST(PhysicsLibrary, AConvexPieceIsFilledExactlyAsSetFillsIt) {
    struct Case {
        const char* name;
        std::vector<b2Vec2> corners;
        bool bFilled;
    };
    const std::vector<Case> cases = {
        {"box", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, true},
        {"squashed box, started mid-way",
         {{0.61f, 0.37f}, {-0.61f, 0.37f}, {-0.61f, -0.37f}, {0.61f, -0.37f}},
         true},
        {"sliver", {{0, 0}, {3, 0.01f}, {0, 0.02f}}, true},
        {"octagon off the origin", {}, true},
        {"a corner on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, false},
        {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, false},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.corners.empty())
            for (int i = 0; i < 8; ++i) {
                const float a = 0.3f + static_cast<float>(i) * b2_pi / 4;
                c.corners.push_back({3.7f + 1.3f * std::cos(a), -2.1f + 0.4f * std::sin(a)});
            }
        const int n = static_cast<int>(c.corners.size());
        b2PolygonShape filled, set;
        ASSERT_EQ(FillConvexPolygon(c.corners.data(), n, filled), c.bFilled);
        set.Set(c.corners.data(), n);
        if (c.bFilled)
            ExpectSameShape(filled, set);
    }
    // Squash and stretch: many scales and turns of one piece.
    const b2Vec2 piece[] = {
        {-0.3f, -0.4f}, {0.25f, -0.45f}, {0.4f, 0.1f}, {0.05f, 0.5f}, {-0.35f, 0.2f}};
    for (int k = 0; k < 500; ++k) {
        const float sx = 0.5f + 0.001f * static_cast<float>(k),
                    sy = 1.5f - 0.002f * static_cast<float>(k);
        const b2Rot turn(0.013f * static_cast<float>(k));
        b2Vec2 v[5];
        for (int i = 0; i < 5; ++i)
            v[i] = b2Mul(turn, b2Vec2(sx * piece[i].x, sy * piece[i].y)) + b2Vec2(1.5f, 7);
        b2PolygonShape filled, set;
        ASSERT_TRUE(FillConvexPolygon(v, 5, filled)) << k;
        set.Set(v, 5);
        ExpectSameShape(filled, set);
    }
}
