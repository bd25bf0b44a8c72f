#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/ui/UiSignal.h"

// Calls onClick when the pointer is pressed and released over it (over a raycast target of
// its object or its children) while it is interactable. The graphics on its object are
// tinted while pressed or when it is switched off.
class Button : public Component {
public:
    const char* TypeName() const override { return "Button"; }

    UiSignal onClick;
    bool interactable = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag, and every canvas group above it interactable too.
    bool IsInteractable() const;
    bool isPressed() const { return m_bPressed; }
    // The multiplier for the graphics of its object in its current state.
    Color StateTint() const;

private:
    friend class UiInput;
    bool m_bPressed = false;
};
