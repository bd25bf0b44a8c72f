#pragma once
#include <vector>

#include "platform/physics/Collider.h"

// A polygon outline in the object's own coordinates, either winding. Concave outlines and
// outlines of more than eight corners are split into convex pieces; an outline that crosses
// itself or has no area gives no shape and a warning.
class PolygonCollider : public Collider {
public:
    PolygonCollider();
    explicit PolygonCollider(std::vector<Vec2> points) : m_points(std::move(points)) {}
    const char* TypeName() const override { return "PolygonCollider"; }

    const std::vector<Vec2>& points() const { return m_points; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildLocalPieces(std::vector<ShapePiece>& out) const override;

private:
    std::vector<Vec2> m_points;
};
