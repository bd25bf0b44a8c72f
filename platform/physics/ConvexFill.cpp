#include "platform/physics/detail/ConvexFill.h"

namespace {
// Set's centroid, step for step, so that the result is the same to the bit.
b2Vec2 Centroid(const b2Vec2* vs, int count) {
    b2Vec2 c(0.0f, 0.0f);
    float area = 0.0f;
    const b2Vec2 s = vs[0];
    const float inv3 = 1.0f / 3.0f;
    for (int i = 0; i < count; ++i) {
        const b2Vec2 p1 = vs[0] - s;
        const b2Vec2 p2 = vs[i] - s;
        const b2Vec2 p3 = i + 1 < count ? vs[i + 1] - s : vs[0] - s;
        const float triangleArea = 0.5f * b2Cross(p2 - p1, p3 - p1);
        area += triangleArea;
        c += triangleArea * inv3 * (p1 + p2 + p3);
    }
    return (1.0f / area) * c + s;
}
}  // namespace

bool FillConvexPolygon(const b2Vec2* v, int n, b2PolygonShape& shape) {
    if (n < 3 || n > b2_maxPolygonVertices)
        return false;
    // Set wraps the hull edge by edge, keeping the corner no other lies right of. With every
    // other corner strictly left of each edge it keeps the next corner each time (a negated
    // cross product is exactly the negated value), so its hull is the corners in their order.
    // An edge's own two corners give exactly 0, so the others are counted without a branch.
    for (int k = 0; k < n; ++k) {
        const b2Vec2 from = v[k], edge = v[k + 1 < n ? k + 1 : 0] - from;
        int left = 0;
        for (int j = 0; j < n; ++j)
            left += b2Cross(edge, v[j] - from) > 0.0f;
        if (left != n - 2)
            return false;
    }
    // Set's hull starts at the rightmost corner, the lowest of equals.
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (v[i].x > v[first].x || (v[i].x == v[first].x && v[i].y < v[first].y))
            first = i;
    shape.m_count = n;
    for (int i = 0; i < n; ++i)
        shape.m_vertices[i] = v[(first + i) % n];
    for (int i = 0; i < n; ++i) {
        const b2Vec2 edge = shape.m_vertices[i + 1 < n ? i + 1 : 0] - shape.m_vertices[i];
        shape.m_normals[i] = b2Cross(edge, 1.0f);
        shape.m_normals[i].Normalize();
    }
    shape.m_centroid = Centroid(shape.m_vertices, n);
    return true;
}
