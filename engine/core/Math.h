/*
 * Small value types for positions, rotations and colours, with the scalar helpers they build on.
 * They hold no shared state: operators return new values, and only the compound assignments change
 * their object. Angles are passed in degrees and turned into radians just around the trigonometry.
 * Interpolation holds t within 0 to 1 unless the name says Unclamped, and normalizing a vector too
 * short to have a usable direction gives zero, which the rotation builders test for.
 */
#pragma once
#include <cmath>

// Vectors, rotations and colours. The world is y-up with z forward and x to the
// right; a positive rotation about y turns +z towards +x.
namespace Engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
// The smallest normal float, not the rounding gap near 1, so it only serves as a guard around
// zero.
inline constexpr float Epsilon = 1.17549435e-38f;

// Both comparisons are false for a NaN, which therefore comes back unchanged.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Goes past the ends: (2, 6, 1.5) gives 8, where Lerp stops at 6.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// The ends may be in either order: 15 between 10 and 20, or between 20 and 10, gives 0.5. Equal
// ends give 0 instead of dividing by zero.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.f;
}
inline float Sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}
// The tolerance grows with the larger value, about 0.001 at 1000. The second term keeps it above
// zero when both values are 0, since the comparison is strict.
inline bool Approximately(float a, float b) {
    float m = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * m, Epsilon * 8.f);
}
// Never overshoots: from 9 towards 10 by 3 gives 10. A negative maxDelta moves away from the
// target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// Wraps an angle in degrees into [-180, 180).
inline float DeltaAngle(float current, float target) {
    // fmod keeps the sign, so the result is first brought into [0, 360) and then centred. From 350
    // to 10 is -340, then 20; a half turn comes out as -180.
    float d = std::fmod(target - current, 360.f);
    if (d < 0) d += 360.f;
    if (d >= 180.f) d -= 360.f;
    return d;
}
// floor rounds down, so negative input wraps upwards: Repeat(-1, 5) gives 4. The clamp absorbs
// rounding at the ends; a length of 0 gives NaN.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.f, length);
}
// Rounds half to even, like the platform's default rounding.
inline float RoundHalfEven(float v) {
    // Follows the current floating-point rounding mode, by default to nearest even: 2.5 gives 2
    // and 3.5 gives 4.
    return std::nearbyint(v);
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison of the components, with no tolerance for rounding.
    bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; every other index reads z, with no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        // At or below a length of 1e-5 the result is exactly zero. AngleAxis and LookRotation rely
        // on that when they compare SqrMagnitude with 0.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: up cross forward is right, and forward cross up is
    // left.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // The test for m == 0 matters when maxDelta is negative, as d / m would then be 0 / 0.
        if (m <= maxDelta || m == 0.f) return target;
        return current + d / m * maxDelta;
    }
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) onto (2,
    // 0, 0) has dot 6 and sq 4, so 1.5 * 2 gives (3, 0, 0).
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = Dot(onNormal, onNormal);
        return sq < Mathf::Epsilon ? Vector3{} : onNormal * (Dot(v, onNormal) / sq);
    }
    // A zero normal projects to zero, so v comes back unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        return v - Project(v, planeNormal);
    }
    // Unsigned angle in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to) {
        float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
        if (d < 1e-15f) return 0.f;
        // The clamp keeps rounding from taking the cosine outside -1 to 1, where acos gives NaN.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.f, 1.f)) * Mathf::Rad2Deg;
    }
    // Angle in degrees with the sign of the turn about `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        // From forward to right about up is +90, and the reverse is -90. Exactly opposite vectors
        // have a zero cross product and give +180.
        return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Holds the axis times the sine of half the angle in x, y, z and the cosine in w. Rotating a
// vector and Inverse both assume unit length; the default value is the identity.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }

    // The product applies b first and then this rotation, so swapping the factors generally
    // changes the result.
    Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Gives the same as q * v * inverse(q) with two cross products. For 90 degrees about y and v =
    // +z, t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last term cancels v, leaving +x.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components, so q and -q differ here although they turn alike; Angle treats them as
    // equal.
    bool operator==(const Quaternion&) const = default;

    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation about z, then x, then y (degrees), the engine's one Euler order.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    Quaternion Normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vector3 EulerAngles() const;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    // Alpha is scaled too: white times 0.5 is half transparent, not an opaque grey. Components are
    // not clamped to 1.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return x + (y - x) * t;
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

}  // namespace Engine
