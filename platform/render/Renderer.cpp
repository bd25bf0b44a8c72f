/*
 * Enters renderers into the current engine's RenderSystem while active, and numbers them at
 * construction so that equal sorting keys fall back to creation order.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/RenderSystem.h"

namespace {
unsigned long long s_nextCreationIndex = 0;

RenderSystem* System() {
    // Null without a current engine or render system; the callers then skip registration.
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}
}  // namespace

Renderer::Renderer() : m_creationIndex(s_nextCreationIndex++) {}

Bounds Renderer::bounds() const {
    return {transform().position(), {}};
}

void Renderer::OnActivate() {
    if (RenderSystem* rs = System())
        rs->Register(this);
}

void Renderer::OnDeactivate() {
    if (RenderSystem* rs = System())
        rs->Unregister(this);
}

void Renderer::OnRemove() {
    if (RenderSystem* rs = System())
        rs->Unregister(this);
}
