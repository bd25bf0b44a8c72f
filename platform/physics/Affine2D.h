#pragma once
#include <algorithm>
#include <cmath>

#include "platform/core/MathTypes.h"
#include "platform/core/Transform.h"

// A 2D affine map: (a, b) and (c, d) are the images of the x and y axes, t the translation.
// Physics works on the xy block of an object's world matrix.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 t{};

    static Affine2D FromWorld(const Affine3& m) {
        return {m.cx.x, m.cx.y, m.cy.x, m.cy.y, {m.t.x, m.t.y}};
    }
    // A turn by fRadians counter-clockwise, then a move to p.
    static Affine2D Pose(Vec2 p, float fRadians) {
        const float cs = std::cos(fRadians), sn = std::sin(fRadians);
        return {cs, sn, -sn, cs, p};
    }

    Vec2 Point(Vec2 p) const { return {a * p.x + c * p.y + t.x, b * p.x + d * p.y + t.y}; }
    Vec2 Vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                Point(o.t)};
    }
    float Det() const { return a * d - b * c; }
    Affine2D Inverse() const {
        const float det = Det();
        if (std::fabs(det) < 1e-12f)
            return {0, 0, 0, 0, {}};
        const float inv = 1.f / det;
        Affine2D m{d * inv, -b * inv, -c * inv, a * inv, {}};
        m.t = -m.Vector(t);
        return m;
    }
    Affine2D Linear() const { return {a, b, c, d, {}}; }
    // The turn of the frame in radians: the direction of the mapped x axis, or of its
    // opposite when the map mirrors, so that an object mirrored left to right keeps its angle.
    float Angle() const { return Det() < 0 ? Atan2(-b, -a) : Atan2(b, a); }
    // The larger axis stretch: how a circle's radius scales.
    float MaxScale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
    bool NearlyEqual(const Affine2D& o, float fTolerance) const {
        return std::fabs(a - o.a) <= fTolerance && std::fabs(b - o.b) <= fTolerance &&
               std::fabs(c - o.c) <= fTolerance && std::fabs(d - o.d) <= fTolerance &&
               std::fabs(t.x - o.t.x) <= fTolerance && std::fabs(t.y - o.t.y) <= fTolerance;
    }
    bool operator==(const Affine2D&) const = default;

    // The xy block of a transform's world matrix. Chains whose x and y angles are all 0 or
    // 180 degrees (the 2D case: plain, mirrored) take a path without quaternions.
    static Affine2D WorldOf(const Transform& t);
    // Whether an angle is a multiple of 180 degrees, and whether it is an odd one.
    static bool IsStraight(float fDegrees);
    static bool IsHalfTurn(float fDegrees);

private:
    // std::atan2, skipping the call for an unturned frame (most of them): the same value,
    // the sign of a zero included.
    static float Atan2(float y, float x) { return y == 0 && x > 0 ? y : std::atan2(y, x); }
};
