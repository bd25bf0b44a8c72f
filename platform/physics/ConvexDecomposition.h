#pragma once
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/physics/ShapePiece.h"

// Splits a simple polygon outline (either winding) into convex pieces of at most
// ShapePiece::kMaxVertices corners: ear clipping, then merging neighbours while the
// union stays convex.
class ConvexDecomposition {
public:
    // Appends the pieces to out; false with sError set when the outline has fewer than three
    // distinct points, no area, or crosses itself.
    static bool Split(const std::vector<Vec2>& outline, std::vector<ShapePiece>& out,
                      std::string& sError);
};
