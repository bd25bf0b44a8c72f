#pragma once
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

class Button;
class Canvas;
class UiVisual;

// Interface input: right after the pointer is read each frame, presses and releases go to
// the topmost raycast target under the pointer, and a release over the button that was
// pressed clicks it. Only enabled raycast targets of active objects count, inside canvas
// groups that are visible (alpha above 0) and block raycasts.
class UiInput : public EngineSystem {
public:
    void OnDispatchInput() override;

    // The running engine's event system, or null.
    static UiInput* current();
    // Whether the screen point (pixels, origin bottom-left) lies over an interface element.
    static bool IsPointerOverUIObject(Vec2 screen);
    // The same at the pointer's current position.
    static bool IsPointerOverUIObject();

    // The topmost raycast target under the point, or null.
    UiVisual* Raycast(Vec2 screen);
    // Root canvases in drawing order.
    const std::vector<Canvas*>& SortedCanvases();

    void Register(Canvas* pCanvas);
    void Unregister(Canvas* pCanvas);

private:
    Button* ButtonAt(Vec2 screen);

    std::vector<Canvas*> m_canvases, m_sorted;
    Ref<Button> m_pressed;
};
