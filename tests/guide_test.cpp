// A newcomer's first match: a hint to throw until the first throw, a hint about gems the first
// time one waits, each once per profile, and neither in the way of a tap.
#include <gtest/gtest.h>

#include <memory>

#include "core/MainGame.h"
#include "platform/core/Node.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/services/KeyValueStore.h"
#include "scenes/GemTemplates.h"
#include "tests/support/ScreensFixture.h"
#include "ui/FirstMatchGuide.h"

namespace {
class GuideTest : public ::testing::Test {
protected:
    std::unique_ptr<ScreensFixture> screens = std::make_unique<ScreensFixture>();

    FirstMatchGuide& guide() const {
        return *screens->ctx.canvas->FindInChildren<FirstMatchGuide>();
    }
    // A tap on the field over a world point, which throws.
    void Throw(Vec2 world) {
        screens->t.Tap(ScreenOf(world));
        screens->t.Frames(1);
    }
    Vec2 ScreenOf(Vec2 world) const;
};

Vec2 GuideTest::ScreenOf(Vec2 world) const {
    const Vec3 s = screens->game().gameCamera->WorldToScreen({world.x, world.y, 0});
    return {s.x, s.y};
}

TEST_F(GuideTest, TapToThrowShowsUntilTheFirstThrowOfTheFirstMatchOnly) {
    screens->t.Frames(2);
    Node& hint = *guide().throwHint;
    EXPECT_TRUE(hint.active());
    // The hint is under the tap: the tap throws as always.
    Throw({0, 0.5f});
    EXPECT_EQ(screens->game().ThrowCount(), 1);
    screens->t.Frames(1);
    EXPECT_FALSE(hint.active());
    EXPECT_EQ(KeyValueStore::GetInt("HintThrow", 0), 1);

    // The next match, on the same profile.
    screens->t.LoadSceneNow("GameScene");
    screens->game().StartGame();
    screens->t.Frames(2);
    EXPECT_FALSE(guide().throwHint->active());
}

TEST_F(GuideTest, HitTheGemsShowsForAFewSecondsTheFirstTimeAGemWaits) {
    screens->t.Frames(2);
    Throw({1.5f, -2});
    Node& hint = *guide().gemHint;
    screens->t.Frames(5);
    EXPECT_FALSE(hint.active());
    Spawn(GemTemplates::NormalGem(), {-1, 0, 0});
    screens->t.Frames(2);
    EXPECT_TRUE(hint.active());
    screens->t.Seconds(FirstMatchGuide::kGemHintSeconds + 0.1f);
    EXPECT_FALSE(hint.active());
    EXPECT_EQ(KeyValueStore::GetInt("HintGem", 0), 1);
    Spawn(GemTemplates::NormalGem(), {1, 0, 0});
    screens->t.Frames(2);
    EXPECT_FALSE(hint.active());
}
}  // namespace
