#pragma once
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
}

// The golf-tee item model a ball sits on: it tilts and shrinks away at the shot.
class GolfTee : public Engine::Cloneable<GolfTee> {
public:
    std::string name = "BASIC";          // the display name of the golf-tee item it shows
    Engine::Ref<Engine::Animator> anim;  // the animator on the same object
    Engine::Vector3 originPos;
    Engine::Vector3 originScale{1, 1, 1};
    Engine::Vector3 originEulerAngle;
    bool isUpdate = false;  // the shrink runs
    std::array<float, 3> teeAngle{-15, 0, 15};

    GolfTee() = default;

    void Awake() override;
    // Saves the pose and switches the model off.
    void Setup();
    void PlayAnimation(bool isPlayAnim);
    void Reset() { PlayAnimation(false); }
    // Resets after 3 seconds.
    Engine::Routine WaitForReset();

private:
    Engine::Routine Shrink();
    Engine::RoutineHandle shrink_;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields =
        Engine::SceneFields<GolfTee>(&GolfTee::name, &GolfTee::teeAngle);
};
