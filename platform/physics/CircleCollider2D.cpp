/*
 * Gives the collider base class a single circle piece, rebuilt whenever a different radius is set.
 */
#include "platform/physics/CircleCollider2D.h"

void CircleCollider2D::SetRadius(float fRadius) {
    if (m_fRadius == fRadius)
        return;
    m_fRadius = fRadius;
    ShapeChanged();
}

void CircleCollider2D::BuildLocalPieces(std::vector<ShapePiece2D>& out) const {
    // The absolute value makes -0.5 and 0.5 the same circle.
    out.push_back(ShapePiece2D::Circle(offset(), std::fabs(m_fRadius)));
}
