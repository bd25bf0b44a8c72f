#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Node.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

void Text::DrawUI(DrawContext& ctx, Color tint) {
    UiRect* rt = rectTransform();
    const Canvas* canvas = FindInParents<Canvas>();
    if (!rt || !canvas || m_sText.empty())
        return;
    if (const Button* b = GetComponent<Button>())
        tint = tint * b->StateTint();
    float factor = canvas->scaleFactor();
    Rect local = rt->rect();
    Quad q = rt->GetScreenQuad();
    // Scale tweens below the canvas stretch the glyphs rasterised at the canvas's scale.
    float stretch = local.width > 0    ? Vec2::Distance(q.p[0], q.p[1]) / (local.width * factor)
                    : local.height > 0 ? Vec2::Distance(q.p[0], q.p[3]) / (local.height * factor)
                                       : 1.f;
    TextStyle style;
    style.iPixelSize = static_cast<int>(std::lround(fontSize * factor));
    style.color = color() * tint;
    style.alignment = alignment;
    style.bWrap = wrap;
    style.bBalance = balanced;
    style.outline = outlineColor;
    style.iOutlinePixels = std::max(1, static_cast<int>(std::lround(outlineWidth * factor)));
    ctx.DrawText(m_sText, rt->GetScreenRect(), style, stretch);
}
