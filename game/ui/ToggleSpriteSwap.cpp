/*
 * Copies the toggle's state into a picture and shows the pressed object between finger down and
 * finger up.
 */
#include "game/ui/ToggleSpriteSwap.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/PointerDownToggle.h"

void ToggleSpriteSwap::Start() {
    toggle = GetComponent<PointerDownToggle>();
    // Keeps the toggle's own transition from competing with the sprites set here.
    if (toggle) toggle->transition = Engine::Selectable::Transition::None;
    UpdateValue(false);
}

void ToggleSpriteSwap::SetIsOn(bool value) {
    isOn = value;
    UpdateValue(false);
}

void ToggleSpriteSwap::UpdateValue(bool) {
    if (targetImage) targetImage->sprite = isOn ? onSprite : offSprite;
}

void ToggleSpriteSwap::OnPointerDown(Engine::PointerEventData&) {
    // Without a toggle, the value last given to SetIsOn stays.
    if (toggle) isOn = toggle->isOn();
    UpdateValue(false);
    if (pressedState) pressedState->SetActive(true);
}

void ToggleSpriteSwap::OnPointerUp(Engine::PointerEventData&) {
    if (pressedState) pressedState->SetActive(false);
}

