/*
 * Draws collider outlines over the frame: Attach registers Draw with the render system, and Draw
 * takes the outlines from the physics world, projects their corners through the main camera and
 * passes each edge to Segment. Nothing is kept between calls, and without an engine, a physics
 * world or a main camera nothing is drawn.
 */
#include "platform/physics/PhysicsDebugOverlay.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderSystem.h"

namespace {
Color KindColor(PhysicsWorld::DebugKind kind) {
    switch (kind) {
        case PhysicsWorld::DebugKind::Static:
            return Color::Hex("#3fd46b");
        case PhysicsWorld::DebugKind::Kinematic:
            return Color::Hex("#4fa3ff");
        case PhysicsWorld::DebugKind::Dynamic:
            return Color::Hex("#ff5a4f");
        case PhysicsWorld::DebugKind::Sleeping:
            return Color::Hex("#9a9a9a");
        case PhysicsWorld::DebugKind::Trigger:
            return Color::Hex("#ffd23f");
    }
    return Color::white();
}

// A segment as a thin screen-space quad.
void Segment(DrawContext& dc, Vec2 a, Vec2 b, Color c) {
    constexpr float kHalfWidth = 1.f;
    Vec2 d = b - a;
    float len = d.Magnitude();
    // Edges this short on screen have no usable direction, and the division by len below needs
    // one.
    if (len < 1e-3f)
        return;
    // The normal is scaled to the half width: an edge along (10, 0) gets n = (0, 1), so the quad
    // is 2 units thick.
    Vec2 n = Vec2{-d.y, d.x} * (kHalfWidth / len);
    dc.DrawQuadScreen({{a - n, b - n, b + n, a + n}}, c);
}

void Draw(DrawContext& dc) {
    Engine* engine = Engine::CurrentOrNull();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    Camera* cam = Camera::main();
    if (!world || !cam)
        return;
    for (const auto& shape : world->DebugShapes()) {
        const Color c = KindColor(shape.kind);
        const size_t n = shape.outline.size();
        for (size_t i = 0; i < n; ++i) {
            Vec3 a = cam->WorldToScreen(shape.outline[i]);
            Vec3 b = cam->WorldToScreen(shape.outline[(i + 1) % n]);
            Segment(dc, a.xy(), b.xy(), c);
        }
    }
}
}  // namespace

void PhysicsDebugOverlay::Attach(RenderSystem& renderSystem) {
    renderSystem.AddOverlay(&Draw);
}
