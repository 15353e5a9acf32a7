#pragma once
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A control that reports a click: down and up over it, without a drag between.
class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    Listeners<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace Engine
