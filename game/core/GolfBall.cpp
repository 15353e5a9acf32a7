#include "game/core/GolfBall.h"

#include "engine/physics/Rigidbody.h"
#include "game/core/BallAbility.h"

namespace Vantor {

GolfBall::GolfBall(const GolfBall& o)
    : Cloneable(o),
      abilityComp(o.abilityComp),
      time(o.time),
      perfectAngle(o.perfectAngle),
      OBAngle(o.OBAngle),
      initFXObject(o.initFXObject),
      perfectFXObject(o.perfectFXObject) {}

void GolfBall::Awake() {}
void GolfBall::Start() {}
void GolfBall::FixedUpdate() {}
void GolfBall::OnCollisionEnter(const Engine::Collision&) {}
void GolfBall::OnCollisionExit(const Engine::Collision&) {}
void GolfBall::OnTriggerEnter(Engine::Collider&) {}

GolfBall::FlightResult GolfBall::GetFlightTypeByForce(float, float) const {
    return {};
}
float GolfBall::GetCurvePower(float, float, float) const {
    return 0;
}
Engine::Vector3 GolfBall::GetVelocity(Engine::Vector3, float) const {
    return {};
}
ShootingInfoSnapshot GolfBall::ComputeShot(Engine::Vector3, Engine::Vector3, float) const {
    return {};
}
void GolfBall::Shooting(Engine::Vector3 windVector, Engine::Vector3 pullingPower,
                        float arrowAngle) {
    ShootingInfoSnapshot info =
        scriptedShot ? *scriptedShot : ComputeShot(windVector, pullingPower, arrowAngle);
    scriptedShot.reset();
    ShootingFromClient(info);
}
void GolfBall::ShootingFromClient(const ShootingInfoSnapshot& info) {
    isUsable = false;
    flightType = info.flightType;
    isPerfect = info.isPerfect;
    ballState = EBallState::Flying;
    lastShot = info;
}
void GolfBall::DoStop() {}
void GolfBall::DoStop(Engine::Vector3, EFieldType) {}
void GolfBall::DoForceStop() {}
void GolfBall::SetItem(const std::string& ballId) {
    itemId = ballId;
}
void GolfBall::SetDisableTrail() {}
void GolfBall::SetBallInfo(EBallState state, Engine::Vector3, Engine::Vector3, float f) {
    ballState = state;
    frictionFactor = f;
}
void GolfBall::SetPositionAndVelocity(Engine::Vector3, Engine::Vector3, float f) {
    frictionFactor = f;
}
void GolfBall::PlayDetectedSound(int, bool) {}
void GolfBall::SetState(EBallState state) {
    ballState = state;
}
Engine::Vector3 GolfBall::Velocity() const {
    return {};
}
Engine::Vector3 GolfBall::Position() const {
    return {};
}
void GolfBall::AddingFriction() {}
Engine::Vector3 GolfBall::FrictionImpulse() {
    return {};
}
void GolfBall::SetDisableBallFX() {}
void GolfBall::PlayCrowdSound(int) {}
Engine::Routine GolfBall::RecordPath() {
    co_return;
}

}  // namespace Vantor
