#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

// Raised by the event at the end of an animation.
class AnimationEvent_Hobnel : public Engine::Component {
public:
    Engine::Event<> OnComplete;
    void EndAnimationEvent() { OnComplete.Invoke(); }
};
