#include "platform/physics/Affine2D.h"

namespace {
constexpr float kStraightTolerance = 1e-4f;  // degrees

// The local matrix of a flat transform; false when its x or y angle tilts it out of the
// plane.
bool FlatLocal(const Transform& t, Affine2D& out) {
    const Vec3 e = t.localEulerAngles();
    if (!Affine2D::IsStraight(e.x) || !Affine2D::IsStraight(e.y))
        return false;
    float cs = 1, sn = 0;
    if (e.z != 0) {
        cs = std::cos(e.z * Math::Deg2Rad);
        sn = std::sin(e.z * Math::Deg2Rad);
    }
    const Vec3 sc = t.localScale();
    const Vec3 p = t.localPosition();
    out = {cs * sc.x, sn * sc.x, -sn * sc.y, cs * sc.y, {p.x, p.y}};
    // Turned about z first, then a half turn about x flips y, one about y flips x.
    if (Affine2D::IsHalfTurn(e.x)) {
        out.b = -out.b;
        out.d = -out.d;
    }
    if (Affine2D::IsHalfTurn(e.y)) {
        out.a = -out.a;
        out.c = -out.c;
    }
    return true;
}
}  // namespace

Affine2D Affine2D::WorldOf(const Transform& t) {
    Affine2D world;
    for (const Transform* link = &t; link; link = link->parent()) {
        Affine2D local;
        if (!FlatLocal(*link, local))
            return FromWorld(t.WorldMatrix());  // a tilted link mixes z into the plane
        world = local * world;
    }
    return world;
}

// Most objects are not turned at all, and most mirrored ones by exactly a half turn: those
// need no remainder worked out.
bool Affine2D::IsStraight(float fDegrees) {
    if (fDegrees == 0 || std::fabs(fDegrees) == 180)
        return true;
    const float r = Math::Repeat360(fDegrees);
    return r < kStraightTolerance || std::fabs(r - 180) < kStraightTolerance ||
           r > 360 - kStraightTolerance;
}

bool Affine2D::IsHalfTurn(float fDegrees) {
    if (fDegrees == 0)
        return false;
    if (std::fabs(fDegrees) == 180)
        return true;
    return std::fabs(Math::Repeat360(fDegrees) - 180) < kStraightTolerance;
}
