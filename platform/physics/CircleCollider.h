#pragma once
#include "platform/physics/Collider.h"

// A circle around the offset. Under a non-uniform scale the larger axis scale applies.
class CircleCollider : public Collider {
public:
    explicit CircleCollider(float fRadius = 0.5f) : m_fRadius(fRadius) {}
    const char* TypeName() const override { return "CircleCollider"; }

    float radius() const { return m_fRadius; }
    void SetRadius(float fRadius);

protected:
    void BuildLocalPieces(std::vector<ShapePiece>& out) const override;

private:
    float m_fRadius;
};
