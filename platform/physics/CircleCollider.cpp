/*
 * Hands the collider base class one circle piece and has it rebuilt when the radius changes.
 */
#include "platform/physics/CircleCollider.h"

void CircleCollider::SetRadius(float fRadius) {
    if (m_fRadius == fRadius)
        return;
    m_fRadius = fRadius;
    ShapeChanged();
}

void CircleCollider::BuildLocalPieces(std::vector<ShapePiece>& out) const {
    // A negative radius counts as its absolute value.
    out.push_back(ShapePiece::Circle(offset(), std::fabs(m_fRadius)));
}
