#pragma once
#include "engine/ui/Toggle.h"

// A toggle that switches when the finger goes down, not when it lifts.
class PointerDownToggle : public Engine::Cloneable<PointerDownToggle, Engine::Toggle> {
public:
    PointerDownToggle() { switchOnPointerDown = true; }
};

