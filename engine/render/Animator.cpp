/*
 * Runs a controller's layers as state machines: a step moves the layer's time on, samples the
 * clip, delivers its events and then tries transitions. The setters, Play and Advance first call
 * EnsureInitialised, which fills parameter values and layer states from the current controller.
 * Parameters of every type share one float map, which the setters write, Conditions reads and
 * ConsumeTriggers clears. Event handlers run in the middle of a step and may call back into the
 * same Animator, so AdvanceLayer looks at the layer again after delivery.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/render/AnimationSystem.h"
#include "engine/render/ClipPlayback.h"
#include "engine/scene/World.h"

namespace Engine {

void Animator::OnEnable() {
    AnimationSystem::Of(world()).Add(this);
}

void Animator::OnDisable() {
    if (auto* s = world().TryGetSystem<AnimationSystem>()) s->Remove(this);
}

void Animator::EnsureInitialised() {
    // A changed controller discards all parameter values and restarts the layers in their default
    // states. The pointer kept here also keeps alive the controller whose states layers_ points
    // into, until the next initialisation.
    if (initialisedFor_ == controller) return;
    initialisedFor_ = controller;
    values_.clear();
    layers_.clear();
    if (!controller) return;
    for (auto& p : controller->parameters) values_[p.name] = p.defaultValue;
    layers_.resize(controller->layers.size());
    for (size_t i = 0; i < controller->layers.size(); ++i) {
        const AnimatorLayer& layer = controller->layers[i];
        const AnimatorState* s = layer.Find(layer.defaultState);
        // An unknown default state falls back to the first one; a layer without states gets null,
        // which AdvanceLayer skips.
        if (!s && !layer.states.empty()) s = &layer.states.front();
        Enter(static_cast<int>(i), s, 0);
    }
}

namespace {
void Warn(World& w, const std::string& name) {
    w.log.Warning("[Animator] Parameter '" + name + "' does not exist.");
}
}  // namespace

void Animator::SetBool(const std::string& name, bool value) {
    EnsureInitialised();
    auto it = values_.find(name);
    // Unknown names only warn and add no entry, so values_ holds just the controller's parameters.
    if (it == values_.end()) return Warn(world(), name);
    it->second = value ? 1.f : 0.f;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second != 0;
}
void Animator::SetTrigger(const std::string& name) {
    SetBool(name, true);
}
void Animator::ResetTrigger(const std::string& name) {
    SetBool(name, false);
}
void Animator::SetFloat(const std::string& name, float value) {
    EnsureInitialised();
    auto it = values_.find(name);
    if (it == values_.end()) return Warn(world(), name);
    it->second = value;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? 0.f : it->second;
}
void Animator::SetInteger(const std::string& name, int value) {
    SetFloat(name, static_cast<float>(value));
}
int Animator::GetInteger(const std::string& name) const {
    return static_cast<int>(std::lround(GetFloat(name)));
}

int Animator::layerCount() const {
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

void Animator::Enter(int layer, const AnimatorState* state, float normalizedTime) {
    LayerState& l = layers_[static_cast<size_t>(layer)];
    l.state = state;
    float length = state && state->clip ? state->clip->length : 0;
    // A start of 0.5 in a 2 second clip gives 1 second. Without a clip the time is 0, as it is for
    // an infinite or NaN start.
    l.time = std::isfinite(normalizedTime) ? normalizedTime * length : 0;
    l.entered = true;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    EnsureInitialised();
    if (!controller) return false;
    int n = layerCount();
    for (int i = 0; i < n; ++i) {
        if (layer >= 0 && i != layer) continue;
        const AnimatorState* s = controller->layers[static_cast<size_t>(i)].Find(state);
        if (!s) continue;
        // kKeepTime leaves a state that already plays untouched, with no restart; for another
        // state it means a start at 0.
        if (normalizedTime == kKeepTime && layers_[static_cast<size_t>(i)].state == s) return true;
        Enter(i, s, normalizedTime == kKeepTime ? 0 : normalizedTime);
        return true;
    }
    world().log.Warning("[Animator] Play: no state '" + state + "' on '" + gameObject().name + "'");
    return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    if (!l.state) return info;
    info.name = l.state->name;
    if (l.state->clip) {
        info.length = l.state->clip->length;
        info.loop = l.state->clip->loop;
        info.normalizedTime = info.length > 0 ? l.time / info.length : 0;
    }
    return info;
}

// All conditions must hold, so a transition with an empty list passes as soon as its exit time
// allows. A parameter without a value reads as 0: If fails and IfNot passes.
bool Animator::Conditions(const AnimatorTransition& t, float normalizedTime) const {
    if (t.hasExitTime && normalizedTime < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        float v = GetFloat(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Only Trigger parameters are cleared; bools keep their value. Layers share the values and advance
// in index order, so a trigger used by layer 0 reads as unset for layer 1 in the same step.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    if (!controller) return;
    for (const AnimatorCondition& c : t.conditions)
        for (const AnimatorParameter& p : controller->parameters)
            if (p.name == c.parameter && p.type == AnimatorParameter::Type::Trigger)
                values_[p.name] = 0;
}

void Animator::AdvanceLayer(int layer, float dt) {
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    // A few transitions may chain within one step; a cycle stops here.
    for (int hop = 0; hop < 8; ++hop) {
        LayerState& l = layers_[static_cast<size_t>(layer)];
        if (!l.state) return;
        const AnimatorState* s = l.state;
        float from = l.time;
        float step = dt * speed * s->speed;
        l.time += step;
        // Cleared before the events go out, so that a handler calling Play, even for the same
        // state, sets it again and the check after delivery can tell.
        bool includeFrom = l.entered;
        l.entered = false;
        if (s->clip) {
            s->clip->SampleInto(gameObject(), ClipPlayback::ClipTime(*s->clip, l.time));
            ClipPlayback::DeliverEvents(gameObject(), *s->clip, from, l.time, includeFrom);
        }
        // An event handler may have played another state: that one starts next frame.
        if (layers_[static_cast<size_t>(layer)].state != s ||
            layers_[static_cast<size_t>(layer)].entered)
            return;

        float length = s->clip ? s->clip->length : 0;
        // A state with no clip or an empty one counts as finished, so an exit time of 1 is met at
        // once. A 0.5 second clip at 0.6 seconds gives 1.2 and passes too; the 0.1 seconds past
        // the end are not carried into the next state.
        float normalized = length > 0 ? l.time / length : 1;
        const AnimatorTransition* taken = nullptr;
        // The current state is left out as a destination, or it could restart every frame while
        // the conditions hold. The first match in list order wins.
        for (auto& t : def.anyStateTransitions)
            if (t.destination != s->name && Conditions(t, normalized)) {
                taken = &t;
                break;
            }
        if (!taken)
            for (auto& t : s->transitions)
                if (Conditions(t, normalized)) {
                    taken = &t;
                    break;
                }
        if (!taken) return;
        const AnimatorState* next = def.Find(taken->destination);
        ConsumeTriggers(*taken);
        if (!next) return;
        Enter(layer, next, 0);
        dt = 0;  // the new state shows its first frame and its events at 0 now
    }
}

void Animator::Advance(float dt) {
    EnsureInitialised();
    if (!controller) return;
    for (int i = 0; i < layerCount(); ++i) AdvanceLayer(i, dt);
}

}  // namespace Engine
