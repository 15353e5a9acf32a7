#pragma once
#include "engine/core/Math.h"

namespace Engine {

class Collider;

// What a ray cast found: the nearest collider on the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    int layer = 0;  // the hit object's physics layer
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

}  // namespace Engine
