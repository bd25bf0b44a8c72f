/*
 * Turns pointer presses and releases into button states and clicks, and finds the element under a
 * screen point. SortedCanvases filters and orders the registered canvases, Raycast walks them in
 * that order, and ButtonAt climbs from the element hit to a Button. OnDispatchInput keeps the
 * button that took the press in m_pressed across frames, so a later release can be matched with
 * it.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiVisual.h"

UiInput* UiInput::current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<UiInput>() : nullptr;
}

bool UiInput::IsPointerOverUIObject(Vec2 screen) {
    UiInput* es = current();
    return es && es->Raycast(screen) != nullptr;
}

bool UiInput::IsPointerOverUIObject() {
    return IsPointerOverUIObject(Input::pointerPosition());
}

void UiInput::Register(Canvas* pCanvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), pCanvas) == m_canvases.end())
        m_canvases.push_back(pCanvas);
}

void UiInput::Unregister(Canvas* pCanvas) {
    std::erase(m_canvases, pCanvas);
    // m_sorted keeps its pointers between calls, so a canvas that leaves must go from here too.
    std::erase(m_sorted, pCanvas);
}

// Rebuilds the shared m_sorted on every call, so a caller must not call this again while still
// looping over the result.
const std::vector<Canvas*>& UiInput::SortedCanvases() {
    m_sorted.clear();
    for (Canvas* c : m_canvases)
        if (c->IsRunning() && c->isRootCanvas())
            m_sorted.push_back(c);
    std::sort(m_sorted.begin(), m_sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        // Equal orders fall back to creation order, as std::sort alone does not keep ties in
        // place.
        return a->creationIndex() < b->creationIndex();
    });
    return m_sorted;
}

UiVisual* UiInput::Raycast(Vec2 screen) {
    // Later canvases and later elements draw on top, so the last hit is the topmost.
    UiVisual* hit = nullptr;
    for (Canvas* c : SortedCanvases())
        c->ForEachGraphic([&](UiVisual& g, const UiGroup::State& state) {
            if (g.raycastTarget && state.blocksRaycasts && state.alpha > 0 && g.Contains(screen))
                hit = &g;
        });
    return hit;
}

Button* UiInput::ButtonAt(Vec2 screen) {
    UiVisual* g = Raycast(screen);
    return g ? g->FindInParents<Button>() : nullptr;
}

void UiInput::OnDispatchInput() {
    // Behaviours read element positions in world units; the canvases sit over this frame's
    // view before any of them runs.
    for (Canvas* c : SortedCanvases())
        c->UpdateTransform();
    if (!Input::Pressed() && !Input::Released()) {
        // A held press shows on its button only while the pointer is over it.
        if (Button* held = m_pressed.get())
            held->m_bPressed = ButtonAt(Input::pointerPosition()) == held;
        return;
    }
    Vec2 at = Input::pointerPosition();
    if (Input::Pressed()) {
        if (Button* old = m_pressed.get())
            old->m_bPressed = false;
        Button* b = ButtonAt(at);
        // A press on a button that is not interactable stores null, so its release clicks nothing.
        m_pressed = b && b->IsInteractable() ? b : nullptr;
        if (m_pressed)
            m_pressed->m_bPressed = true;
    }
    if (Input::Released()) {
        Button* pressed = m_pressed.get();
        // The press is forgotten before any handler runs, and also when the release lands
        // elsewhere.
        m_pressed = nullptr;
        if (!pressed)
            return;
        pressed->m_bPressed = false;
        if (ButtonAt(at) == pressed && pressed->IsInteractable())
            pressed->onClick.Fire();
    }
}
