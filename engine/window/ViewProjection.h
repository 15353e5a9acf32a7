#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Camera;

// The perspective of a camera pose on a screen: world points to view space
// (x right, y up, z forward), view space to screen pixels (origin bottom-left),
// with clipping at the near plane and at a margin around the screen so that
// nothing reaches the drawer as a huge or inverted shape.
class ViewProjection {
public:
    ViewProjection(Vector3 position, Quaternion rotation, float fieldOfView, float nearPlane,
                   float farPlane, float width, float height);
    static ViewProjection Of(const Camera& camera, float width, float height);

    Vector3 ToView(Vector3 world) const;
    // A view-space point in front of the near plane to the screen.
    Vector2 ToScreen(Vector3 view) const;
    // A world point's screen position; none behind the near plane.
    std::optional<Vector2> Project(Vector3 world) const;
    // Pixels per world unit at a view depth.
    float PixelsPerUnit(float depth) const;

    // A convex world polygon, clipped to the near plane and the screen margin.
    std::vector<Vector2> ProjectPolygon(const std::vector<Vector3>& world) const;
    // A world segment clipped to the near plane; none when all of it is behind.
    bool ProjectSegment(Vector3 a, Vector3 b, Vector2& outA, Vector2& outB) const;
    // A screen polygon clipped to the screen rectangle grown by the margin.
    std::vector<Vector2> ClipToScreen(std::vector<Vector2> polygon) const;

    Vector3 position() const { return position_; }
    Quaternion rotation() const { return rotation_; }
    Vector3 forward() const { return rotation_ * Vector3::forward(); }
    float nearPlane() const { return near_; }
    float farPlane() const { return far_; }
    float width() const { return width_; }
    float height() const { return height_; }
    // Tangent of half the vertical field of view.
    float tanHalf() const { return tanHalf_; }

private:
    Vector3 position_;
    Quaternion rotation_;
    Quaternion inverse_;
    float near_, far_;
    float width_, height_;
    float tanHalf_, aspect_;
    float margin_;
};

}  // namespace Engine
