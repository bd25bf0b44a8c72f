/*
 * Stores a box as its centre and full size and works out the corners when asked, so growing goes
 * through the corners and back.
 */
#pragma once
#include "platform/core/MathTypes.h"

// An axis-aligned box in world units (z ignored by the 2D services).
struct Bounds {
    Vec3 center{};
    Vec3 size{};
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    Vec3 extents() const { return size * 0.5f; }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    // A box from 0 to 2 on x, given x = 5, becomes center 2.5 and size 5. A default box is the
    // single point at the origin, so growing one keeps the origin inside.
    void Encapsulate(Vec3 p) {
        Vec3 lo = min(), hi = max();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        *this = FromMinMax(lo, hi);
    }
};
