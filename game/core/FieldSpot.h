#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Vantor {

// The bobbing target marker of a tee set.
class FieldSpot : public Engine::Cloneable<FieldSpot> {
public:
    float length = 7;  // amplitude
    float speed = 2;   // radians per second
    Engine::Vector3 originPos;
    float runTime = 0;  // restarts after 360 s

    void Start() override;
    void Update() override;
};

}  // namespace Vantor
