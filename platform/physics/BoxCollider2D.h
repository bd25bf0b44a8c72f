#pragma once
#include "platform/physics/Collider2D.h"

// A rectangle of `size` centred on the offset, in the object's own coordinates.
class BoxCollider2D : public Collider2D {
public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : m_size(size) {}
    const char* TypeName() const override { return "BoxCollider2D"; }

    Vec2 size() const { return m_size; }
    void SetSize(Vec2 size);

protected:
    void BuildLocalPieces(std::vector<ShapePiece2D>& out) const override;

private:
    Vec2 m_size;
};
