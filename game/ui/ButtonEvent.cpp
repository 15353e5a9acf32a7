/*
 * Plays a click sound and shrinks the button with its group on press, then returns them to their
 * recorded scales on release.
 */
#include "game/ui/ButtonEvent.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Tweens.h"
#include "game/core/SoundManager.h"

namespace Vantor::UI {

void ButtonEvent::OnPointerDown(Engine::PointerEventData&) {
    if (!clickSoundName.empty())
        if (auto* sound = SoundManager::InstanceOrNull()) sound->PlaySound(clickSoundName, false, false);
    // A zero scale means not recorded yet. Recording only once keeps a quick second press from
    // taking a half-shrunk size as the original; a scale of 1 is pressed to 0.92.
    if (ownerOriginScale == Engine::Vector3{0, 0, 0}) ownerOriginScale = transform().localScale();
    const Engine::Vector3 pressed =
        ownerOriginScale + Engine::Vector3{targetValue, targetValue, targetValue};
    Engine::Tweens::Scale(transform(), pressed, duration);
    if (eventGroupTrs.empty()) return;
    originScales.clear();
    for (const auto& member : eventGroupTrs) {
        // A missing member still gets an entry, so originScales keeps the same indexes as
        // eventGroupTrs.
        originScales.push_back(member ? member->transform().localScale() : Engine::Vector3{1, 1, 1});
        if (member) Engine::Tweens::Scale(member->transform(), pressed, duration);
    }
}

void ButtonEvent::OnPointerUp(Engine::PointerEventData&) {
    Engine::Tweens::Scale(transform(), ownerOriginScale, duration);
    for (size_t i = 0; i < eventGroupTrs.size() && i < originScales.size(); ++i)
        if (eventGroupTrs[i]) Engine::Tweens::Scale(eventGroupTrs[i]->transform(), originScales[i], duration);
}

}  // namespace Vantor::UI
