/*
 * Decides whether a control reacts and which tint it shows; pointer presses set the state that
 * CurrentTint reads, and a button's click passes the same interactable test.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableFor(gameObject());
}

Graphic* Selectable::ResolvedTargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
    if (transition != Transition::ColorTint) return Color::white();
    // Tested before the press, so a control locked while held down shows as disabled.
    if (!IsInteractable()) return colors.disabledColor;
    if (pointerDown_) return colors.pressedColor;
    return colors.normalColor;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Current(world())) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    Select();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without the interactable test, or a control locked during a press would stay
    // pressed.
    pointerDown_ = false;
}

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine
