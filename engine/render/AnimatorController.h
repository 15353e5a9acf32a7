#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace Engine {

// The state machine an Animator runs, as data.
struct AnimatorParameter {
    enum class Type { Bool, Trigger, Float, Int };
    std::string name;
    Type type = Type::Bool;
    float defaultValue = 0;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

// Taken when every condition holds (and, with `hasExitTime`, once the source
// state's normalised time has reached `exitTime`). Transitions are immediate.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: a state that only waits
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own

    const AnimatorState* Find(const std::string& state) const {
        for (auto& s : states)
            if (s.name == state) return &s;
        return nullptr;
    }
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

}  // namespace Engine
