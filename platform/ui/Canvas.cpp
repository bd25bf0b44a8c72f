#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace {
unsigned long long s_nextCreationIndex = 0;

using GraphicFn = std::function<void(Graphic&, const CanvasGroup::State&)>;

void Walk(Transform& t, CanvasGroup::State state, const GraphicFn& fn) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf())
        return;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled())
            state = state.Under(*g);
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            fn(*g, state);
    for (Transform* child : t.children())
        Walk(*child, state, fn);
}
}  // namespace

Canvas::Canvas() : m_creationIndex(s_nextCreationIndex++) {}

float Canvas::scaleFactor() const {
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
    float k = scaleFactor() / v.fPixelsPerUnit;
    transform().SetLocalPosition({v.center.x, v.center.y, 0});
    transform().SetLocalEulerAngles({0, 0, 0});
    transform().SetLocalScale({k, k, 1});
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::ForEachGraphic(const GraphicFn& fn) {
    if (!gameObject().activeInHierarchy())
        return;
    UpdateTransform();
    Walk(transform(), {}, fn);
}

void Canvas::Draw(DrawContext& ctx) {
    ForEachGraphic([&](Graphic& g, const CanvasGroup::State& state) {
        if (state.alpha > 0)
            g.DrawUI(ctx, Color{1, 1, 1, state.alpha});
    });
}

void Canvas::OnEnable() {
    UpdateTransform();
    if (EventSystem* es = EventSystem::current())
        es->Register(this);
}

void Canvas::OnDisable() {
    if (EventSystem* es = EventSystem::current())
        es->Unregister(this);
}

void Canvas::OnRemove() {
    if (EventSystem* es = EventSystem::current())
        es->Unregister(this);
}
