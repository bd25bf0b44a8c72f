/*
 * Steps fade and zoom transitions and the scene loader's cover frame by frame, checking their
 * state at known times. The first fixture puts a fade and a zoom on one panel, and a test drives
 * at most one of them; the second loads a registered scene that contains a loader. Both
 * transitions use their first update to measure the clock and then run for half a second, so the
 * frame counts are one more than the time suggests: 16 for halfway, 31 for the end.
 */
#include <gtest/gtest.h>

#include "platform/core/Node.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "scenes/ScreensBuilder.h"
#include "tests/support/TestEngine.h"
#include "ui/SceneLoader.h"
#include "ui/UIFadeTransition.h"
#include "ui/UIZoomTransition.h"

namespace {
// A canvas with one panel: a canvas group, a fade, a zoom and a button filling it.
class TransitionsTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the constructor body creates nodes and is still
    // there while the destructor body runs.
    TestEngine t;
    Node* panel = nullptr;
    UIFadeTransition* fade = nullptr;
    UIZoomTransition* zoom = nullptr;
    UiGroup* group = nullptr;
    int clicks = 0;

    TransitionsTest() {
        Node::Create("Main Camera")->AddComponent<Camera>();
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UiRect>();
        panel = Node::Create("Panel", &canvas->transform);
        panel->AddComponent<UiRect>()->sizeAdded = {200, 200};
        panel->AddComponent<Image>();
        panel->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        group = panel->AddComponent<UiGroup>();
        fade = panel->AddComponent<UIFadeTransition>();
        zoom = panel->AddComponent<UIZoomTransition>();
        t.Frames(1);
    }
    // The time scale is static, so a test that paused it must not leave it at 0 for the next.
    ~TransitionsTest() override { Time::scale = 1; }

    Vec2 Centre() const { return panel->GetComponent<UiRect>()->GetScreenRect().center(); }
    void TapPanel() {
        t.Tap(Centre());
        t.Frames(1);
    }
    float Scale() const { return panel->transform.localScale().x; }
};
}  // namespace

TEST_F(TransitionsTest, FadeInRunsOnRealTimeWhilePausedAndBlocksButtonsUntilItEnds) {
    Time::scale = 0;
    fade->ShowIn();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    t.Frames(1);  // the first update only measures the clock
    EXPECT_FLOAT_EQ(group->alpha, 0);
    t.Frames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    // The group is still non-interactable at about half, so the tap is lost. Its frame counts too:
    // 1 + 15 + 1 + 15 is 32 frames, just past the end.
    TapPanel();
    EXPECT_EQ(clicks, 0);
    t.Frames(15);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(fade->IsIdle());
    TapPanel();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TransitionsTest, FadeOutHalfwayJumpsToOpaqueAndEndsInactiveButInteractable) {
    fade->ShowIn();
    t.Frames(16);
    ASSERT_NEAR(group->alpha, 0.5f, 0.02f);
    // Reversing does not carry on from 0.5: the fade-out starts from full opacity and takes its
    // own full half second.
    fade->ShowOut();
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FALSE(group->interactable);
    t.Frames(16);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_TRUE(panel->active());
    t.Frames(15);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(panel->active());
    EXPECT_TRUE(group->interactable);
}

TEST_F(TransitionsTest, ZoomRunsOnRealTimeAndAZoomOutEndsSmallAndInactive) {
    Time::scale = 0;
    zoom->ShowIn();
    t.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    t.Frames(15);
    EXPECT_NEAR(Scale(), 0.95f, 0.002f);
    t.Frames(15);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_TRUE(zoom->IsIdle());

    zoom->ShowOut();
    // One frame for the clock and 30 of 1/60 s bring the scale from 1 back to 0.9, where the panel
    // is switched off.
    t.Frames(31);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
    EXPECT_FALSE(panel->active());

    zoom->ShowIn();
    EXPECT_TRUE(panel->active());
    t.Frames(1);
    EXPECT_FLOAT_EQ(Scale(), 0.9f);
}

TEST_F(TransitionsTest, IdleTransitionsLeaveThePanelAlone) {
    panel->transform.SetLocalScale({0.7f, 0.7f, 1});
    group->alpha = 0.3f;
    t.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 0.7f);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
}

namespace {
// A scene with a button under the scene loader's cover; it counts how often it was built.
class SceneLoaderTest : public ::testing::Test {
protected:
    TestEngine t;
    // Static because the scene builder lambda captures nothing; the constructor zeroes both
    // counters for each test.
    static inline int s_builds = 0;
    static inline int s_clicks = 0;

    SceneLoaderTest() {
        s_builds = s_clicks = 0;
        Scenes::Register("LoaderScene", [] {
            ++s_builds;
            Node::Create("Main Camera")->AddComponent<Camera>();
            Node* canvas = Node::Create("Canvas");
            canvas->AddComponent<Canvas>();
            canvas->AddComponent<UiRect>();
            Node* button = Node::Create("Button", &canvas->transform);
            button->AddComponent<UiRect>()->sizeAdded = {300, 300};
            button->AddComponent<Image>();
            button->AddComponent<Button>()->onClick.AddListener([] { ++s_clicks; });
            ScreensBuilder::BuildSceneLoader();
        });
        t.LoadSceneNow("LoaderScene");
    }
    // Looked up on every call, since loading the scene again builds a new loader.
    SceneLoader* Loader() const { return FindFirst<SceneLoader>(); }
    float CoverAlpha() const { return Loader()->canvasGroup->alpha; }
};
}  // namespace

TEST_F(SceneLoaderTest, CoverFadesOutAtTheStartAndNeverCatchesTaps) {
    t.Frames(1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    // Opaque, fading and transparent, the cover lets the tap through.
    const Vec2 centre{320, 568};
    // With the tap frames included, the three taps are seen in frames 2, 18 and 49 of the scene.
    for (int frames : {0, 15, 30}) {
        t.Frames(frames);
        t.Tap(centre);
        t.Frames(1);
    }
    EXPECT_EQ(s_clicks, 3);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    EXPECT_TRUE(Loader()->node().active());
    EXPECT_FALSE(Loader()->needSetActive);
    EXPECT_FALSE(UiInput::IsPointerOverUIObject({20, 20}));
}

TEST_F(SceneLoaderTest, TwoQuickRequestsLoadTheSceneOnce) {
    t.Seconds(1);
    Loader()->LoadScene("LoaderScene");
    t.Frames(10);
    EXPECT_GT(CoverAlpha(), 0.2f);
    Loader()->LoadScene("LoaderScene");  // restarts the cover fade-in
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    // Thirty frames after the first request and 20 after the second nothing has loaded. At 45 and
    // 35 the scene has been built once more, and two further seconds add no other build.
    t.Frames(20);
    EXPECT_EQ(s_builds, 1);
    t.Frames(15);
    EXPECT_EQ(s_builds, 2);
    t.Seconds(2);
    EXPECT_EQ(s_builds, 2);
}
