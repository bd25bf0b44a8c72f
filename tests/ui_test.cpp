/*
 * Builds small canvases under a test engine and checks layout, hit testing, clicks and drawing by
 * reading back screen rectangles, click counts or captured pixels. The helpers stack: a canvas is
 * the root, an element hangs a rectangle on a parent, an image makes it visible, and a click
 * counter puts a button on that image. Pointer events are queued and take effect when a frame
 * runs, so input helpers advance a frame before a test looks at the result, while layout is read
 * straight away. Screen coordinates start at the bottom left with y upwards. The last test runs
 * its own engine instead of the fixture and saves its picture to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/render/TextCache.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "tests/support/ExpectedErrors.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/FrameTest.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestSprites.h"

namespace {
using Rgb = FrameCapture::Rgb;
// Captures are compared with black to find what was drawn, so black stands for the empty
// background in these tests.
constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};
// Centre of a 640 by 1136 screen, where one reference unit is one pixel. An element of 100 by 100
// at offset zero covers x 270 to 370 and y 518 to 618 there.
constexpr Vec2 kCentre{320, 568};

// The order decides both which canvas is drawn on top and which one gets the pointer first; equal
// orders are avoided where tests depend on stacking.
Node* MakeCanvas(int iOrder = 0) {
    Node* go = Node::Create("Canvas");
    go->AddComponent<Canvas>()->sortingOrder = iOrder;
    return go;
}

// An element centred on its anchor point.
Node* MakeElement(const std::string& sName, Node* pParent, Vec2 pos, Vec2 size) {
    Node* go = Node::Create(sName, &pParent->transform);
    auto* rt = go->AddComponent<UiRect>();
    // For an element anchored to a point this is its whole size. For a stretched one it is added
    // to the parent's size, so zero means exactly as large as the parent.
    rt->sizeAdded = size;
    rt->SetAnchorOffset(pos);
    return go;
}

// Without a sprite the image is a plain rectangle of the given colour, which lets a test sample
// exact pixel values without any art.
Image* MakeImage(Node* pParent, Vec2 pos, Vec2 size, const Sprite* pSprite = nullptr,
                 Color c = Color::white()) {
    Node* go = MakeElement("Image", pParent, pos, size);
    Image* img = go->AddComponent<Image>(pSprite);
    img->SetColor(c);
    return img;
}

// The listener holds a pointer to this counter, so the counter must stay in place, neither copied
// nor moved, for as long as its button can still be clicked.
struct ClickCounter {
    int n = 0;
    Button* Make(Node* pParent, Vec2 pos, Vec2 size) {
        // The image is what the pointer hits; the button sits on the same node and turns a press
        // and release there into a click.
        Image* img = MakeImage(pParent, pos, size, nullptr, Color::Hex("#ffb23f"));
        Button* b = img->node().AddComponent<Button>();
        b->onClick.AddListener([this] { ++n; });
        return b;
    }
};

class UiTest : public FrameTest {
protected:
    UiTest() : FrameTest("ui_test") {}
    // Input is reached through static calls, so a pointer left down or an event still queued has
    // to be cleared here, or it could reach the next test.
    void TearDown() override {
        Input::Reset();
        FrameTest::TearDown();
    }
    // Leaves the pointer down: the frame run here delivers the press, and the hold lasts until a
    // release is queued. This lets a test change things in between.
    void Press(Vec2 p) {
        Input::Queue({Input::PointerEventType::Press, p});
        t.Frames(1);
    }
    void Release(Vec2 p) {
        Input::Queue({Input::PointerEventType::Release, p});
        t.Frames(1);
    }
    // The extra frame lets the click handlers run before the caller reads its counter.
    void Tap(Vec2 p) {
        t.Tap(p);
        t.Frames(1);
    }
};

// The tolerance absorbs float rounding from scales such as 1.6875; it is far below one pixel.
void ExpectRect(const Rect& r, Rect want) {
    EXPECT_NEAR(r.x, want.x, 0.01f);
    EXPECT_NEAR(r.y, want.y, 0.01f);
    EXPECT_NEAR(r.width, want.width, 0.01f);
    EXPECT_NEAR(r.height, want.height, 0.01f);
}

TEST_F(UiTest, CanvasScalesTheReferenceToTheScreen) {
    struct Case {
        const char* name;
        int w, h;
        Vec2 anchor, pivot, pos, size;
        bool bStretch;
        Rect want;
    };
    // The scale is the smaller of width / 640 and height / 1136. At 1080 by 1920 that is 1.6875,
    // so the offset of -10 becomes -16.875 and the right edge lies at 1063.125; taking off the
    // width of 168.75 gives x 894.375. At 1136 by 1136 the height wins with scale 1, so the centre
    // moves to x 568 and the offset of 100 gives a left edge at 618.
    const Case cases[] = {
        {"centre",
         640,
         1136,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         false,
         {270, 518, 100, 100}},
        {"top-right", 640, 1136, {1, 1}, {1, 1}, {0, 0}, {100, 50}, false, {540, 1086, 100, 50}},
        // 1.6875 screen pixels per reference pixel; the canvas is a little taller than 1136.
        {"top-right large",
         1080,
         1920,
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         false,
         {894.375f, 1818.75f, 168.75f, 84.375f}},
        // A square window fits the reference height; the extra width is left and right.
        {"wide",
         1136,
         1136,
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         {100, 100},
         false,
         {618, 518, 100, 100}},
        {"left edge wide",
         1136,
         1136,
         {0, 0.5f},
         {0, 0.5f},
         {0, 0},
         {100, 100},
         false,
         {0, 518, 100, 100}},
        {"stretch", 720, 1280, {}, {0.5f, 0.5f}, {0, 0}, {0, 0}, true, {0, 0, 720, 1280}},
    };
    // One canvas serves all the cases, and no frame runs between a change of screen size and the
    // reading, so the rectangle has to be worked out from the current size on demand.
    Node* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.w;
        Screen::height = c.h;
        auto* rt = MakeElement(c.name, canvas, {}, c.size)->GetComponent<UiRect>();
        rt->pivot = c.pivot;
        // A stretched case has no use for its anchor value, which is why the table leaves it
        // empty.
        if (c.bStretch)
            rt->Stretch();
        else
            rt->SetAnchor(c.anchor, c.size);
        // The offset runs from the anchor point to the pivot, so it is given once both are
        // settled.
        rt->SetAnchorOffset(c.pos);
        ExpectRect(rt->GetScreenRect(), c.want);
    }
}

TEST_F(UiTest, AnchoredPositionHoldsWhenTheScreenChanges) {
    Node* canvas = MakeCanvas();
    auto* rt = MakeElement("top", canvas, {}, {100, 50})->GetComponent<UiRect>();
    rt->SetAnchor({0.5f, 1}, {100, 50});
    rt->pivot = {0.5f, 1};
    rt->SetAnchorOffset({0, -20});
    // The pivot is the top edge, 20 below the screen's top: 1136 - 20 = 1116, less the height of
    // 50 gives 1066.
    ExpectRect(rt->GetScreenRect(), {270, 1066, 100, 50});
    Screen::width = 640;
    Screen::height = 1400;  // a taller phone: the canvas grows to 1400 units high
    // The width still limits the scale to 1, so the top edge moves to 1400 - 20 = 1380 and the
    // bottom to 1330.
    ExpectRect(rt->GetScreenRect(), {270, 1330, 100, 50});
    EXPECT_EQ(rt->anchorOffset(), Vec2(0, -20));
}

TEST_F(UiTest, ChildrenLayOutInTheirParentAndFollowItsScale) {
    Node* canvas = MakeCanvas();
    Node* panel = MakeElement("panel", canvas, {}, {200, 100});
    auto* corner = MakeElement("corner", panel, {}, {20, 20})->GetComponent<UiRect>();
    corner->pivot = {0, 1};
    corner->SetAnchor({0, 1}, {20, 20});
    corner->SetAnchorOffset({0, 0});
    // The panel covers x 220 to 420 and y 518 to 618. The corner hangs from its top left, so its
    // bottom is 618 - 20 = 598.
    ExpectRect(corner->GetScreenRect(), {220, 598, 20, 20});
    panel->transform.SetLocalScale({2, 2, 1});
    // The panel grows about its centre to x 120 to 520 and y 468 to 668. The child doubles to 40
    // and stays in the corner, so its bottom is 668 - 40 = 628.
    ExpectRect(corner->GetScreenRect(), {120, 628, 40, 40});
}

TEST_F(UiTest, ElementWorldPositionsAreInWorldUnits) {
    Node* canvas = MakeCanvas();
    Node* title = MakeElement("title", canvas, {0, 0}, {100, 100});
    EXPECT_NEAR(title->transform.position().y, 0.f, 1e-5f);
    // One world unit up is 100 reference pixels at the reference screen.
    title->transform.SetPosition(title->transform.position() + Vec3{0, 1, 0});
    auto* rt = title->GetComponent<UiRect>();
    // Setting a world position is turned back into an anchor offset, so one world unit reads as
    // 100 here and the rectangle's bottom goes from 518 to 618.
    EXPECT_NEAR(rt->anchorOffset().y, 100.f, 1e-3f);
    ExpectRect(rt->GetScreenRect(), {270, 618, 100, 100});
    // 4.2 units left is 420 pixels, which puts the centre at x -100 and the right edge at -50.
    title->transform.SetPosition({-4.2f, 1, 0});
    EXPECT_LT(rt->GetScreenRect().xMax(), 0.f);  // off the left edge
}

TEST_F(UiTest, RaycastCountsOnlyActiveVisibleTargets) {
    struct Case {
        const char* name;
        void (*setup)(Image& img, UiGroup& group);
        bool bOver;
    };
    // Several settings look alike but differ here. A group with alpha 0 takes its content out of
    // hit testing, while an image whose own colour is clear still counts. Turning off
    // blocksRaycasts lets the pointer through, while turning off interactable stops clicks and
    // still covers what lies below.
    const Case cases[] = {
        {"plain", [](Image&, UiGroup&) {}, true},
        {"not a target", [](Image& i, UiGroup&) { i.raycastTarget = false; }, false},
        {"inactive", [](Image& i, UiGroup&) { i.node().SetActive(false); }, false},
        {"disabled", [](Image& i, UiGroup&) { i.SetEnabled(false); }, false},
        {"transparent group", [](Image&, UiGroup& g) { g.alpha = 0; }, false},
        {"faint group", [](Image&, UiGroup& g) { g.alpha = 0.05f; }, true},
        {"group lets taps through", [](Image&, UiGroup& g) { g.blocksRaycasts = false; }, false},
        {"non-interactable group still covers", [](Image&, UiGroup& g) { g.interactable = false; },
         true},
        {"transparent image still counts", [](Image& i, UiGroup&) { i.SetColor(Color::clear()); },
         true},
        {"canvas inactive",
         [](Image& i, UiGroup&) { i.transform().root().node().SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh canvas per case, because the setups switch off nodes, images or groups and
        // nothing switches them back on.
        Node* canvas = MakeCanvas();
        Node* panel = MakeElement("panel", canvas, {}, {640, 1136});
        auto* group = panel->AddComponent<UiGroup>();
        Image* img = MakeImage(panel, {0, 0}, {100, 100});
        c.setup(*img, *group);
        EXPECT_EQ(UiInput::IsPointerOverUIObject(kCentre), c.bOver);
        // The panel fills the screen but has no image, so a rectangle with a group on it must not
        // catch the pointer by itself.
        EXPECT_FALSE(UiInput::IsPointerOverUIObject({10, 10}));
        Destroy(canvas);
        // Lets the destroyed canvas go before the next case, whose result at the same point could
        // otherwise come from the old image.
        t.Frames(1);
    }
}

TEST_F(UiTest, RaycastFollowsRotationAndThePointer) {
    Node* canvas = MakeCanvas();
    Image* img = MakeImage(canvas, {0, 0}, {200, 20});
    img->transform().SetLocalEulerAngles({0, 0, 90});  // now 20 wide, 200 high
    // Turned, the image covers x 310 to 330 and y 468 to 668. A point 90 above the centre is
    // inside and one 90 to the right is outside; a test against the unturned rectangle would give
    // the opposite answers.
    EXPECT_TRUE(UiInput::IsPointerOverUIObject(kCentre + Vec2{0, 90}));
    EXPECT_FALSE(UiInput::IsPointerOverUIObject(kCentre + Vec2{90, 0}));
    Tap(kCentre + Vec2{0, 90});
    // Called without a point, the check uses the pointer's own position, which the tap has just
    // left on the image.
    EXPECT_TRUE(UiInput::IsPointerOverUIObject());
    EXPECT_EQ(t.engine().GetSystem<UiInput>()->Raycast(kCentre), img);
}

TEST_F(UiTest, ButtonClicksOnPressAndReleaseOverIt) {
    Node* canvas = MakeCanvas();
    ClickCounter clicks;
    // Covers x 220 to 420 and y 528 to 608, so {10, 10} is well outside it.
    Button* button = clicks.Make(canvas, {0, 0}, {200, 80});
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 1);
    Tap({10, 10});
    EXPECT_EQ(clicks.n, 1);

    // A click needs both its press and its release on the button. The steps below try a press that
    // ends elsewhere, then a press elsewhere that ends on the button, and neither may count.
    Press(kCentre);
    EXPECT_TRUE(button->isPressed());
    Input::Queue({Input::PointerEventType::Move, {10, 10}});
    t.Frames(1);
    EXPECT_FALSE(button->isPressed());  // slid off: no longer shown pressed
    Input::Queue({Input::PointerEventType::Move, kCentre});
    t.Frames(1);
    EXPECT_TRUE(button->isPressed());  // and back on
    Release({10, 10});                 // dragged off before letting go
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks.n, 1);
    Press({10, 10});
    Release(kCentre);
    EXPECT_EQ(clicks.n, 1);
    Press(kCentre);
    // Holding the pointer for several frames must neither lose the click nor repeat it.
    t.Frames(3);
    // The release is at x 410, inside the right edge at 420, so moving within the button keeps the
    // click.
    Release(kCentre + Vec2{90, 0});  // still over the button
    EXPECT_EQ(clicks.n, 2);

    // The caption on the button passes its taps to the button.
    Node* caption = MakeElement("caption", &button->node(), {}, {150, 40});
    caption->AddComponent<Text>("OK");
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 3);
    button->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 3);
}

TEST_F(UiTest, NoClickInsideANonInteractableGroup) {
    Node* canvas = MakeCanvas();
    Node* panel = MakeElement("panel", canvas, {}, {400, 400});
    auto* outer = panel->AddComponent<UiGroup>();
    Node* inner = MakeElement("inner", panel, {}, {400, 400});
    auto* innerGroup = inner->AddComponent<UiGroup>();
    ClickCounter clicks;
    Button* button = clicks.Make(inner, {0, 0}, {200, 80});
    // The inner group is still interactable, so the refusal has to come from looking further up
    // the tree than the nearest group.
    outer->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 0);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(UiInput::IsPointerOverUIObject(kCentre));  // it still covers the field
    outer->interactable = true;
    // The reverse case: one group that refuses is enough, whichever level it is on.
    innerGroup->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 0);
    innerGroup->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 1);
    // A group that turns non-interactable between press and release stops the click too.
    Press(kCentre);
    // No frame runs between this change and the queued release, so the group's state has to be
    // looked at when the button is let go, not just when it was pressed.
    outer->interactable = false;
    Release(kCentre);
    EXPECT_EQ(clicks.n, 1);
}

TEST_F(UiTest, CoversOnTopDecideWhetherTapsReachTheButton) {
    Node* canvas = MakeCanvas();
    ClickCounter clicks;
    clicks.Make(canvas, {0, 0}, {200, 80});
    // A full-screen dark cover above it, as a scene loader keeps: transparent, it lets taps
    // through; once it fades in, it catches them.
    Node* coverCanvas = MakeCanvas(10);
    // The size of zero becomes the full canvas once the rectangle is stretched on the next line.
    Node* cover = MakeElement("cover", coverCanvas, {}, {0, 0});
    cover->GetComponent<UiRect>()->Stretch();
    auto* group = cover->AddComponent<UiGroup>();
    cover->AddComponent<Image>()->SetColor(Color::black());
    group->alpha = 0;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 1);
    // This point lies outside the button, so the answer depends on the cover alone.
    EXPECT_FALSE(UiInput::IsPointerOverUIObject({10, 10}));
    group->alpha = 1;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_TRUE(UiInput::IsPointerOverUIObject({10, 10}));
    // The same cover with its raycast flag off never catches taps.
    group->alpha = 1;
    cover->GetComponent<Image>()->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 2);
    // Below the button's canvas it is drawn underneath and cannot block.
    cover->GetComponent<Image>()->raycastTarget = true;
    // The raycast flag is on again and the group is opaque, so the order, -1 against the button's
    // 0, is the one thing that lets this tap through.
    coverCanvas->GetComponent<Canvas>()->sortingOrder = -1;
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 3);
}

TEST_F(UiTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    // Declared ahead of the tap, so the message is already expected when the handler fails.
    const ExpectedErrors expected({"Click handler failed: boom"});
    Node* canvas = MakeCanvas();
    ClickCounter clicks;
    Button* button = clicks.Make(canvas, {0, 0}, {200, 80});
    // Removes the counting listener that Make added. The single count at the end can then come
    // only from the listener registered after the throwing one, which proves the exception did not
    // end the round.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++clicks.n; });
    Tap(kCentre);
    EXPECT_EQ(clicks.n, 1);
    EXPECT_TRUE(Log::Contains("Click handler failed: boom"));
}

TEST_F(UiTest, FillAmountDrawsThatShareOfTheWidthFromTheLeft) {
    struct Case {
        Image::Type type;
        float fill;
        int redUntil;  // last red column, from x 220; -1: nothing drawn
    };
    Node* canvas = MakeCanvas();
    Image* bar = MakeImage(canvas, {0, 0}, {200, 100}, Resources::LoadSprite("t_red"));
    // The bar spans x 220 to 420, so a fill of 0.25 ends at 220 + 50 = 270. A fill of 1.5 is held
    // to the full width, and a simple image ignores the fill amount altogether.
    for (Case c : {Case{Image::Type::Filled, 0.5f, 320}, Case{Image::Type::Filled, 0.25f, 270},
                   Case{Image::Type::Filled, 0.f, -1}, Case{Image::Type::Filled, 1.5f, 420},
                   Case{Image::Type::Simple, 0.5f, 420}}) {
        SCOPED_TRACE(c.fill);
        bar->type = c.type;
        bar->fillAmount = c.fill;
        FrameCapture shot = Shot("fill");
        Rect drawn = shot.BoundsOfDifferent(kBlack);
        // With nothing drawn the bounds are empty, so there is no edge or colour to check.
        if (c.redUntil < 0) {
            EXPECT_EQ(drawn.width, 0.f);
            continue;
        }
        EXPECT_NEAR(drawn.x, 220.f, 1.f);
        EXPECT_NEAR(drawn.xMax(), float(c.redUntil), 1.f);
        EXPECT_NEAR(drawn.height, 100.f, 1.f);
        EXPECT_TRUE(shot.At(222, 568).Near(kRed));
    }
    // Without a sprite the image is a flat colour, filled the same way.
    bar->SetSprite(nullptr);
    bar->SetColor({0, 0, 1, 1});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.5f;
    Rect flat = Shot("flat").BoundsOfDifferent(kBlack);
    // Half of the 200 wide bar.
    EXPECT_NEAR(flat.width, 100.f, 1.f);
}

TEST_F(UiTest, GroupAlphaMultipliesDownTheTree) {
    Node* canvas = MakeCanvas();
    Node* outer = MakeElement("outer", canvas, {}, {400, 400});
    outer->AddComponent<UiGroup>()->alpha = 0.5f;
    Node* inner = MakeElement("inner", outer, {}, {400, 400});
    inner->AddComponent<UiGroup>()->alpha = 0.5f;
    MakeImage(inner, {0, 0}, {100, 100}, nullptr, {1, 0, 0, 1});
    // The two alphas multiply to 0.25, and 255 * 0.25 over black is about 64. Taking just the
    // nearest group's alpha would give about 128.
    EXPECT_TRUE(Shot("alpha").At(320, 568).Near({64, 0, 0}, 4));
}

TEST_F(UiTest, InterfaceDrawsOverTheWorldAndCanvasesBySortingOrder) {
    Node* cam = Node::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color::black();
    Node* world = Node::Create("world");
    auto* sr = world->AddComponent<SpriteView>(Resources::LoadSprite("t_red"));
    // Even a world sprite in the effects layer has to stay below the interface.
    sr->sortingLayerID = SortingLayer::Effects;
    // The canvas with the higher order is created first, so drawing in order of creation would put
    // blue over green and fail the test.
    Node* top = MakeCanvas(5);
    Node* bottom = MakeCanvas(0);
    MakeImage(top, {0, 0}, {20, 20}, nullptr, {0, 1, 0, 1});
    MakeImage(bottom, {0, 0}, {40, 40}, nullptr, {0, 0, 1, 1});
    // The three samples step outwards from the centre: green ends at x 330 and blue at 340, so 335
    // shows blue and 342 shows the world sprite.
    FrameCapture shot = Shot("stack");
    EXPECT_TRUE(shot.At(320, 568).Near({0, 255, 0}));
    EXPECT_TRUE(shot.At(320 + 15, 568).Near(kBlue));
    EXPECT_TRUE(shot.At(320 + 22, 568).Near(kRed));
}

TEST_F(UiTest, SetNativeSizeUsesTheSpritePixels) {
    Node* canvas = MakeCanvas();
    Image* icon = MakeImage(canvas, {0, 0}, {10, 10}, Resources::LoadSprite("t_tall"));
    icon->SetNativeSize();
    EXPECT_EQ(icon->rectTransform()->sizeAdded, Vec2(50, 80));
    Node* panel = MakeElement("panel", canvas, {}, {200, 100});
    Image* stretched = MakeImage(panel, {0, 0}, {0, 0}, Resources::LoadSprite("t_tall"));
    stretched->rectTransform()->Stretch();
    stretched->SetNativeSize();
    // Reads the resulting size rather than sizeAdded, since the two agree only when the anchors
    // meet in a point.
    EXPECT_EQ(stretched->rectTransform()->rect().size(), Vec2(50, 80));
    Image* none = MakeImage(canvas, {0, 0}, {10, 10});
    none->SetNativeSize();  // no sprite: the size stays
    EXPECT_EQ(none->rectTransform()->sizeAdded, Vec2(10, 10));
}

TEST_F(UiTest, TheShippedFontDrawsCjkAndInfinity) {
    Node* canvas = MakeCanvas();
    Node* a = MakeElement("cjk", canvas, {0, 200}, {400, 80});
    Text* cjk = a->AddComponent<Text>("投掷物被卡住了。");
    cjk->SetColor(Color::white());
    cjk->fontSize = 40;
    // This box covers y 328 to 408 and so stays clear of the bottom 300 rows, which must remain
    // black at the end.
    Node* b = MakeElement("inf", canvas, {0, -200}, {100, 80});
    Text* inf = b->AddComponent<Text>("∞");
    inf->SetColor(Color::white());
    inf->fontSize = 40;
    FrameCapture shot = Shot("font");
    Rect cjkRect = a->GetComponent<UiRect>()->GetScreenRect();
    Rect infRect = b->GetComponent<UiRect>()->GetScreenRect();
    // The limits are low floors on drawn pixels, enough to notice a caption that comes out blank
    // without tying the test to exact glyph shapes.
    EXPECT_GT(shot.CountDifferent(cjkRect, kBlack), 400);
    EXPECT_GT(shot.CountDifferent(infRect, kBlack), 60);
    // Nothing outside the two captions.
    EXPECT_EQ(shot.CountDifferent({0, 0, 640, 300}, kBlack), 0);
}

TEST_F(UiTest, TextAlignsInItsRectangleAndBreaksLines) {
    struct Case {
        TextAlign anchor;
        Vec2 inkCentreNear;  // expected ink centre, relative to the rectangle's corners
    };
    Node* canvas = MakeCanvas();
    Node* box = MakeElement("box", canvas, {}, {400, 300});  // x 120..520, y 418..718
    Text* text = box->AddComponent<Text>("Ab");
    text->SetColor(Color::white());
    text->fontSize = 40;
    for (Case c :
         {Case{TextAlign::UpperLeft, {120, 718}}, Case{TextAlign::MiddleCenter, {320, 568}},
          Case{TextAlign::LowerRight, {520, 418}}}) {
        SCOPED_TRACE(int(c.anchor));
        text->alignment = c.anchor;
        Rect ink = Shot("align").BoundsOfDifferent(kBlack);
        ASSERT_GT(ink.width, 10.f);
        // The ink lies inside the box, so its centre cannot sit on a corner. The margin of 60
        // allows for half the size of two letters at font size 40 and is still far smaller than
        // the distance between the tested places.
        EXPECT_LT(Vec2::Distance(ink.center(), c.inkCentreNear), 60.f);
        EXPECT_TRUE(ink.x >= 119 && ink.xMax() <= 521 && ink.y >= 417 && ink.yMax() <= 719);
    }
    text->alignment = TextAlign::UpperLeft;
    // Ink height of one line, used as the measure for the line break and for the wrapping below,
    // so no font metrics are written into the test.
    float oneLine = Shot("line1").BoundsOfDifferent(kBlack).height;
    text->SetText("Ab\nAb");
    float twoLines = Shot("line2").BoundsOfDifferent(kBlack).height;
    EXPECT_GT(twoLines, oneLine * 1.8f);
    // A long caption wraps inside the rectangle's width.
    text->SetText("a caption long enough to need several lines in this box");
    Rect wrapped = Shot("wrap").BoundsOfDifferent(kBlack);
    EXPECT_LE(wrapped.xMax(), 521.f);
    EXPECT_GT(wrapped.height, oneLine * 2.5f);
}

TEST_F(UiTest, RenderedTextIsCachedAndNotRasterisedEachFrame) {
    Node* canvas = MakeCanvas();
    Node* box = MakeElement("box", canvas, {}, {400, 100});
    Text* text = box->AddComponent<Text>("0:00");
    auto* rs = t.engine().GetSystem<RenderSystem>();
    // Turned on before the first frame, so that the text is drawn and the cache has something to
    // count.
    rs->EnableOffscreen();
    t.Frames(1);
    size_t first = rs->texts()->rasterisedCount();
    EXPECT_EQ(first, 1u);
    t.Frames(10);
    // A zoom and a fade stretch and fade the same glyphs.
    box->transform.SetLocalScale({0.9f, 0.9f, 1});
    box->AddComponent<UiGroup>()->alpha = 0.5f;
    t.Frames(5);
    EXPECT_EQ(rs->texts()->rasterisedCount(), first);
    text->SetText("0:01");
    t.Frames(5);
    // A new string costs one more rasterising, however many frames then show it.
    EXPECT_EQ(rs->texts()->rasterisedCount(), first + 1);
    text->SetText("0:00");
    t.Frames(1);
    // Going back to the earlier string adds nothing, so its entry must have been kept while the
    // other one was shown.
    EXPECT_EQ(rs->texts()->rasterisedCount(), first + 1);
}

// A frame of the game's own art with a HUD, a caption and a button, written beside the test
// program as ui_demo.png so it can be looked at.
TEST(UiDemoTest, SceneOfSpritesTextAndAButton) {
    // This test does not use the fixture, so it brings its own engine and its own main camera.
    TestEngine t;
    Node* cam = Node::Create("Main Camera");
    cam->tag = Camera::kMainTag;
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    // Stops at once, naming the sprite, if one of these four cannot be loaded.
    for (const char* s : {"sky", "tower", "king", "button"})
        ASSERT_NE(Resources::LoadSprite(s), nullptr) << s;
    FrameTest::PlaceSprite("sky", {0, 0, 0}, SortingLayer::Background, 0);
    FrameTest::PlaceSprite("hills", {0, -3.3f, 0}, SortingLayer::Background, 1);
    FrameTest::PlaceSprite("ground", {0, -5.3f, 0}, SortingLayer::Background, 2);
    // Within the default layer the order runs from the tower at 0 through its top, the climbers
    // and the kings to the ball at 4, so climbers pass in front of the tower and the ball in front
    // of them.
    FrameTest::PlaceSprite("tower", {0, -0.6f, 0}, SortingLayer::Default, 0);
    FrameTest::PlaceSprite("towertop", {0, 3.45f, 0}, SortingLayer::Default, 1);
    FrameTest::PlaceSprite("king", {0, 4.05f, 0}, SortingLayer::Default, 3);
    FrameTest::PlaceSprite("fakeking", {-0.9f, 4.05f, 0}, SortingLayer::Default, 3)
        ->SetColor({1, 1, 1, 0.6f});
    FrameTest::PlaceSprite("soldier_climb1", {-1.2f, 0.5f, 0}, SortingLayer::Default, 2);
    FrameTest::PlaceSprite("soldier_climb1", {1.0f, -1.5f, 0}, SortingLayer::Default, 2)->flipX =
        true;
    FrameTest::PlaceSprite("ball", {1.4f, 2.2f, 0}, SortingLayer::Default, 4);

    Node* canvas = MakeCanvas();
    Node* bar = MakeElement("expbar", canvas, {}, {560, 28});
    // Moves the bar from the centre to the top edge. Its pivot is still its centre, so the offset
    // of -40 puts the middle of the bar, not its upper edge, 40 below the top.
    bar->GetComponent<UiRect>()->SetAnchor({0.5f, 1}, {560, 28});
    bar->GetComponent<UiRect>()->SetAnchorOffset({0, -40});
    bar->AddComponent<Image>(Resources::LoadSprite("expbar_bg"));
    // Four units smaller than the bar on every side, so the background shows as a border.
    Image* fill = MakeImage(bar, {0, 0}, {552, 20}, Resources::LoadSprite("expbar_fill"));
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0.6f;
    Node* clock = MakeElement("clock", canvas, {}, {200, 50});
    clock->GetComponent<UiRect>()->SetAnchor({0.5f, 1}, {200, 50});
    clock->GetComponent<UiRect>()->SetAnchorOffset({0, -90});
    Text* clockText = clock->AddComponent<Text>("1:05");
    clockText->fontSize = 40;
    clockText->alignment = TextAlign::MiddleCenter;
    clockText->SetColor(Color::white());
    clockText->outlineColor = Color::Hex("#2b2118");
    Node* counter = MakeElement("counter", canvas, {-250, 450}, {120, 50});
    Text* inf = counter->AddComponent<Text>("x ∞");
    inf->fontSize = 36;
    inf->alignment = TextAlign::MiddleLeft;
    inf->SetColor(Color::white());
    inf->outlineColor = Color::Hex("#2b2118");

    ClickCounter clicks;
    Button* button = clicks.Make(canvas, {0, -380}, {240, 80});
    // Replaces the plain orange from the click counter; the white set next leaves the art's own
    // colours unchanged.
    button->GetComponent<Image>()->SetSprite(Resources::LoadSprite("button"));
    button->GetComponent<Image>()->SetColor(Color::white());
    Node* caption = MakeElement("caption", &button->node(), {0, 4}, {240, 80});
    Text* captionText = caption->AddComponent<Text>("开始游戏");
    captionText->fontSize = 34;
    captionText->alignment = TextAlign::MiddleCenter;
    captionText->SetColor(Color::Hex("#3a2a1a"));
    Node* note = MakeElement("note", canvas, {0, -460}, {560, 80});
    Text* noteText = note->AddComponent<Text>("投掷物被卡住了。\nTap the field to throw");
    noteText->fontSize = 26;
    noteText->alignment = TextAlign::UpperCenter;
    noteText->SetColor(Color::white());
    noteText->outlineColor = Color::Hex("#2b2118");

    // The point comes from the laid-out rectangle, so it follows the button if that is moved. The
    // caption covers it, so the click also has to pass through the text.
    t.Tap(button->GetComponent<UiRect>()->GetScreenRect().center());
    t.Frames(1);
    EXPECT_EQ(clicks.n, 1);

    std::filesystem::path file = std::filesystem::current_path() / "ui_demo.png";
    FrameCapture shot = FrameCapture::Take(t.engine(), file);
    ASSERT_FALSE(shot.empty());
    // The button's face is the art's orange, its caption dark glyphs on it.
    Rect face = button->GetComponent<UiRect>()->GetScreenRect();
    // Sampled 30 pixels in from the left edge, beside the centred caption, with a wide tolerance
    // for shading in the art.
    EXPECT_TRUE(shot.At(int(face.x + 30), int(face.center().y - 10)).Near({0xff, 0xb2, 0x3f}, 40));
    EXPECT_GT(shot.CountDifferent(face, {0xff, 0xb2, 0x3f}, 60), 300);
    // The bar is filled on its left and empty on its right.
    Rect barRect = fill->rectTransform()->GetScreenRect();
    // The fill is 0.6, so 30 percent along is inside it and 90 percent is past its end. The two
    // pixels are compared with each other, which keeps the check free of the art's exact colours.
    EXPECT_FALSE(
        shot.At(int(barRect.x + barRect.width * 0.3f), int(barRect.center().y))
            .Near(shot.At(int(barRect.x + barRect.width * 0.9f), int(barRect.center().y)), 30));
}
}  // namespace
