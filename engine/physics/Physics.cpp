/*
 * Forwards gravity and queries to the PhysicsWorld of the current World. Nothing is cached here:
 * each call looks the system up again, so it follows whichever World is current at that moment.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace Engine::Physics {

namespace {
PhysicsWorld& Current() {
    return World::Current().GetSystem<PhysicsWorld>();
}
}  // namespace

Vector3 gravity() {
    return Current().gravity();
}

void SetGravity(Vector3 g) {
    Current().SetGravity(g);
}

// The direction need not have unit length, as PhysicsWorld normalizes it; a zero direction hits
// nothing.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
             QueryTriggerInteraction triggers) {
    // PhysicsWorld's query needs somewhere to write its hit, which this overload drops.
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int layerMask, QueryTriggerInteraction triggers) {
    return Current().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

}  // namespace Engine::Physics
