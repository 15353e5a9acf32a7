#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}
namespace Vantor {
class CameraController;
class GolfBall;
class GolfTeeManager;
class Golfer;
class InputControl;
namespace UI {
class UIController;
}
}  // namespace Vantor

// One drive after another from the tee, as a person plays it in the window:
// the held touch goes to the swing input (a drag beside the ball turns the
// shot camera, a pull from the ball swings the arrow), the release shoots
// when the pull is strong enough, the camera follows the ball, and once the
// ball rests its distance in yards stays on the board until the next touch.
class PracticeShot : public Engine::Cloneable<PracticeShot> {
public:
    enum class Phase { Aiming, Flying, Result };

    Engine::Ref<Vantor::InputControl> input;
    Engine::Ref<Vantor::CameraController> shotCamera;
    Engine::Ref<Vantor::GolfTeeManager> tees;
    Engine::Ref<Vantor::Golfer> golfer;
    Engine::Ref<Engine::GameObject> respawn;
    Engine::Ref<Engine::Text> distance;
    Engine::Ref<Vantor::UI::UIController> controller;
    // A result stays this long before a touch brings the next ball.
    float resultHoldSeconds = 1.f;

    Phase phase() const { return phase_; }
    Vantor::GolfBall* ball() const { return ball_.Get(); }
    // The yards of the last drive at rest.
    std::optional<float> lastYards() const { return lastYards_; }

    // A fresh ball on the tee and the camera back at the tee.
    void NextBall();
    // Called by the shot flow when the ball rests.
    void OnRest(Engine::Vector3 position);
    void Update() override;

private:
    Engine::Ref<Vantor::GolfBall> ball_;
    Phase phase_ = Phase::Aiming;
    std::optional<float> lastYards_;
    double restedAt_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
};
