/*
 * Evaluates one cubic Bezier segment and its derivative as weighted sums of the control points or
 * of their differences.
 */
#include "game/core/Bezier.h"

using Engine::Vector3;

Vector3 Bezier::GetPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Engine::Mathf::Clamp01(t);
    const float u = 1.f - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, which sum to 1.
    return p0 * (u * u * u) + p1 * (3.f * u * u * t) + p2 * (3.f * u * t * t) + p3 * (t * t * t);
}

Vector3 Bezier::GetFirstDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    t = Engine::Mathf::Clamp01(t);
    const float u = 1.f - t;
    return (p1 - p0) * (3.f * u * u) + (p2 - p1) * (6.f * u * t) + (p3 - p2) * (3.f * t * t);
}
