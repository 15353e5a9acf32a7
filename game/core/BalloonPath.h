#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// A path of cubic Bezier segments in the object's own space: n points make
// (n - 1) / 3 segments; segment k runs from point 3k to point 3k + 3 with the
// two points between as its handles. The balloon flies along it.
class BalloonPath : public Engine::Cloneable<BalloonPath> {
public:
    std::vector<Engine::Vector3> points;
    // The last point is tied to the first (kept by the editing operations).
    bool loop = true;
    // The way a balloon travels along this path: +1 or -1.
    int moveDirection = 1;

    // World position at t in 0..1 over the whole path.
    Engine::Vector3 GetPoint(float t) const;
    // World-space velocity along the path at t, and its direction.
    Engine::Vector3 GetVelocity(float t) const;
    Engine::Vector3 GetDirection(float t) const;

    // Editing operations (content tools; nothing calls them during play).
    int ControlPointCount() const { return static_cast<int>(points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }
    Engine::Vector3 GetControlPoint(int index) const;
    // Moving a point on the curve carries its handles along.
    void SetControlPoint(int index, Engine::Vector3 point);
    // Mirrors the handle opposite `index` through their curve point.
    void EnforceMode(int index);
    void AddCurve();
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // The four starting points of a new path.
    void Reset();

private:
    bool Valid(int index) const { return index >= 0 && index < ControlPointCount(); }
    // The first point of the segment that holds t, and the local parameter.
    int Segment(float& t) const;
};
