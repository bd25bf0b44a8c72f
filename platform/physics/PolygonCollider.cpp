/*
 * Stores a polygon's corners without the collider's offset; BuildLocalPieces adds the offset and
 * has ConvexDecomposition::Split cut the outline into convex pieces, logging the reason when it
 * can't.
 */
#include "platform/physics/PolygonCollider.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/ConvexDecomposition.h"

PolygonCollider::PolygonCollider()
    : m_points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
    // Stored before ShapeChanged, so a rebuild it starts sees the new corners.
    m_points = std::move(points);
    ShapeChanged();
}

void PolygonCollider::BuildLocalPieces(std::vector<ShapePiece>& out) const {
    std::vector<Vec2> outline;
    outline.reserve(m_points.size());
    for (Vec2 p : m_points)
        outline.push_back(p + offset());
    std::string sError;
    if (!ConvexDecomposition::Split(outline, out, sError))
        Log::Warning("PolygonCollider on '" + node().name + "' has no shape: " + sError);
}
