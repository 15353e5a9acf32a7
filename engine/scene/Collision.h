#pragma once
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Collider;

// What a component is told about a contact with another body.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other object's collider
    std::string tag;                   // the other object's tag
    int layer = 0;                     // the other object's layer
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;
};

}  // namespace Engine
