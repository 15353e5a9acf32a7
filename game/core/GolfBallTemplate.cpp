/*
 * Builds the inactive ball object a golfer copies, or completes a ball placed directly, adding
 * only the parts it lacks and always rewriting the body's settings.
 */
#include "game/core/GolfBallTemplate.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/core/BallAbility.h"
#include "game/core/GolfBall.h"

namespace Vantor {

Engine::GameObject* GolfBallTemplate::Build(Engine::World& world) {
    Engine::GameObject* g = world.CreateGameObject("GolfBall");
    g->SetActive(false);
    Setup(*g);
    return g;
}

void GolfBallTemplate::Setup(Engine::GameObject& g) {
    g.tag = "Ball";
    // A collider already on the object keeps its own radius; only one added here gets Radius.
    if (!g.GetComponent<Engine::SphereCollider>())
        g.AddComponent<Engine::SphereCollider>()->SetRadius(Radius);
    auto* rb = g.GetComponent<Engine::Rigidbody>();
    if (!rb) rb = g.AddComponent<Engine::Rigidbody>();
    rb->SetMass(BodyMass);
    rb->SetDrag(BodyDrag);
    // Kinematic until the launch, so gravity cannot pull the waiting ball off its tee.
    rb->SetIsKinematic(true);
    rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
    if (!g.GetComponent<BallAbility>()) g.AddComponent<BallAbility>();
    GolfBall* ball = g.GetComponent<GolfBall>();
    if (!ball) ball = g.AddComponent<GolfBall>();
    ball->Awake();  // takes the parts added after it
}

}  // namespace Vantor
