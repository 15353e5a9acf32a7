/*
 * Answers a component's questions through the object it sits on, hands its routines to the World's
 * scheduler and passes enable changes to the World. The accessors and routine calls dereference
 * gameObject_, so they need an attached component. SetEnabled and isActiveAndEnabled also accept
 * one with no object yet.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace Engine {

// Only the enabled flag carries over: gameObject_, the lifecycle flags and the list indices keep
// their defaults, so a copy starts unattached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an active object the flag is only recorded. Clone depends on this, as it calls
    // SetEnabled on a copy that has no object.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (value)
        world().Activate(*this);
    else
        world().Deactivate(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    World& w = world();
    if (!gameObject_->activeInHierarchy()) {
        w.log.Warning("Coroutine couldn't be started because the game object '" + name() +
                      "' is inactive!");
        return {};
    }
    // The owner key is this pointer, the same one StopAllCoroutines passes.
    return w.routines().Start(std::move(routine), this, w.routineClock(), AliveFlag());
}

void Component::StopCoroutine(RoutineHandle handle) {
    world().routines().Stop(handle);
}
void Component::StopAllCoroutines() {
    world().routines().StopAll(this);
}
bool Component::IsRunning(RoutineHandle handle) const {
    return world().routines().IsRunning(handle);
}

}  // namespace Engine
