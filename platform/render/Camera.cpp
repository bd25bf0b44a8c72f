/*
 * Builds the View that maps between world units and screen pixels from a camera's position and
 * size, and keeps active cameras in the render system's list, from which main() picks. Without a
 * render system, registering does nothing and MainView uses a default camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"

namespace {
RenderSystem* System() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

Camera* Camera::main() {
    RenderSystem* rs = System();
    if (!rs)
        return nullptr;
    for (Camera* c : rs->cameras())
        if (c->node().HasTag(kMainTag))
            return c;
    return rs->cameras().empty() ? nullptr : rs->cameras().front();
}

View Camera::MainView() {
    if (Camera* c = main())
        return c->view();
    return {{0, 0},
            std::max(1, Screen::height) / (2.f * kDefaultSize),
            {float(Screen::width), float(Screen::height)}};
}

int Camera::pixelWidth() const {
    return Screen::width;
}

int Camera::pixelHeight() const {
    return Screen::height;
}

// The scale is pixels per world unit: a height of 1136 and a size of 5.68 give 1136 / 11.36 = 100.
// A size of zero or less falls back to the default.
View Camera::view() const {
    const float fHalfHeight = size > 0 ? size : kDefaultSize;
    return {transform().position().xy(),
            std::max(1, Screen::height) / (2.f * fHalfHeight),
            {float(Screen::width), float(Screen::height)}};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    Vec2 w = view().ScreenToWorld(screen.xy());
    // With the camera at z -10, a screen z of 10 gives world z 0; WorldToScreen turns that back
    // into 10.
    return {w.x, w.y, transform().position().z + screen.z};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec2 s = view().WorldToScreen(world.xy());
    return {s.x, s.y, world.z - transform().position().z};
}

void Camera::OnActivate() {
    if (RenderSystem* rs = System())
        rs->Register(this);
}

void Camera::OnDeactivate() {
    if (RenderSystem* rs = System())
        rs->Unregister(this);
}

void Camera::OnRemove() {
    if (RenderSystem* rs = System())
        rs->Unregister(this);
}
