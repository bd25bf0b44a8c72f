#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

class DrawContext;
class UiRect;

// Something drawn on a canvas inside its object's UiRect: an Image or a Text.
// raycastTarget says whether it catches taps (see UiInput).
class UiVisual : public Component {
public:
    const char* TypeName() const override { return "UiVisual"; }

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    bool raycastTarget = true;

    UiRect* rectTransform() const;
    // Whether the screen point lies inside its rectangle.
    bool Contains(Vec2 screen) const;
    // Draws with the colour times tint (canvas group alpha and a button's state tint).
    virtual void DrawUI(DrawContext& ctx, Color tint) = 0;

protected:
    explicit UiVisual(Color c) : m_color(c) {}

private:
    Color m_color;
};
