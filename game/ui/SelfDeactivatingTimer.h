#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

// Switches its own object off `duration` seconds after the object was enabled,
// raising OnStart at the enable and OnComplete at the end. Disabling the
// component alone switches the object off too.
class SelfDeactivatingTimer : public Engine::Component {
public:
    float duration = 0;
    Engine::Event<> OnStart;
    Engine::Event<> OnComplete;
    float ElapsedTime = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    // Finishes now.
    void OnClickComplete();

protected:
    // Where a subclass takes its duration from, at the first frame.
    virtual void TakeDuration() {}
};

