/*
 * Feeds the collider base class a rectangle as one four-corner polygon, and triggers a rebuild
 * only when the size really differs.
 */
#include "platform/physics/BoxCollider.h"

void BoxCollider::SetSize(Vec2 size) {
    if (m_size == size)
        return;
    m_size = size;
    ShapeChanged();
}

void BoxCollider::BuildLocalPieces(std::vector<ShapePiece>& out) const {
    // Half extents; fabs makes a size of -2 give the same box as 2.
    const Vec2 h{std::fabs(m_size.x) * 0.5f, std::fabs(m_size.y) * 0.5f};
    const Vec2 o = offset();
    const Vec2 corners[4] = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y},
                             o + Vec2{-h.x, h.y}};
    out.push_back(ShapePiece::Polygon(corners, 4));
}
