/*
 * Moves its object up and down on a sine around its starting position.
 */
#include "game/core/FieldSpot.h"

#include <cmath>

#include "engine/scene/World.h"

namespace Vantor {

void FieldSpot::Start() {
    originPos = transform().position();
}

void FieldSpot::Update() {
    if (runTime > 360.f) runTime = 0;
    runTime += world().time.deltaTime;
    // Computed from the stored origin, not the current position, so errors do not add up.
    transform().SetPosition(originPos + Engine::Vector3(0, std::sin(speed * runTime) * length, 0));
}

}  // namespace Vantor
