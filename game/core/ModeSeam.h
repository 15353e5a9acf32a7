#pragma once

namespace Engine {
class Component;
}

// The mode object's side that the settings use when they make a game's mode:
// the mode component (Vantor.Mode) also derives from this.
class ModeSeam {
public:
    virtual ~ModeSeam() = default;
    // Mode.SetRule: the scoring rule component, or none.
    virtual void SetRule(Engine::Component* rule) = 0;
};
