/*
 * Geometry of one convex collider part, with a circle branch and a polygon branch chosen by
 * bCircle. The polygon code walks the edges from corner i to (i + 1) % count, which closes the
 * loop. Contains and Area depend on the corners running counter-clockwise, so Transformed has to
 * keep that order.
 */
#include "platform/physics/ShapePiece.h"

#include <algorithm>
#include <cmath>

namespace {
// Points this close to an edge count as inside: queries of radius 0 find boundaries too.
constexpr float kInsideTolerance = 1e-6f;

// Positive when b points counter-clockwise of a, that is, to its left.
float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // Both ends coincide: dividing by len2 would give NaN.
    if (len2 <= 0)
        return a;
    // For p (3, 1) and the segment (0, 0) to (2, 0), 6 / 4 = 1.5 is clamped to 1, giving the end
    // (2, 0).
    const float s = Math::Clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * s;
}
}  // namespace

ShapePiece ShapePiece::Circle(Vec2 c, float fRadius) {
    ShapePiece s;
    s.bCircle = true;
    s.center = c;
    s.radius = fRadius;
    return s;
}

ShapePiece ShapePiece::Polygon(const Vec2* pVertices, int iCount) {
    ShapePiece s;
    // Corners past the eighth are dropped, which keeps the copy inside the array.
    s.count = std::min(iCount, kMaxVertices);
    std::copy(pVertices, pVertices + s.count, s.vertices.begin());
    return s;
}

ShapePiece ShapePiece::Transformed(const Affine2D& m) const {
    ShapePiece s;
    s.bCircle = bCircle;
    if (bCircle) {
        s.center = m.Point(center);
        // One factor for both axes: an unevenly scaled circle stays a circle.
        s.radius = radius * m.MaxScale();
        return s;
    }
    s.count = count;
    const bool bMirrored = m.Det() < 0;
    // Mirroring turns the winding round, so the corners are stored backwards: of four, corner 0
    // goes to slot 3.
    for (int i = 0; i < count; ++i)
        s.vertices[static_cast<size_t>(bMirrored ? count - 1 - i : i)] = m.Point(vertices[i]);
    return s;
}

bool ShapePiece::Contains(Vec2 p) const {
    // The tolerance is added to a squared length, so radius 0 accepts points up to 0.001 away.
    if (bCircle)
        return (p - center).SqrMagnitude() <= radius * radius + kInsideTolerance;
    // With no corners the loop below would reject nothing and accept every point.
    if (count < 3)
        return false;
    for (int i = 0; i < count; ++i) {
        const Vec2 a = vertices[static_cast<size_t>(i)];
        const Vec2 b = vertices[static_cast<size_t>((i + 1) % count)];
        const Vec2 edge = b - a;
        // The cross product is the edge length times the distance from the edge's line, so scaling
        // the tolerance by that length makes it a plain distance.
        if (Cross(edge, p - a) < -kInsideTolerance * edge.Magnitude())
            return false;
    }
    return true;
}

Vec2 ShapePiece::ClosestOutlinePoint(Vec2 p) const {
    if (bCircle) {
        const Vec2 dir = p - center;
        const float len = dir.Magnitude();
        // The centre has no nearest point, so the rightmost one is taken.
        return len > 0 ? center + dir * (radius / len) : center + Vec2{radius, 0};
    }
    // Without corners p itself is returned.
    Vec2 best = count > 0 ? vertices[0] : p;
    float bestDist = (best - p).SqrMagnitude();
    for (int i = 0; i < count; ++i) {
        const Vec2 q = ClosestOnSegment(p, vertices[static_cast<size_t>(i)],
                                        vertices[static_cast<size_t>((i + 1) % count)]);
        const float dist = (q - p).SqrMagnitude();
        if (dist < bestDist) {
            bestDist = dist;
            best = q;
        }
    }
    return best;
}

// Only widens lo and hi, so the caller must give them starting values.
void ShapePiece::Encapsulate(Vec2& lo, Vec2& hi) const {
    if (bCircle) {
        lo = {std::min(lo.x, center.x - radius), std::min(lo.y, center.y - radius)};
        hi = {std::max(hi.x, center.x + radius), std::max(hi.y, center.y + radius)};
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Vec2 v = vertices[static_cast<size_t>(i)];
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
}

float ShapePiece::Area() const {
    if (bCircle)
        return Math::PI * radius * radius;
    // Shoelace sum: a unit square's four cross products add up to 2, and half of that is 1.
    float twice = 0;
    for (int i = 0; i < count; ++i)
        twice +=
            Cross(vertices[static_cast<size_t>(i)], vertices[static_cast<size_t>((i + 1) % count)]);
    return 0.5f * twice;
}

void ShapePiece::Outline(std::vector<Vec2>& out, int iSegments) const {
    out.clear();
    if (!bCircle) {
        out.assign(vertices.begin(), vertices.begin() + count);
        return;
    }
    for (int i = 0; i < iSegments; ++i) {
        // The first corner is not repeated: 4 segments give 0, 90, 180 and 270 degrees.
        const float a = 2 * Math::PI * static_cast<float>(i) / static_cast<float>(iSegments);
        out.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
}
