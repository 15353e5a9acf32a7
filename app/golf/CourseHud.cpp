/*
 * Handles the back key, then writes the flat distance from tee to ball.
 */
#include "app/golf/CourseHud.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

void CourseHud::Update() {
    if (world().GetSystem<Engine::Input>().TakeBackKey()) world().Quit();
    Engine::GameObject* b = ball.Get();
    Engine::Text* t = distance.Get();
    if (!b || !t) return;
    Engine::Vector3 d = b->transform().position() - tee;
    // Height is left out: 3 across and 4 along reads "5 yd", however high the ball flies.
    float yards = std::sqrt(d.x * d.x + d.z * d.z);
    t->text =
        yards < 0.5f ? "--- yd" : std::to_string(static_cast<int>(std::lround(yards))) + " yd";
}
