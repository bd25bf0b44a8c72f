#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Quad.h"
#include "platform/render/Rect.h"

// The rectangle of an interface element inside its parent's rectangle, in canvas units
// (reference pixels). Anchors are fractions of the parent's rectangle; sizeAdded is what the
// rectangle adds to the span between its anchors; the pivot (a fraction of the element's own
// rectangle) is where the object's Transform sits, anchorOffset away from the anchor
// point. Rotation and scale come from the object's Transform.
class UiRect : public Component {
public:
    const char* TypeName() const override { return "UiRect"; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeAdded{100, 100};

    Vec2 anchorOffset() const;
    void SetAnchorOffset(Vec2 p);
    // The rectangle in the element's own space (origin at the pivot).
    Rect rect() const;
    Vec3 localScale() const;
    void SetLocalScale(Vec3 s);

    // Anchors at one point of the parent (min = max) with a size.
    void SetAnchor(Vec2 anchor, Vec2 size);
    // Anchors at the parent's corners: the element fills the parent, inset by sizeAdded.
    void Stretch();

    // Where the element lies on screen (pixels, origin bottom-left): its four corners and
    // their bounding rectangle.
    Quad GetScreenQuad();
    Rect GetScreenRect();

    // Moves the object so anchorOffset holds after the parent or the anchors changed.
    void Refresh();

private:
    Vec2 AnchorPoint() const;
    Vec2 m_lastAnchor{};  // anchor point the object's position was last placed from
};
