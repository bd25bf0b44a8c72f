/*
 * Fits the reference resolution to the window, places a root canvas over the main camera's view
 * and walks its tree to draw it. Drawing goes through ForEachGraphic, which refreshes the
 * transform first, so a resize or camera move is picked up on the next walk. Canvases register
 * with UiInput while active.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/core/TypeMatch.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiVisual.h"

namespace {
unsigned long long s_nextCreationIndex = 0;

using GraphicFn = std::function<void(UiVisual&, const UiGroup::State&)>;

// The state is passed by value, so a group affects its own subtree and not its siblings. Groups
// are folded in before graphics are visited, so their order among an object's components does not
// matter.
void Walk(Transform& t, UiGroup::State state, const GraphicFn& fn) {
    Node& go = t.node();
    if (!go.active())
        return;
    for (const auto& c : go.components())
        if (auto* g = TypeMatch<UiGroup>::Cast(c.get()); g && g->enabled())
            state = state.Under(*g);
    for (const auto& c : go.components())
        if (auto* g = TypeMatch<UiVisual>::Cast(c.get()); g && g->enabled())
            fn(*g, state);
    for (Transform* child : t.children())
        Walk(*child, state, fn);
}
}  // namespace

Canvas::Canvas() : m_creationIndex(s_nextCreationIndex++) {}

float Canvas::scaleFactor() const {
    // The tighter side decides: a 1280 x 1136 window gives min(2, 1) = 1, so rect() is 1280 x 1136
    // units. A window without size falls back to 1, which keeps the divisions by it valid.
    float s = std::min(Screen::width / kReferenceWidth, Screen::height / kReferenceHeight);
    return s > 0 ? s : 1.f;
}

Rect Canvas::rect() const {
    float s = scaleFactor();
    float w = Screen::width / s, h = Screen::height / s;
    return {-w * 0.5f, -h * 0.5f, w, h};
}

void Canvas::UpdateTransform() {
    if (!isRootCanvas())
        return;
    View v = Camera::MainView();
    // World units per canvas unit: scale 2 at 100 pixels per world unit gives 0.02.
    float k = scaleFactor() / v.fPixelsPerUnit;
    transform().SetLocalPosition({v.center.x, v.center.y, 0});
    transform().SetLocalEulerAngles({0, 0, 0});
    transform().SetLocalScale({k, k, 1});
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !p->node().FindInParents<Canvas>();
}

void Canvas::ForEachGraphic(const GraphicFn& fn) {
    // Walk checks active flags from this object down, so inactive ancestors must be ruled out
    // here.
    if (!node().activeInTree())
        return;
    UpdateTransform();
    Walk(transform(), {}, fn);
}

void Canvas::Draw(DrawContext& ctx) {
    ForEachGraphic([&](UiVisual& g, const UiGroup::State& state) {
        if (state.alpha > 0)
            g.DrawUI(ctx, Color{1, 1, 1, state.alpha});
    });
}

void Canvas::OnActivate() {
    UpdateTransform();
    if (UiInput* es = UiInput::current())
        es->Register(this);
}

void Canvas::OnDeactivate() {
    if (UiInput* es = UiInput::current())
        es->Unregister(this);
}

void Canvas::OnRemove() {
    if (UiInput* es = UiInput::current())
        es->Unregister(this);
}
