// The tower face as a player meets it: every ledge that is drawn is solid and drawn at its
// collider's angle, and no ledge hides a spot where a gem can wait from every throw.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "tests/support/MatchFixture.h"

namespace {
class LedgesTest : public ::testing::Test {
protected:
    MatchFixture match;

    std::vector<Node*> Ledges() const {
        std::vector<Node*> out;
        for (const auto& o : Engine::Current().Objects())
            if (o->name.rfind("Ledge", 0) == 0 && o->activeInTree())
                out.push_back(o.get());
        return out;
    }
};

TEST_F(LedgesTest, EveryDrawnLedgeIsSolidAtItsDrawnAngle) {
    const std::vector<Node*> ledges = Ledges();
    ASSERT_FALSE(ledges.empty());
    for (Node* ledge : ledges) {
        SCOPED_TRACE(ledge->name);
        const Collider* solid = ledge->GetComponent<Collider>();
        ASSERT_NE(solid, nullptr);
        EXPECT_TRUE(solid->enabled());
        EXPECT_FALSE(solid->isTrigger());
        // The stone is drawn by the collider's own object, so it turns with it.
        const SpriteView* stone = ledge->GetComponent<SpriteView>();
        ASSERT_NE(stone, nullptr);
        ASSERT_NE(stone->sprite(), nullptr);
        EXPECT_EQ(stone->sprite()->path(), "ledge");
    }
    // No other sprite of the field paints a ledge: the tower face is plain stone.
    for (const auto& o : Engine::Current().Objects()) {
        const SpriteView* view = o->GetComponent<SpriteView>();
        if (view && view->sprite() && view->sprite()->path() == "ledge") {
            EXPECT_EQ(o->name.rfind("Ledge", 0), 0u) << o->name;
        }
    }
}

// A tap grid over the whole screen: each throw leaves the tower top through the tapped point
// (the throw rule), until it meets a ledge, the ground or a side wall. Every point where a
// soldier can fall on the face or at its foot, and every sorcerer stand, must lie within a
// gem's touch of some throw.
TEST_F(LedgesTest, ThrowsFromTheTowerTopReachEverySpotAGemCanWait) {
    constexpr float kG = 13.72f, kBall = 0.14f, kTouch = 0.14f + 0.16f;
    constexpr float kStep = 0.1f;
    constexpr float kMinX = -2.0f, kMaxX = 2.0f, kMinY = -4.3f, kMaxY = 3.3f;
    const int nx = int(std::lround((kMaxX - kMinX) / kStep)) + 1;
    const int ny = int(std::lround((kMaxY - kMinY) / kStep)) + 1;
    std::vector<char> reached(size_t(nx * ny), 0);
    std::vector<const Collider*> solids;
    for (Node* ledge : Ledges())
        solids.push_back(ledge->GetComponent<Collider>());

    auto blocked = [&](Vec2 p) {
        for (const Collider* c : solids) {
            const Vec2 q = c->ClosestPoint(p);
            if (std::hypot(q.x - p.x, q.y - p.y) < kBall)
                return true;
        }
        return false;
    };
    for (float ax = -3.2f; ax <= 3.2f; ax += 0.08f)
        for (float ay = -5.6f; ay <= 5.6f; ay += 0.08f) {
            for (float t = 0.01f; t < 3.f; t += 0.01f) {
                const Vec2 p{1.4f * ax * t, 3.5f + 1.4f * ay * t - kG / 2 * t * t};
                if (p.y < -4.6f || std::fabs(p.x) > 3.6f || blocked(p))
                    break;
                const int i0 = std::max(0, int(std::ceil((p.x - kTouch - kMinX) / kStep)));
                const int i1 = std::min(nx - 1, int(std::floor((p.x + kTouch - kMinX) / kStep)));
                const int j0 = std::max(0, int(std::ceil((p.y - kTouch - kMinY) / kStep)));
                const int j1 = std::min(ny - 1, int(std::floor((p.y + kTouch - kMinY) / kStep)));
                for (int j = j0; j <= j1; ++j)
                    for (int i = i0; i <= i1; ++i)
                        if (std::hypot(kMinX + i * kStep - p.x, kMinY + j * kStep - p.y) < kTouch)
                            reached[size_t(j * nx + i)] = 1;
            }
        }
    std::string missed;
    int misses = 0;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            if (!reached[size_t(j * nx + i)] && ++misses <= 8)
                missed += " (" + std::to_string(kMinX + i * kStep) + ", " +
                          std::to_string(kMinY + j * kStep) + ")";
    EXPECT_EQ(misses, 0) << "out of every throw's reach:" << missed;
}
}  // namespace
