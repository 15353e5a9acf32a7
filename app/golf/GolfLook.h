#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine
namespace Vantor {
class GolfBall;
}

// What the course looks like in 3D: on Start it gives the course's pieces
// meshes and materials by surface (striped fairway, rough, sand, moving
// water, out-of-bounds ground with white stakes), yard signs, the tee peg,
// the golfer figure with its idle, address and swing clips, and the props
// (rafts, balloon, goal area). Every frame it dresses new balls (a white
// ball kept a few pixels wide far away, a soft shadow under it), plays the
// golfer's animation at the ball's events and rings the landing spot; the aim
// arrow on the grass ahead of the ball turns to where the camera looks.
class GolfLook : public Engine::Cloneable<GolfLook> {
public:
    // The landing ring's colour: the shooter's.
    Engine::Color landingColor{0.18f, 0.49f, 0.96f, 0.9f};

    void Start() override;
    void LateUpdate() override;

    // The figure standing at a tee's respawn point, with its animator.
    static Engine::GameObject* MakeGolfer(Engine::World& world, Engine::GameObject* respawn);

private:
    struct Dressed {
        Engine::Ref<Vantor::GolfBall> ball;
        Engine::Ref<Engine::GameObject> look;
        Engine::Ref<Engine::GameObject> shadow;
        int lastState = 0;
    };
    void DressCourse();
    void DressBall(Vantor::GolfBall& ball);
    void FollowBalls();
    // Turns the aim arrows on the ground to where the camera looks.
    void AimAlongTheView();

    std::vector<Dressed> balls_;
    std::vector<Engine::Ref<Engine::Animator>> golfers_;
    std::vector<Engine::Ref<Engine::GameObject>> arrows_;
    Engine::Ref<Engine::GameObject> landing_;
};
