/*
 * Throws the same timed series of snowballs at a soldier and a sorcerer and checks that both end
 * in the same state. Each row of the table gets its own fixture, and the series starts only when
 * both enemies can be attacked. The contacts are handed straight to the enemies while game time
 * runs between them, then status, timer count and sprite tint are compared with the row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemies/FrostState.h"
#include "enemies/Soldier.h"
#include "enemies/Sorcerer.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/physics/Contact.h"
#include "platform/render/SpriteView.h"
#include "scenes/SorcererTemplates.h"
#include "tests/support/SoldierFixture.h"

namespace {
using FrozenStatus = FrostState::FrozenStatus;

// A series of snowballs, at seconds from the first, then a look at both enemies.
struct FrostCase {
    const char* what;
    std::vector<float> snowballsAt;
    float lookAt;
    FrozenStatus status;
    // Timers still running at the look, not snowballs thrown: {0, 2} seen at 5.2 has 1.
    int timers;
};

// Each snowball runs its own 5 s timer. In {0, 2} they end at 5 and 7, so 5.2 finds one left and
// 7.2 none. In the last row the first two end by 6, so the snowball at 6.5 starts a new series and
// the one at 7.5 is its second, not a third that would freeze.
const FrostCase kCases[] = {
    {"a snowball slows", {0}, 0.1f, FrozenStatus::SlowDown, 1},
    {"a second adds a timer", {0, 2}, 2.1f, FrozenStatus::SlowDown, 2},
    {"the first timer only counts down", {0, 2}, 5.2f, FrozenStatus::SlowDown, 1},
    {"the slow-down ends 5 s after the last", {0, 2}, 7.2f, FrozenStatus::None, 0},
    {"the third of a series freezes", {0, 1, 2}, 2.05f, FrozenStatus::Freeze, 3},
    {"a new series counts from one", {0, 1, 6.5f, 7.5f}, 7.6f, FrozenStatus::SlowDown, 2},
};

Color ExpectedTint(FrozenStatus status) {
    switch (status) {
        case FrozenStatus::SlowDown:
            return FrostState::SlowDownTint();
        case FrozenStatus::Freeze:
            return FrostState::FreezeTint();
        default:
            return Color::white();
    }
}

// A missing sprite ends this helper before it is read. The colours are compared with a small
// tolerance, and alpha is left out.
void ExpectTint(const SpriteView* sprite, FrozenStatus status) {
    ASSERT_NE(sprite, nullptr);
    const Color c = sprite->materialColor(), want = ExpectedTint(status);
    EXPECT_NEAR(c.r, want.r, 1e-3f);
    EXPECT_NEAR(c.g, want.g, 1e-3f);
    EXPECT_NEAR(c.b, want.b, 1e-3f);
}

// A template, so that both enemy types take the same contact. The node must live until
// OnContactBegin returns, so it is destroyed only afterwards.
template <class Enemy>
void Snowball(Enemy& enemy) {
    Node* snowball = Node::Create("snowball(Clone)");
    snowball->tag = "SnowBall";
    Contact contact;
    contact.node = snowball;
    enemy.OnContactBegin(contact);
    Destroy(snowball);
}
}  // namespace

// Soldiers and sorcerers follow one set of snowball rules: the same series give both the same
// status, timers and tint.
TEST(FrostTest, SoldiersAndSorcerersCountSnowballSeriesAlike) {
    for (const FrostCase& c : kCases) {
        SCOPED_TRACE(c.what);
        SoldierFixture f;
        Soldier& soldier = f.Climbing(SoldierKind::Normal, {0, -2});
        soldier.Stop();  // stays on the tower face, attackable, for the whole series
        Node* root = SorcererTemplates::SorcererFogTemplate()->Spawn({-3, -4.23f, 0});
        Sorcerer& sorcerer = *root->FindInChildren<Sorcerer>();
        ASSERT_TRUE(f.RunUntil([&] { return sorcerer.CanBeAttacked(); }, 3));

        float now = 0;
        for (float at : c.snowballsAt) {
            // The times count from the first snowball, so only the gap is run: 0, 1, 6.5 waits 0,
            // 1 and 5.5 s.
            f.t().Seconds(at - now);
            now = at;
            Snowball(soldier);
            Snowball(sorcerer);
        }
        f.t().Seconds(c.lookAt - now);

        EXPECT_EQ(soldier.Frozen(), c.status);
        EXPECT_EQ(soldier.SnowBallCounter(), c.timers);
        ExpectTint(soldier.GetComponent<SpriteView>(), c.status);
        EXPECT_EQ(sorcerer.Frozen(), c.status);
        EXPECT_EQ(sorcerer.SnowBallCounter(), c.timers);
        ExpectTint(sorcerer.GetComponent<SpriteView>(), c.status);
    }
}
