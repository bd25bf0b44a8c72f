// The balance runs' newcomer picks its throw the way a newcomer does: the lowest enemy it can
// hit, never a gem, nothing while only rising enemies and gems are in view.
#include <gtest/gtest.h>

#include <vector>

#include "tools/autoplay/NovicePlayer.h"

namespace {
using Kind = TargetTracker::Kind;

TargetTracker::Target At(Kind kind, float y, bool bRising = false) {
    return {kind, {0.5f, y}, {}, bRising, 0, nullptr};
}

TEST(NoviceTest, ThrowsAtTheLowestEnemyItCanHit) {
    const std::vector<TargetTracker::Target> field = {
        At(Kind::Soldier, 1), At(Kind::Gem, -3), At(Kind::Soldier, -5, true),
        At(Kind::Sorcerer, -4.2f), At(Kind::Soldier, -2)};
    const TargetTracker::Target* t = NovicePlayer::Choose(field);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, Kind::Sorcerer);
    EXPECT_FLOAT_EQ(t->position.y, -4.2f);

    EXPECT_EQ(NovicePlayer::Choose({At(Kind::Gem, 0), At(Kind::Soldier, -5, true)}), nullptr);
    EXPECT_EQ(NovicePlayer::Choose({}), nullptr);
}
}  // namespace
