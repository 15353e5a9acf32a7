/*
 * Builds, blends and takes apart rotations, with angles in degrees at the interface and radians
 * inside. AngleAxis and FromBasis do the construction for Euler, LookRotation and the half-turn
 * case of FromToRotation, while RotateTowards measures with Angle and steps with Slerp, which
 * leaves nearly equal inputs to Lerp. Zero-length axes and directions give the identity instead of
 * a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace Engine {

// A quaternion stores half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.f) return identity();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// The rightmost factor acts first. EulerAngles inverts exactly this product, so the two must
// change together.
Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
           AngleAxis(z, Vector3::forward());
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

namespace {
// Rotation matrix columns of an orthonormal basis to quaternion.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
    float m00 = right.x, m01 = up.x, m02 = fwd.x;
    float m10 = right.y, m11 = up.y, m12 = fwd.y;
    float m20 = right.z, m21 = up.z, m22 = fwd.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // s is four times one component, and the branches pick one that is not near zero. A half turn
    // about y has trace -1 and m11 = 1, so s = 4 and q = (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-10f) {
        // Looking straight along `up`: any right vector will do.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.Normalized();
    // The given up need not be perpendicular to f; this one is, and of unit length, as FromBasis
    // needs.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.f - 1e-6f) return identity();
    // Opposite vectors have a cross product near zero, so any perpendicular axis serves; the
    // second try covers a lying along x.
    if (d <= -1.f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // From +z to +x, c is (0, 1, 0) and d is 0; normalizing (0, 1, 0, 1) gives 90 degrees about y.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // Differences below about 0.16 degrees read as zero, which makes RotateTowards finish on its
    // target.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = bIn;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    Quaternion b = Dot(a, bIn) < 0 ? Quaternion{-bIn.x, -bIn.y, -bIn.z, -bIn.w} : bIn;
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // 90 degrees apart with maxDegrees 30 gives t = 1/3.
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    Quaternion q = Normalized();
    float sinX = 2.f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value past 1, where asin gives NaN.
    sinX = Mathf::Clamp(sinX, -1.f, 1.f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold z into y.
        ex = std::copysign(90.f, sinX);
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    auto wrap = [](float a) {
        float r = std::fmod(a, 360.f);
        if (r < 0) r += 360.f;
        // A tiny negative r plus 360 can round to 360 itself, which is outside the range.
        if (r >= 360.f) r -= 360.f;
        return r;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace Engine
