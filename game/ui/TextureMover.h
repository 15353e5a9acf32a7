#pragma once
#include "engine/scene/Component.h"

// Scrolls the pattern of the material on its object's renderer (flowing
// water): along v at `movementSpeed` cells a second, towards or away from the
// centre, or swinging by `pingPongRange` about `pingPongOffset`.
class TextureMover : public Engine::Component {
public:
    enum class MovementDirection { TowardsCenter = 0, AwayFromCenter = 1, PingPong = 2 };

    MovementDirection movementDirection = MovementDirection::TowardsCenter;
    float movementSpeed = 1;
    float pingPongRange = 0.45f;
    float pingPongOffset = 0.25f;

    void Start() override;
    void Update() override;
};
