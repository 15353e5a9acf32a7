#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}

// Shows how far the ball is from the tee and quits on the back key.
class CourseHud : public Engine::Cloneable<CourseHud> {
public:
    Engine::Ref<Engine::GameObject> ball;
    Engine::Ref<Engine::Text> distance;
    Engine::Vector3 tee;

    void Update() override;
};
