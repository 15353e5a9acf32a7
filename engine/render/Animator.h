#pragma once
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Engine {

// Where a layer of an Animator is.
struct AnimatorStateInfo {
    std::string name;
    // Time in the state divided by its clip's length: 0.5 halfway, past 1 for a
    // clip that does not loop and has ended, 1.5 halfway through a loop's second
    // round.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

// Plays an AnimatorController's states on the World's clock (after Update):
// clips sample their tracks into the object, events go in time order to the
// object's IAnimationEventReceiver components, bools and triggers drive the
// transitions (a trigger stays set until a transition uses it).
// A disabled Animator holds still.
class Animator : public Cloneable<Animator> {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;
    bool ignoreTimeScale = false;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

    // Starts `state` on `layer` (-1: the first layer that has it) at a normalised
    // time; without one, from the start (the platform's default of keeping the
    // time when the state already plays is not kept: callers here always mean a
    // restart). Events at or after that time fire as it plays.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    bool Play(const std::string& state, int layer = -1, float normalizedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    int layerCount() const;

    // One step of `dt` seconds (the AnimationSystem calls it every frame).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        const AnimatorState* state = nullptr;
        float time = 0;        // seconds in the state
        bool entered = false;  // events at the start time not yet delivered
    };
    void EnsureInitialised();
    void Enter(int layer, const AnimatorState* state, float normalizedTime);
    bool Conditions(const AnimatorTransition& t, float normalizedTime) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void AdvanceLayer(int layer, float dt);

    std::map<std::string, float> values_;
    std::vector<LayerState> layers_;
    std::shared_ptr<const AnimatorController> initialisedFor_;
};

}  // namespace Engine
