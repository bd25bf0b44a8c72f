#pragma once
#include <array>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/physics/Affine2D.h"

// One convex part of a collider: a circle, or a counter-clockwise convex polygon of at most
// kMaxVertices corners (the most a physics shape holds).
struct ShapePiece {
    static constexpr int kMaxVertices = 8;

    bool bCircle = false;
    Vec2 center{};
    float radius = 0;
    std::array<Vec2, kMaxVertices> vertices{};
    int count = 0;

    static ShapePiece Circle(Vec2 center, float fRadius);
    // vertices must be convex and counter-clockwise.
    static ShapePiece Polygon(const Vec2* pVertices, int iCount);

    // The piece under m; a mirroring m keeps the corners counter-clockwise.
    ShapePiece Transformed(const Affine2D& m) const;
    bool Contains(Vec2 p) const;
    // The point of the outline nearest to p.
    Vec2 ClosestOutlinePoint(Vec2 p) const;
    void Encapsulate(Vec2& lo, Vec2& hi) const;
    float Area() const;
    // The outline as a closed loop of points (circles as iSegments corners).
    void Outline(std::vector<Vec2>& out, int iSegments) const;
};
