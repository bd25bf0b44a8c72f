#pragma once
#include "platform/physics/Collider.h"

// A rectangle of `size` centred on the offset, in the object's own coordinates.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec2 size = {1, 1}) : m_size(size) {}
    const char* TypeName() const override { return "BoxCollider"; }

    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size);

protected:
    void BuildLocalPieces(std::vector<ShapePiece>& out) const override;

private:
    Vec2 m_size;
};
