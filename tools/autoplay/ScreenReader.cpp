/*
 * Answers what can be seen and tapped by asking the live engine. The sprite list is a snapshot
 * replaced at each capture, while the other answers are worked out afresh on each call. World
 * sprites are judged by their alpha and by where their centre lands on the screen, interface
 * objects by their chain of parents and a raycast.
 */
#include "tools/autoplay/ScreenReader.h"

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiVisual.h"

namespace {
// Below this a sprite or a panel is too faint to read or to trust with a tap.
constexpr float kVisibleAlpha = 0.3f;
constexpr float kShownAlpha = 0.99f;
}  // namespace

void ScreenReader::CaptureSprites() {
    m_sprites.clear();
    RenderSystem* render = Engine::Current().GetSystem<RenderSystem>();
    if (!render)
        return;
    for (Renderer* r : render->SortedRenderers()) {
        const auto* sr = dynamic_cast<const SpriteView*>(r);
        if (!sr || !sr->sprite())
            continue;
        // The two alphas multiply: 0.5 and 0.5 give 0.25, which is too faint although neither is
        // alone.
        if (sr->color().a * sr->materialColor().a < kVisibleAlpha)
            continue;
        const Bounds b = sr->bounds();
        if (!OnScreen(WorldToScreen(b.center)))
            continue;
        // The renderer and the name are borrowed pointers, so an entry must not be used after its
        // sprite or renderer is gone.
        m_sprites.push_back({sr, &sr->sprite()->path(), b});
    }
}

bool ScreenReader::IsShowing(const Node& obj) {
    if (!obj.activeInTree() || obj.IsDestroying())
        return false;
    float alpha = 1;
    for (const Transform* t = &obj.transform; t; t = t->parent())
        if (const UiGroup* g = t->node().GetComponent<UiGroup>()) {
            // One blocked group anywhere above the object hides it, whatever the alphas say.
            if (!g->interactable || !g->blocksRaycasts)
                return false;
            alpha *= g->alpha;
        }
    return alpha >= kShownAlpha;
}

bool ScreenReader::TapPoint(const Node& button, Vec2& out) {
    const Button* b = button.GetComponent<Button>();
    UiRect* rt = button.GetComponent<UiRect>();
    UiInput* events = UiInput::current();
    if (!b || !rt || !events || !IsShowing(button) || !b->IsInteractable())
        return false;
    const Vec2 centre = rt->GetScreenRect().center();
    const UiVisual* hit = events->Raycast(centre);
    // The ray may strike a visual that belongs to the button, so the test is which Button its
    // parents lead to. Another button or a panel lying on top leads elsewhere and fails.
    if (!hit || hit->FindInParents<Button>() != b)
        return false;
    out = centre;
    return true;
}

Vec2 ScreenReader::WorldToScreen(Vec3 world) {
    const Camera* camera = Camera::main();
    // This point fails OnScreen, so without a main camera a capture comes out empty.
    if (!camera)
        return {-1, -1};
    return Vec2(camera->WorldToScreen(world));
}

bool ScreenReader::OnScreen(Vec2 screen) {
    return screen.x >= 0 && screen.y >= 0 && screen.x <= float(Screen::width) &&
           screen.y <= float(Screen::height);
}

bool ScreenReader::OverInterface(Vec2 screen) {
    return UiInput::IsPointerOverUIObject(screen);
}

Node* ScreenReader::FindBelow(Node& root, const std::string& sName) {
    if (root.name == sName)
        return &root;
    // The search goes depth first: everything below one child is tried before its next sibling,
    // which decides between duplicate names.
    for (Transform* child : root.transform.children())
        if (Node* found = FindBelow(child->node(), sName))
            return found;
    return nullptr;
}

Node* ScreenReader::FindAnywhere(const std::string& sName) {
    for (const auto& o : Engine::Current().Objects())
        if (o->name == sName && !o->IsDestroying())
            return o.get();
    return nullptr;
}
