#include "platform/ui/UiVisual.h"

#include "platform/core/Node.h"
#include "platform/ui/UiRect.h"

UiRect* UiVisual::rectTransform() const {
    return GetComponent<UiRect>();
}

bool UiVisual::Contains(Vec2 screen) const {
    UiRect* rt = rectTransform();
    if (!rt)
        return false;
    // Inside a convex quad: on the same side of all four edges, whichever way it winds.
    Quad q = rt->GetScreenQuad();
    bool bNeg = false, bPos = false;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q.p[i], b = q.p[(i + 1) % 4];
        float cross = (b.x - a.x) * (screen.y - a.y) - (b.y - a.y) * (screen.x - a.x);
        bNeg = bNeg || cross < 0;
        bPos = bPos || cross > 0;
    }
    return !(bNeg && bPos);
}
