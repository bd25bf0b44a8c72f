// The first-time player model the first match is measured with: what it throws at before and
// after the match has told it the rule, and that its reactions and aim stay human.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/autoplay/NewcomerPlayer.h"

namespace {
using Kind = TargetTracker::Kind;

TargetTracker::Target At(Kind kind, float y, bool bRising = false) {
    return {kind, {0.5f, y}, {}, bRising, 0, nullptr};
}

TEST(NewcomerTest, KnowsTheThreatOnlyOnceToldOrAlarmed) {
    const std::vector<TargetTracker::Target> field = {
        At(Kind::Gem, -3), At(Kind::Soldier, -2), At(Kind::Sorcerer, 3), At(Kind::Soldier, 2.5f),
        At(Kind::Soldier, 4, true)};
    NewcomerPlayer player(7);
    // Untold, every target that can be hit is taken in turn; the rising soldier never.
    bool bSeen[4] = {};
    for (int i = 0; i < 200; ++i) {
        const TargetTracker::Target* t = player.Choose(field, false, false);
        ASSERT_NE(t, nullptr);
        ASSERT_FALSE(t->bRising);
        bSeen[t - field.data()] = true;
    }
    EXPECT_TRUE(bSeen[0] && bSeen[1] && bSeen[2] && bSeen[3]);
    // The gem hint makes it the gems.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(player.Choose(field, false, true), &field[0]);
    // Alarmed: the highest soldier that can be hit, every time, the gem hint or not.
    EXPECT_EQ(player.Choose(field, true, false), &field[3]);
    EXPECT_EQ(player.Choose(field, true, true), &field[3]);
    // Alarmed with no soldier, and a gem hint with no gem: anything that can be hit.
    const std::vector<TargetTracker::Target> noSoldier = {At(Kind::Sorcerer, 1)};
    EXPECT_EQ(player.Choose(noSoldier, true, true), &noSoldier[0]);
    EXPECT_EQ(player.Choose({At(Kind::Soldier, 0, true)}, true, false), nullptr);
}

TEST(NewcomerTest, ReactsAndAimsWithinHumanFigures) {
    NewcomerPlayer player(3);
    double sum = 0, sumTwo = 0, err = 0;
    float fastest = 10;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        const float r = player.ReactionSeconds(3);
        sum += r;
        sumTwo += player.ReactionSeconds(0);
        fastest = std::min(fastest, r);
        const Vec2 e = player.AimError(640);
        err += e.x * e.x;
    }
    // 0.25 + 0.15 * log2(4) + 0.3 on average with four things to choose among; never under
    // the time seeing takes; one thing to look at is quicker.
    EXPECT_NEAR(sum / n, 0.85, 0.02);
    EXPECT_LT(sumTwo / n, sum / n - 0.25);
    EXPECT_GE(fastest, NewcomerPlayer::kPerceiveSeconds);
    // 2.5 mm on a 64 mm screen 640 pixels wide: 25 pixels.
    EXPECT_NEAR(std::sqrt(err / n), 25, 1.5);
    // Seven words at four a second, then a tap.
    EXPECT_GT(player.ReadingSeconds(7), 7 / 4.f + NewcomerPlayer::kPerceiveSeconds);
    // The same seed plays the same newcomer.
    NewcomerPlayer a(11), b(11);
    EXPECT_EQ(a.ReactionSeconds(2), b.ReactionSeconds(2));
    EXPECT_EQ(a.TapsEarly(), b.TapsEarly());
}
}  // namespace
