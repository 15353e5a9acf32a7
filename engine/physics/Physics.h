#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

// Queries and settings of the current World's physics, in the style of the
// game's code.
namespace Physics {

inline constexpr int AllLayers = -1;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The mask bit of one layer (0..31).
constexpr int LayerBit(int layer) {
    return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
}

Vector3 gravity();
void SetGravity(Vector3 g);

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = AllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
             int layerMask = AllLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
std::vector<Collider*> OverlapBox(
    Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
    int layerMask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

}  // namespace Physics

}  // namespace Engine
