/*
 * Draws a sprite or flat colour over the element's screen quad, tinted by a Button on the same
 * object.
 */
#include "platform/ui/Image.h"

#include "platform/core/Node.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

void Image::SetNativeSize() {
    UiRect* rt = rectTransform();
    if (!rt || !m_pSprite)
        return;
    // The anchors' span stays; sizeAdded makes up the rest of the native size.
    Rect r = rt->rect();
    // With a span of 80, sizeAdded 20 and a sprite 150 wide, 20 + (150 - 100) = 70 makes the width
    // 150.
    rt->sizeAdded = rt->sizeAdded + (m_pSprite->nativeSize() - r.size());
}

void Image::DrawUI(DrawContext& ctx, Color tint) {
    UiRect* rt = rectTransform();
    if (!rt)
        return;
    if (const Button* b = GetComponent<Button>())
        tint = tint * b->StateTint();
    Color c = color() * tint;
    Quad q = rt->GetScreenQuad();
    float fill = type == Type::Filled ? Math::Clamp01(fillAmount) : 1.f;
    if (fill <= 0)
        return;
    if (fill < 1) {
        // Moves the right corners towards the left ones; the texture range below shrinks equally,
        // so a partial fill crops the sprite instead of squeezing it.
        q.p[1] = Vec2::Lerp(q.p[0], q.p[1], fill);
        q.p[2] = Vec2::Lerp(q.p[3], q.p[2], fill);
    }
    if (m_pSprite)
        ctx.DrawSpriteScreen(m_pSprite, q, c, {0, 0}, {fill, 1});
    else
        ctx.DrawQuadScreen(q, c);
}
