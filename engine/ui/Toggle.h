#pragma once
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off control. Its value-changed listeners hear every change, also one
// made by code through SetIsOn; SetIsOnWithoutNotify changes it silently. In a
// group, switching one on switches the others off; a group that does not allow
// all off keeps the last one on.
class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
public:
    // Shown while on (the check mark).
    Ref<Graphic> graphic;
    // Switch when the pointer goes down rather than on the click.
    bool switchOnPointerDown = false;
    Listeners<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // What a press does: flips the value when active and interactable.
    void InternalToggle();

private:
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace Engine
