/*
 * Turns a stored corner list into convex pieces: BuildLocalPieces shifts a copy by the collider's
 * offset and passes it to ConvexDecomposition::Split, whose error text goes into a warning naming
 * the game object.
 */
#include "platform/physics/PolygonCollider2D.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/ConvexDecomposition.h"

// A unit square around the origin, counter-clockwise.
PolygonCollider2D::PolygonCollider2D()
    : m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    m_points = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildLocalPieces(std::vector<ShapePiece2D>& out) const {
    std::vector<Vec2> outline;
    outline.reserve(m_points.size());
    for (Vec2 p : m_points)
        outline.push_back(p + offset());
    std::string sError;
    if (!ConvexDecomposition::Split(outline, out, sError))
        Debug::LogWarning("PolygonCollider2D on '" + gameObject().name +
                          "' has no shape: " + sError);
}
