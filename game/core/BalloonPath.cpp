/*
 * Evaluates and edits a chain of cubic Bezier segments stored as one point list. The reading
 * methods check that a whole segment exists, let Segment map the path parameter to a segment, and
 * carry the Bezier result into world space. Editing stays in local space, where SetControlPoint
 * moves neighbouring handles and then has EnforceMode line them up.
 */
#include "game/core/BalloonPath.h"

#include "engine/scene/Transform.h"
#include "game/core/Bezier.h"

using Engine::Vector3;

int BalloonPath::Segment(float& t) const {
    // The end needs its own case, because the general formula would pick a segment past the last
    // one.
    if (t >= 1.f) {
        t = 1.f;
        return ControlPointCount() - 4;
    }
    // With 7 points there are 2 curves: t = 0.75 becomes 1.5, so the segment starts at point 3
    // with a local t of 0.5.
    t = Engine::Mathf::Clamp01(t) * static_cast<float>(CurveCount());
    int i = static_cast<int>(t);
    t -= static_cast<float>(i);
    return i * 3;
}

Vector3 BalloonPath::GetPoint(float t) const {
    // A path without a whole segment has nowhere to go but its own origin.
    if (ControlPointCount() < 4 || !std::isfinite(t)) return transform().position();
    int i = Segment(t);
    return transform().TransformPoint(
        Bezier::GetPoint(points[i], points[i + 1], points[i + 2], points[i + 3], t));
}

Vector3 BalloonPath::GetVelocity(float t) const {
    if (ControlPointCount() < 4 || !std::isfinite(t)) return Vector3::zero();
    int i = Segment(t);
    // Subtracting the position removes the translation that TransformPoint adds, leaving a rotated
    // and scaled vector.
    return transform().TransformPoint(Bezier::GetFirstDerivative(points[i], points[i + 1],
                                                                 points[i + 2], points[i + 3], t)) -
           transform().position();
}

Vector3 BalloonPath::GetDirection(float t) const {
    return GetVelocity(t).Normalized();
}

Vector3 BalloonPath::GetControlPoint(int index) const {
    return Valid(index) ? points[index] : Vector3::zero();
}

void BalloonPath::SetControlPoint(int index, Vector3 point) {
    if (!Valid(index)) return;
    const int n = ControlPointCount();
    if (index % 3 == 0) {
        Vector3 delta = point - points[index];
        auto move = [&](int i) {
            if (Valid(i)) points[i] += delta;
        };
        if (loop) {
            if (index == 0) {
                move(1);
                move(n - 2);
                points[n - 1] = point;
            } else if (index == n - 1) {
                points[0] = point;
                move(1);
                move(n - 2);
            } else {
                move(index - 1);
                move(index + 1);
            }
        } else {
            if (index > 0) move(index - 1);
            if (index + 1 < n) move(index + 1);
        }
    }
    points[index] = point;
    EnforceMode(index);
}

void BalloonPath::EnforceMode(int index) {
    const int n = ControlPointCount();
    if (!Valid(index) || n < 2) return;
    // Finds the curve point nearest to the index: 2, 3 and 4 all give 3. For index 2 the handle at
    // 2 stays and the one at 4 is mirrored.
    const int m = ((index + 1) / 3) * 3;
    int fixed, enforced;
    if (index <= m) {
        fixed = m - 1;
        if (fixed < 0) fixed = n - 2;
        enforced = m + 1;
        if (enforced >= n) enforced = 1;
    } else {
        fixed = m + 1;
        if (fixed >= n) fixed = 1;
        enforced = m - 1;
        if (enforced < 0) enforced = n - 2;
    }
    if (!Valid(m) || !Valid(fixed) || !Valid(enforced)) return;
    points[enforced] = points[m] + (points[m] - points[fixed]);
}

void BalloonPath::AddCurve() {
    Vector3 p = points.empty() ? Vector3::zero() : points.back();
    for (float dx : {1.f, 2.f, 3.f}) points.push_back(p + Vector3(dx, 0, 0));
}

void BalloonPath::SetLoop(bool value) {
    loop = value;
    // Setting the first point to its own value moves nothing there, but it copies that point onto
    // the last one and mirrors the handle at the seam.
    if (value && !points.empty()) SetControlPoint(0, points[0]);
}

void BalloonPath::Reset() {
    points = {{1, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
}
