#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

// A spinner: turns its rectangle clockwise on screen.
class LoadingCircle : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rectComponent;
    float rotateSpeed = 200;  // degrees per second

    void Update() override {
        if (rectComponent)
            rectComponent->transform().Rotate({0, 0, -rotateSpeed * world().time.deltaTime});
    }
};

