#pragma once
#include "platform/physics/Collider2D.h"

// A circle around the offset. Under a non-uniform scale the larger axis scale applies.
class CircleCollider2D : public Collider2D {
public:
    explicit CircleCollider2D(float fRadius = 0.5f) : m_fRadius(fRadius) {}
    const char* TypeName() const override { return "CircleCollider2D"; }

    float radius() const { return m_fRadius; }
    void SetRadius(float fRadius);

protected:
    void BuildLocalPieces(std::vector<ShapePiece2D>& out) const override;

private:
    float m_fRadius;
};
