#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// The goal volume of the desert-highway challenge: tells the mode when the
// ball enters (true) and leaves (false), and lights up while it is inside.
class GoalArea : public Engine::Cloneable<GoalArea> {
public:
    GoalArea() = default;
    // A copy keeps what the scene sets, not the mode's handler.
    GoalArea(const GoalArea& o)
        : Cloneable(o),
          fieldAroundEffect(o.fieldAroundEffect),
          floatingCoinEffect(o.floatingCoinEffect),
          confettiEffect(o.confettiEffect),
          isNotConfettiEffectPosition(o.isNotConfettiEffectPosition),
          isPlayEffectSound(o.isPlayEffectSound) {}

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
};
