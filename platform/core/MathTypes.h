/*
 * Supplies the value types and scalar helpers for positions, rotations and colours. They are plain
 * copyable values with no shared state. Angles go in and come out in degrees, and the constants in
 * Math convert to radians for the trigonometric calls. Interpolation on the vector and colour
 * types does not clamp t, whereas Math::Lerp does.
 */
#pragma once
#include <algorithm>
#include <cmath>

// Small vector, rotation and colour types in world units (metres) and degrees.

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float fx, float fy) : x(fx), y(fy) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison of the floats; results of arithmetic that should match may still differ in
    // the last bits.
    bool operator==(const Vec2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float SqrMagnitude() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float m = Magnitude();
        // A vector of almost no length has no usable direction and gives zero, so callers must not
        // count on a length of 1.
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // t is not clamped: 1.5 goes half the distance again beyond b.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
inline Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float fx, float fy, float fz = 0) : x(fx), y(fy), z(fz) {}
    // Implicit, so a Vec2 can be passed where a Vec3 is expected, with z = 0. The way back is
    // explicit because it drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    explicit operator Vec2() const { return {x, y}; }
    Vec2 xy() const { return {x, y}; }
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    bool operator==(const Vec3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Order matters, as swapping the arguments flips the sign: (1, 0, 0) with (0, 1, 0) gives (0,
    // 0, 1).
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};
inline Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Rotation as a unit quaternion; Euler angles compose as z, then x, then y (extrinsic).
struct Quaternion {
    // The default is the identity rotation, not all zeros.
    float x = 0, y = 0, z = 0, w = 1;
    static Quaternion identity() { return {}; }
    static Quaternion Euler(float fX, float fY, float fZ);
    static Quaternion Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float fDegrees, Vec3 axis);
    // a * b applies b first, then a, which is why Euler writes its z factor last.
    Quaternion operator*(const Quaternion& o) const;
    Vec3 operator*(Vec3 v) const;  // rotates v
    // Negating the vector part gives the inverse only while the quaternion has unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Vec3 EulerAngles() const;  // each in [0, 360)
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float fr, float fg, float fb, float fa = 1) : r(fr), g(fg), b(fb), a(fa) {}
    bool operator==(const Color&) const = default;
    // Multiplies alpha too, so white leaves a colour unchanged and a half-transparent factor
    // halves its alpha.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
    // "#rrggbb" or "#rrggbbaa"; anything else is white.
    static Color Hex(const char* sHex);
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace Math {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
inline float Clamp(float v, float lo, float hi) {
    // The upper bound is applied last, so hi wins if the bounds are ever crossed.
    return std::min(std::max(v, lo), hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    // Lerp(0, 10, 1.5) stops at 10, where LerpUnclamped gives 15.
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Abs(float v) {
    return std::fabs(v);
}
inline float Sign(float v) {
    // Zero counts as positive; the result is never 0.
    return v >= 0 ? 1.f : -1.f;
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Landing on the target when it is within reach prevents overshoot: from 9.5 towards 10 by 1
    // gives 10, while from 0 by 3 gives 3. maxDelta must not be negative, or the value moves away.
    if (std::fabs(target - cur) <= maxDelta)
        return target;
    return cur + Sign(target - cur) * maxDelta;
}
inline int FloorToInt(float v) {
    // floor comes before the cast because the cast alone truncates towards zero: -0.5 must give
    // -1, not 0.
    return static_cast<int>(std::floor(v));
}
inline int RoundToInt(float v) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(v));
}
inline bool Approximately(float a, float b) {
    // The tolerance is absolute. From 128 upwards neighbouring floats lie further apart than this,
    // so only equal values pass.
    return std::fabs(a - b) < 1e-5f;
}
// Angle wrapped to [0, 360).
inline float Repeat360(float deg) {
    // fmod keeps the sign of its input, hence the correction: -90 stays -90 and becomes 270, while
    // 450 gives 90 directly.
    float r = std::fmod(deg, 360.f);
    return r < 0 ? r + 360.f : r;
}
}  // namespace Math
