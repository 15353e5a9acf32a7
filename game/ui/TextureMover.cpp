/*
 * Computes the material's v offset from the world clock each frame instead of adding to it, so
 * frame rate causes no drift.
 */
#include "game/ui/TextureMover.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// Direction becomes the sign of the speed, whatever sign was set.
void TextureMover::Start() {
    if (movementDirection == MovementDirection::TowardsCenter)
        movementSpeed = std::fabs(movementSpeed);
    else if (movementDirection == MovementDirection::AwayFromCenter)
        movementSpeed = -std::fabs(movementSpeed);
}

void TextureMover::Update() {
    auto* renderer = gameObject().GetComponent<Engine::MeshRenderer>();
    if (!renderer) return;
    const float t = static_cast<float>(world().time.time) * movementSpeed;
    // The default swing runs from -0.2 to 0.7.
    const float v = movementDirection == MovementDirection::PingPong
                        ? std::sin(t) * pingPongRange + pingPongOffset
                        : t;
    renderer->material.textureOffset = {0, v};
}
