/*
 * Places a sprite by its object's world matrix, both for drawing and for the box it covers.
 */
#include "platform/render/SpriteView.h"

#include "platform/core/Node.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Sprite.h"

Bounds SpriteView::bounds() const {
    Affine3 m = transform().WorldMatrix();
    if (!m_pSprite)
        return {m.t, {}};
    Vec2 size = m_pSprite->worldSize();
    // A 2 by 1 unit sprite with pivot (0.5, 0.5) starts at (-1, -0.5).
    Vec2 lo{-m_pSprite->pivot.x * size.x, -m_pSprite->pivot.y * size.y};
    // All four corners count, since rotation can make any one outermost.
    Bounds b{m.Point(Vec3{lo}), {}};
    b.Encapsulate(m.Point(Vec3{lo.x + size.x, lo.y}));
    b.Encapsulate(m.Point(Vec3{lo + size}));
    b.Encapsulate(m.Point(Vec3{lo.x, lo.y + size.y}));
    return b;
}

void SpriteView::Draw(DrawContext& ctx) {
    ctx.DrawSprite(m_pSprite, transform().WorldMatrix(), m_color * m_materialColor, flipX);
}
