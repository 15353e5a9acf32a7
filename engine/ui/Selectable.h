#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class Graphic;

// Base of the controls: an interactable switch and the press state, shown as a
// tint of the target graphic (the renderer multiplies it in).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normalColor = Color::white();
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The drawn element that shows the state; null: the Graphic on this object.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable and not locked by a canvas group above.
    bool IsInteractable() const;
    bool isPointerDown() const { return pointerDown_; }
    // The tint for the current state.
    Color CurrentTint() const;
    Graphic* ResolvedTargetGraphic() const;
    // Gives this control the event system's focus.
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override { pointerDown_ = false; }

private:
    bool interactable_ = true;
    bool pointerDown_ = false;
};

}  // namespace Engine
