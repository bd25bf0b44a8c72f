/*
 * Cuts a simple outline into convex polygons small enough for one ShapePiece each. Split cleans
 * the points and turns them counter-clockwise, Triangulate clips ears, and neighbouring pieces are
 * then joined for as long as the result stays convex and within the vertex limit. Pieces are lists
 * of indices into the cleaned points, so a shared edge is found by comparing integers. On failure
 * Split sets the error text and leaves the output list untouched.
 */
#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMinArea = 1e-8f;

// Twice the signed area of the triangle o, a, b; positive when the path turns left. For (0,0),
// (1,0), (0,1) it is 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum, positive for counter-clockwise order. The unit square from (0,0) adds 0 + 1 + 1 +
// 0 = 2, which gives area 1.
float SignedArea(const std::vector<Vec2>& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return 0.5f * twice;
}

// Drops repeated points (also a closing copy of the first point).
std::vector<Vec2> Distinct(const std::vector<Vec2>& outline) {
    std::vector<Vec2> p;
    // The limit is a squared distance, so points within 1e-6 of the last kept one are dropped.
    for (Vec2 v : outline)
        if (p.empty() || (v - p.back()).SqrMagnitude() > 1e-12f)
            p.push_back(v);
    while (p.size() > 1 && (p.front() - p.back()).SqrMagnitude() <= 1e-12f)
        p.pop_back();
    return p;
}

// Expects counter-clockwise corners. Points on an edge count as inside, so a vertex that touches
// the cutting line also blocks an ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Counter-clockwise triangles of a counter-clockwise simple polygon; false if it has no ear.
bool Triangulate(const std::vector<Vec2>& p, std::vector<std::vector<int>>& tris) {
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i)
        idx[i] = static_cast<int>(i);
    // Each round cuts off one ear, a left-turning corner whose triangle holds no other remaining
    // vertex, until three corners are left.
    while (idx.size() > 3) {
        bool bClipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n && !bClipped; ++i) {
            const int ia = idx[(i + n - 1) % n], ib = idx[i], ic = idx[(i + 1) % n];
            const Vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)],
                       c = p[static_cast<size_t>(ic)];
            if (Cross(a, b, c) <= 0)
                continue;  // reflex or flat corner
            bool bEmpty = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic)
                    continue;
                if (InTriangle(p[static_cast<size_t>(j)], a, b, c)) {
                    bEmpty = false;
                    break;
                }
            }
            if (!bEmpty)
                continue;
            tris.push_back({ia, ib, ic});
            // Removing the tip leaves its two neighbours joined by the cut edge. The search then
            // restarts, as their angles have changed.
            idx.erase(idx.begin() + static_cast<long>(i));
            bClipped = true;
        }
        if (!bClipped) {
            // Only flat corners left means the rest has no area; anything else crosses itself.
            for (size_t i = 0; i < idx.size(); ++i) {
                const size_t m = idx.size();
                if (std::fabs(Cross(p[static_cast<size_t>(idx[(i + m - 1) % m])],
                                    p[static_cast<size_t>(idx[i])],
                                    p[static_cast<size_t>(idx[(i + 1) % m])])) > kMinArea)
                    return false;
            }
            return true;
        }
    }
    // A last triangle without area is left out, and the outline still counts as split.
    if (Cross(p[static_cast<size_t>(idx[0])], p[static_cast<size_t>(idx[1])],
              p[static_cast<size_t>(idx[2])]) > kMinArea)
        tris.push_back(idx);
    return true;
}

// Tolerates flat corners and very slight right turns, so rounding does not prevent a merge.
bool IsConvex(const std::vector<Vec2>& p, const std::vector<int>& poly) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[static_cast<size_t>(poly[i])], p[static_cast<size_t>(poly[(i + 1) % n])],
                  p[static_cast<size_t>(poly[(i + 2) % n])]) < -kMinArea)
            return false;
    return true;
}

// The union of two counter-clockwise pieces that share the edge a-b, or empty.
std::vector<int> MergeAcross(const std::vector<int>& pa, const std::vector<int>& pb) {
    const size_t na = pa.size(), nb = pb.size();
    for (size_t i = 0; i < na; ++i) {
        const int a = pa[i], b = pa[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            // Both pieces run counter-clockwise, so a shared edge appears in opposite directions:
            // a to b in one, b to a in the other.
            if (pb[j] != b || pb[(j + 1) % nb] != a)
                continue;
            // For example {0,1,2} and {0,2,3} share the edge 2-0 and give {0,1,2,3}.
            std::vector<int> merged;
            for (size_t k = 0; k < na; ++k)
                merged.push_back(pa[(i + 1 + k) % na]);  // b ... a
            for (size_t k = 2; k < nb; ++k)
                merged.push_back(pb[(j + k) % nb]);  // after a, up to before b
            return merged;
        }
    }
    return {};
}
}  // namespace

bool ConvexDecomposition::Split(const std::vector<Vec2>& outline, std::vector<ShapePiece>& out,
                                std::string& sError) {
    std::vector<Vec2> p = Distinct(outline);
    if (p.size() < 3) {
        sError = "fewer than three distinct points";
        return false;
    }
    const float area = SignedArea(p);
    if (std::fabs(area) <= kMinArea) {
        sError = "the outline has no area";
        return false;
    }
    // The ear and convexity tests take a left turn as convex, so a clockwise outline must be
    // reversed first.
    if (area < 0)
        std::reverse(p.begin(), p.end());
    std::vector<std::vector<int>> pieces;
    if (!Triangulate(p, pieces)) {
        sError = "the outline crosses itself";
        return false;
    }
    // Greedy joining that starts over after each merge; it ends because every merge leaves one
    // piece fewer. The L shape (0,0), (2,0), (2,1), (1,1), (1,2), (0,2) goes from four triangles
    // to two four-sided pieces.
    for (bool bMerged = true; bMerged;) {
        bMerged = false;
        for (size_t i = 0; i < pieces.size() && !bMerged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !bMerged; ++j) {
                std::vector<int> m = MergeAcross(pieces[i], pieces[j]);
                // The size limit also protects the fixed array v below, which holds kMaxVertices
                // points.
                if (m.empty() || m.size() > static_cast<size_t>(ShapePiece::kMaxVertices) ||
                    !IsConvex(p, m))
                    continue;
                pieces[i] = std::move(m);
                // j is greater than i, so the erase does not move the merged piece.
                pieces.erase(pieces.begin() + static_cast<long>(j));
                bMerged = true;
            }
    }
    for (const std::vector<int>& piece : pieces) {
        Vec2 v[ShapePiece::kMaxVertices];
        for (size_t k = 0; k < piece.size(); ++k)
            v[k] = p[static_cast<size_t>(piece[k])];
        out.push_back(ShapePiece::Polygon(v, static_cast<int>(piece.size())));
    }
    return true;
}
