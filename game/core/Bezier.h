#pragma once
#include "engine/core/Math.h"

// The cubic Bezier curve of four points: p0 and p3 on the curve, p1 and p2
// its handles. t is clamped to 0..1.
class Bezier {
public:
    static Engine::Vector3 GetPoint(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                    Engine::Vector3 p3, float t);
    static Engine::Vector3 GetFirstDerivative(Engine::Vector3 p0, Engine::Vector3 p1,
                                              Engine::Vector3 p2, Engine::Vector3 p3, float t);
};
