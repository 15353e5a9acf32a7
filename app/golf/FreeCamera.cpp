#include "app/golf/FreeCamera.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"

using Engine::Quaternion;
using Engine::Vector3;

void FreeCamera::Apply() {
    Vector3 course = Quaternion::Euler(0, courseYaw, 0) * Vector3::forward();
    Vector3 view = Quaternion::Euler(0, courseYaw + yaw, 0) * Vector3::forward();
    Vector3 focus = pivot + course * along;
    transform().SetPosition(focus - view * distance + Vector3::up() * height);
    transform().LookAt(focus + view * lookAhead);
}

void FreeCamera::Update() {
    auto& input = world().GetSystem<Engine::Input>();
    if (input.touchCount() == 0) return;
    const Engine::Pointer& p = input.GetTouch(0);
    if (p.deltaPosition.SqrMagnitude() == 0) return;
    // Drags are read in reference pixels so a small window turns as fast as a phone.
    float perPixel = 1080.f / std::max(1, Engine::Screen::Of(world()).width);
    yaw = std::clamp(yaw + p.deltaPosition.x * degreesPerPixel * perPixel, -maxYaw, maxYaw);
    // Pulling the ground towards you walks forward.
    along = std::clamp(along - p.deltaPosition.y * yardsPerPixel * perPixel, 0.f, maxAlong);
    Apply();
}
