/*
 * Takes world points through a camera pose to screen pixels, cutting away whatever lies behind the
 * near plane or far outside the screen. Project, ProjectPolygon and ProjectSegment share one
 * order: ToView, then a test or cut against near_, then ToScreen, since the perspective divide
 * needs a positive depth. Polygons go on to ClipToScreen, while segments are cut in place against
 * the same grown rectangle. The constructor sets the fields once and the methods only read them.
 */
#include "engine/window/ViewProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace Engine {

// The clamps keep every later divisor above zero. Members initialise in the header's order, so
// rotation_ must stay declared before inverse_ and near_ before far_.
ViewProjection::ViewProjection(Vector3 position, Quaternion rotation, float fieldOfView,
                               float nearPlane, float farPlane, float width, float height)
    : position_(position),
      rotation_(rotation.Normalized()),
      inverse_(Quaternion::Inverse(rotation_)),
      near_(std::max(nearPlane, 1e-3f)),
      far_(std::max(farPlane, near_ + 1e-3f)),
      width_(std::max(width, 1.f)),
      height_(std::max(height, 1.f)) {
    // Near 180 degrees the tangent runs off to infinity, and at 0 it would be a zero divisor in
    // ToScreen. A field of 90 gives a tanHalf_ of 1.
    float fov = Mathf::Clamp(fieldOfView, 1.f, 179.f);
    tanHalf_ = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    aspect_ = width_ / height_;
    // A 1920 by 1080 screen gets a margin of 1920, so x is kept from -1920 to 3840 and y from
    // -1920 to 3000.
    margin_ = std::max(width_, height_);
}

ViewProjection ViewProjection::Of(const Camera& camera, float width, float height) {
    const Transform& t = camera.transform();
    return ViewProjection(t.position(), t.rotation(), camera.fieldOfView, camera.nearClipPlane,
                          camera.farClipPlane, width, height);
}

Vector3 ViewProjection::ToView(Vector3 world) const {
    return inverse_ * (world - position_);
}

// With a 90 degree field on a 200 by 100 screen, view point (2, 0, 2) gives nx = 2 / (2 * 1 * 2) =
// 0.5 and lands at pixel (150, 50).
Vector2 ViewProjection::ToScreen(Vector3 v) const {
    float z = std::max(v.z, 1e-6f);
    float nx = v.x / (z * tanHalf_ * aspect_);
    float ny = v.y / (z * tanHalf_);
    return {(nx * 0.5f + 0.5f) * width_, (ny * 0.5f + 0.5f) * height_};
}

std::optional<Vector2> ViewProjection::Project(Vector3 world) const {
    Vector3 v = ToView(world);
    if (v.z < near_) return std::nullopt;
    return ToScreen(v);
}

// At depth 5 with tanHalf_ 1 and a height of 100, one unit covers 50 / 5 = 10 pixels.
float ViewProjection::PixelsPerUnit(float depth) const {
    return height_ * 0.5f / (std::max(depth, near_) * tanHalf_);
}

std::vector<Vector2> ViewProjection::ProjectPolygon(const std::vector<Vector3>& world) const {
    // Sutherland-Hodgman against z = near in view space.
    std::vector<Vector3> in;
    in.reserve(world.size());
    for (const auto& p : world) in.push_back(ToView(p));
    std::vector<Vector3> clipped;
    clipped.reserve(in.size() + 2);
    for (size_t i = 0; i < in.size(); ++i) {
        const Vector3& a = in[i];
        const Vector3& b = in[(i + 1) % in.size()];
        bool aIn = a.z >= near_, bIn = b.z >= near_;
        if (aIn) clipped.push_back(a);
        if (aIn != bIn) {
            // The ends lie on different sides of the plane, so the divisor is not zero. With near
            // at 1, a.z = 0 and b.z = 4, t is 0.25.
            float t = (near_ - a.z) / (b.z - a.z);
            clipped.push_back(Vector3::LerpUnclamped(a, b, t));
        }
    }
    if (clipped.size() < 3) return {};
    std::vector<Vector2> screen;
    screen.reserve(clipped.size());
    for (const auto& v : clipped) screen.push_back(ToScreen(v));
    return ClipToScreen(std::move(screen));
}

bool ViewProjection::ProjectSegment(Vector3 a, Vector3 b, Vector2& outA, Vector2& outB) const {
    Vector3 va = ToView(a), vb = ToView(b);
    if (va.z < near_ && vb.z < near_) return false;
    // At most one of these two cuts runs, because a segment wholly behind has already been
    // rejected.
    if (va.z < near_) va = Vector3::LerpUnclamped(va, vb, (near_ - va.z) / (vb.z - va.z));
    if (vb.z < near_) vb = Vector3::LerpUnclamped(vb, va, (near_ - vb.z) / (va.z - vb.z));
    Vector2 sa = ToScreen(va), sb = ToScreen(vb);
    // Liang-Barsky against the grown screen rectangle.
    float lo[2] = {-margin_, -margin_}, hi[2] = {width_ + margin_, height_ + margin_};
    float p0[2] = {sa.x, sa.y}, d[2] = {sb.x - sa.x, sb.y - sa.y};
    // The visible stretch, as fractions of the segment; each axis can only narrow it. Running from
    // -200 to 200 against bounds -100 and 300 gives ta = 0.25 and tb = 1.25, so 0.25 to 1 remains.
    float t0 = 0, t1 = 1;
    for (int k = 0; k < 2; ++k) {
        // A segment that doesn't move along this axis would divide by almost zero; it is either
        // within the bounds for its whole length or gone.
        if (std::fabs(d[k]) < 1e-9f) {
            if (p0[k] < lo[k] || p0[k] > hi[k]) return false;
            continue;
        }
        float ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    outA = {sa.x + d[0] * t0, sa.y + d[1] * t0};
    outB = {sa.x + d[0] * t1, sa.y + d[1] * t1};
    return true;
}

std::vector<Vector2> ViewProjection::ClipToScreen(std::vector<Vector2> poly) const {
    const float lo[2] = {-margin_, -margin_}, hi[2] = {width_ + margin_, height_ + margin_};
    // Left, right, bottom, top; each pass cuts what the one before it left, and the loop ends
    // early once no area remains.
    for (int edge = 0; edge < 4 && poly.size() >= 3; ++edge) {
        int axis = edge / 2;
        bool keepAbove = edge % 2 == 0;  // the lower bound keeps what is above it
        float bound = keepAbove ? lo[axis] : hi[axis];
        auto inside = [&](Vector2 p) {
            float c = axis == 0 ? p.x : p.y;
            return keepAbove ? c >= bound : c <= bound;
        };
        std::vector<Vector2> out;
        out.reserve(poly.size() + 2);
        for (size_t i = 0; i < poly.size(); ++i) {
            Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
            bool aIn = inside(a), bIn = inside(b);
            if (aIn) out.push_back(a);
            if (aIn != bIn) {
                float ca = axis == 0 ? a.x : a.y, cb = axis == 0 ? b.x : b.y;
                float t = (bound - ca) / (cb - ca);
                out.push_back(a + (b - a) * t);
            }
        }
        poly = std::move(out);
    }
    if (poly.size() < 3) return {};
    return poly;
}

}  // namespace Engine
