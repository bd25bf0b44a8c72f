#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/render/Rect.h"
#include "platform/ui/UiGroup.h"

class DrawContext;
class UiVisual;

// The root of an interface: lays the 640 x 1136 reference resolution over the camera's view,
// scaled so the whole reference fits the window (the longer side gets extra room). Its
// object's Transform is placed by the canvas (at the camera, one canvas unit = one reference
// pixel), so elements' world positions are in world units like the rest of the scene.
// Canvases draw after the world by sortingOrder, then creation; inside a canvas, elements
// draw in tree order (parents before children, siblings in order).
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 640.f;
    static constexpr float kReferenceHeight = 1136.f;

    Canvas();
    const char* TypeName() const override { return "Canvas"; }

    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's rectangle in its own space (canvas units, centred on the object).
    Rect rect() const;
    // Puts the canvas object over the camera's view at the current screen size.
    void UpdateTransform();

    // Every enabled graphic of active objects below the canvas, in drawing order, with the
    // canvas groups above it added up.
    void ForEachGraphic(const std::function<void(UiVisual&, const UiGroup::State&)>& fn);
    void Draw(DrawContext& ctx);

    unsigned long long creationIndex() const { return m_creationIndex; }
    // False for a canvas inside another canvas (drawn as part of the outer one).
    bool isRootCanvas() const;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnRemove() override;

private:
    unsigned long long m_creationIndex;
};
