/*
 * Implements the quaternion conversions and products, and the hex colour parser. Euler and
 * EulerAngles share one axis order, so a change to either must be matched in the other.
 */
#include "platform/core/MathTypes.h"

#include <cstdlib>
#include <cstring>

Quaternion Quaternion::AngleAxis(float fDegrees, Vec3 axis) {
    float m = axis.Magnitude();
    // An axis too short to give a direction yields the identity instead of a division by nearly
    // zero.
    if (m < 1e-6f)
        return {};
    float h = fDegrees * Math::Deg2Rad * 0.5f;
    float s = std::sin(h) / m;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float fX, float fY, float fZ) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(fY, {0, 1, 0}) * AngleAxis(fX, {1, 0, 0}) * AngleAxis(fZ, {0, 0, 1});
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quaternion::operator*(Vec3 v) const {
    // Rotates without building a matrix; valid only for a unit quaternion. For 90 degrees about z
    // and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0), the last cross adds (-1, 0, 0),
    // and the result is (0, 1, 0).
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.f;
    return v + t * w + Vec3::Cross(q, t);
}

Vec3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sinX = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = Math::Clamp(sinX, -1.f, 1.f);
    float ex, ey, ez;
    // With x near 90 or 270 degrees, y and z turn about the same line and only their combination
    // can be recovered, so z is set to 0 and y takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    }
    return {Math::Repeat360(ex * Math::Rad2Deg), Math::Repeat360(ey * Math::Rad2Deg),
            Math::Repeat360(ez * Math::Rad2Deg)};
}

Color Color::Hex(const char* sHex) {
    if (!sHex || sHex[0] != '#')
        return white();
    size_t n = std::strlen(sHex + 1);
    if (n != 6 && n != 8)
        return white();
    // Pair i starts after the '#': in "#ff8000", byte(1) reads "80", which is 128 / 255, about
    // 0.502.
    auto byte = [&](int i) {
        char buf[3] = {sHex[1 + i * 2], sHex[2 + i * 2], 0};
        return static_cast<float>(std::strtol(buf, nullptr, 16)) / 255.f;
    };
    return {byte(0), byte(1), byte(2), n == 8 ? byte(3) : 1.f};
}
