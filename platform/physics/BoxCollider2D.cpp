/*
 * Describes a rectangle to the collider base class as a single polygon, and has the shape rebuilt
 * when a different size is set.
 */
#include "platform/physics/BoxCollider2D.h"

void BoxCollider2D::SetSize(Vec2 size) {
    if (m_size == size)
        return;
    m_size = size;
    ShapeChanged();
}

void BoxCollider2D::BuildLocalPieces(std::vector<ShapePiece2D>& out) const {
    // The sign of the size is dropped, which keeps the corners below counter-clockwise.
    const Vec2 h{std::fabs(m_size.x) * 0.5f, std::fabs(m_size.y) * 0.5f};
    const Vec2 o = offset();
    const Vec2 corners[4] = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y},
                             o + Vec2{-h.x, h.y}};
    out.push_back(ShapePiece2D::Polygon(corners, 4));
}
