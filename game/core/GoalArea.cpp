/*
 * Switches the goal's effects as an object tagged Ball enters or leaves the trigger volume, and
 * passes true or false to the onFieldIn callback. Entry swaps the floating coin for the surround
 * and, with isPlayEffectSound set, adds sounds and confetti; exit goes back to the idle look.
 * Effects that are not set and an empty callback are skipped.
 */
#include "game/core/GoalArea.h"

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/SoundManager.h"

void GoalArea::ResetEffect() {
    SetFieldAroundEffectActive(false);
    SetConfettiEffectActive(false);
    SetFloatingCoinEffectActive(true);
}

void GoalArea::SetConfettiEffectPosition(Engine::Vector3 position) {
    if (confettiEffect && !isNotConfettiEffectPosition)
        confettiEffect->transform().SetPosition(position);
}

void GoalArea::SetConfettiEffectActive(bool value) {
    if (confettiEffect) confettiEffect->SetActive(value);
}

void GoalArea::SetFieldAroundEffectActive(bool value) {
    if (fieldAroundEffect) fieldAroundEffect->SetActive(value);
}

void GoalArea::SetFloatingCoinEffectActive(bool value) {
    if (floatingCoinEffect) floatingCoinEffect->SetActive(value);
}

void GoalArea::OnTriggerEnter(Engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    SetFloatingCoinEffectActive(false);
    SetFieldAroundEffectActive(true);
    if (isPlayEffectSound) {
        Vantor::SoundManager::Instance()->PlaySound(
            std::vector<std::string>{"PerfectScream", "ShotoutSuccess"});
        // Moved before it is switched on, so that the confetti starts 3 units above the ball.
        SetConfettiEffectPosition(other.transform().position() + Engine::Vector3(0, 3, 0));
        SetConfettiEffectActive(true);
    }
    if (onFieldIn) onFieldIn(true);
}

void GoalArea::OnTriggerExit(Engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    SetFieldAroundEffectActive(false);
    ResetEffect();
    if (onFieldIn) onFieldIn(false);
}
