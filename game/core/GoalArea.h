#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// The goal volume of the desert-highway challenge: tells the mode when the
// ball enters (true) and leaves (false), and lights up while it is inside.
class GoalArea : public Engine::Cloneable<GoalArea> {
public:
    GoalArea() = default;

    // Each optional.
    Engine::Ref<Engine::GameObject> fieldAroundEffect, floatingCoinEffect, confettiEffect;
    bool isNotConfettiEffectPosition = false;  // the confetti stays where the scene put it
    bool isPlayEffectSound = false;            // success sounds and confetti on entry
    std::function<void(bool)> onFieldIn;

    void Setup(std::function<void(bool)> resultCallback) { onFieldIn = std::move(resultCallback); }
    // The idle look: surround and confetti off, floating coin on.
    void ResetEffect();
    void SetConfettiEffectPosition(Engine::Vector3 position);
    void SetConfettiEffectActive(bool value);
    void SetFieldAroundEffectActive(bool value);
    void SetFloatingCoinEffectActive(bool value);

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<GoalArea>(
        &GoalArea::fieldAroundEffect, &GoalArea::floatingCoinEffect, &GoalArea::confettiEffect,
        &GoalArea::isNotConfettiEffectPosition, &GoalArea::isPlayEffectSound);
};
