/*
 * Runs tweens on a headless engine and compares the node's transform with values worked out by
 * hand at 60 frames a second. The tests cover easing, looping, chaining, real time and the death
 * of the target. Several waits run a little past a tween's end, so those checks do not hang on the
 * exact last frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/motion/Tween.h"
#include "tests/support/TestEngine.h"

namespace {
class TweenTest : public ::testing::Test {
protected:
    // Declared before go, so that the engine is up when Node::Create runs.
    TestEngine t;
    Node* go = Node::Create("panel");
};

TEST_F(TweenTest, SineEaseOutMoveAtItsMidpoint) {
    go->transform.SetPosition({-6, 0, 0});
    Tween::MoveX(go->transform, 0, 1).SetEase(Ease::OutSine);
    t.Frames(30);  // half a second
    // Half of the time gives sin(pi/4), about 0.707, of the 6 units: x is near -1.757.
    EXPECT_NEAR(go->transform.position().x, -6 + 6 * std::sin(Math::PI / 4), 1e-3);
    t.Frames(40);
    EXPECT_FLOAT_EQ(go->transform.position().x, 0);
}

TEST_F(TweenTest, YoyoLoopTurnsAtItsEnds) {
    go->transform.SetPosition({-1, 3, 0});
    Tween tw =
        Tween::MoveX(go->transform, 1, 1).SetEase(Ease::InOutSine).SetLoops(-1, LoopMode::Yoyo);
    t.Frames(60);
    EXPECT_NEAR(go->transform.position().x, 1, 1e-3);
    // Frame 90 is the middle of the way back, where the symmetric ease passes 0; frame 120 is the
    // lower turn.
    t.Frames(30);
    EXPECT_NEAR(go->transform.position().x, 0, 1e-3);  // on its way back
    t.Frames(30);
    EXPECT_NEAR(go->transform.position().x, -1, 1e-3);
    t.Frames(15);
    EXPECT_GT(go->transform.position().x, -1);
    tw.Pause();
    float x = go->transform.position().x;
    t.Frames(20);
    EXPECT_FLOAT_EQ(go->transform.position().x, x);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
}

TEST_F(TweenTest, SequenceRunsInOrderAndCallsBackOnce) {
    go->transform.SetPosition({-4.2f, 0, 0});
    int calls = 0;
    // The steps take 0.5 + 2 + 0.5 = 3 s. The checks fall at 0.5, 1.5, 2.6, 3.1 and 4.1 s, so the
    // callback is still due at 2.6 s and has run once by 3.1 s.
    Tween::Chain()
        .Append(Tween::MoveX(go->transform, 0, 0.5f).SetEase(Ease::OutSine))
        .Append(Tween::Scale(go->transform, 1.2f, 2))
        .Append(Tween::MoveX(go->transform, 4.2f, 0.5f).SetEase(Ease::InSine))
        .OnComplete([&] { ++calls; });
    t.Seconds(0.5f);
    EXPECT_NEAR(go->transform.position().x, 0, 1e-3);
    EXPECT_NEAR(go->transform.localScale().x, 1, 1e-3);
    t.Seconds(1);
    EXPECT_NEAR(go->transform.position().x, 0, 1e-3);  // still growing
    EXPECT_GT(go->transform.localScale().x, 1.05f);
    t.Seconds(1.1f);
    EXPECT_EQ(calls, 0);
    t.Seconds(0.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(go->transform.position().x, 4.2f);
    EXPECT_FLOAT_EQ(go->transform.localScale().x, 1.2f);
    t.Seconds(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, RealTimeTweenFinishesWhileTimeStandsStill) {
    Time::scale = 0;
    bool done = false, scaledDone = false;
    Node* other = Node::Create("other");
    Tween::Scale(go->transform, 2, 0.5f).UseRealTime(true).OnComplete([&] { done = true; });
    Tween::Scale(other->transform, 2, 0.5f).OnComplete([&] { scaledDone = true; });
    t.Seconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(scaledDone);
    EXPECT_FLOAT_EQ(other->transform.localScale().x, 1);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    bool done = false;
    Tween tw = Tween::MoveX(go->transform, 5, 1).OnComplete([&] { done = true; });
    Destroy(go);
    // Past the tween's one second, when the callback would have run had the target lived.
    t.Seconds(1.5f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(tw.IsActive());
}
}  // namespace
