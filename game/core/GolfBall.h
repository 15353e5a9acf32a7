#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/core/EBallFlightType.h"
#include "game/core/EBallState.h"
#include "game/core/EFieldType.h"
#include "game/core/ShootingInfoSnapshot.h"

namespace Engine {
class Rigidbody;
}

namespace Vantor {

class BallAbility;
class Golfer;

// The ball of one shot: computes the shot record, launches from it, adds
// drag, wind and curve every physics step, takes friction by surface, finds
// water and out of bounds, decides when it rests and hands its resting point
// to the turn end. Each device flies its own copy from the same record.
class GolfBall : public Engine::Cloneable<GolfBall> {
public:
    // Not part of the rigid body: only the friction formula uses it.
    static constexpr float mass = 0.3f;
    static constexpr float airResitValue = 0.0003f;
    // The swing's strongest pull, the curve clamp, and the slack a received
    // record gets over them.
    static constexpr float kMaxPullPower = 1.2f;
    static constexpr float kMaxCurvePower = 0.18f;
    static constexpr float kRecordMargin = 1.05f;
    // Above the longest driver with the longest golf tee, and the ball and
    // avatar distance percentages together, the item catalog offers.
    static constexpr float kMaxDriverDistance = 650.f;
    static constexpr float kMaxItemDistancePercent = 40.f;

    GolfBall() = default;

    // Scene-set.
    Engine::Ref<BallAbility> abilityComp;
    float time = 3.5f;         // flight time of the launch formula, seconds
    float perfectAngle = 4.f;  // degrees either side that count as perfect
    float OBAngle = 21.f;      // beyond this the shot hooks or slices
    Engine::Ref<Engine::GameObject> initFXObject;
    Engine::Ref<Engine::GameObject> perfectFXObject;

    // The local player's golfer (its resync snapshot receives the ball state).
    Engine::Ref<Golfer> ownerGolfer;
    // A shot the next Shooting takes as computed (scripted shots).
    std::optional<ShootingInfoSnapshot> scriptedShot;

    // --- the shot -------------------------------------------------------------
    struct FlightResult {
        EBallFlightType type = EBallFlightType::None;
        bool perfect = false;
        float y = 0;  // the curve term
    };
    // a: sideways pull term, A: arrow angle in degrees.
    FlightResult GetFlightTypeByForce(float a, float A) const;
    float GetCurvePower(float a, float y, float A) const;
    // Launch velocity towards `targetLandPos` with the sideways pull term.
    Engine::Vector3 GetVelocity(Engine::Vector3 targetLandPos, float addingHorizontalPower) const;
    // The record of a shot from here, without launching.
    ShootingInfoSnapshot ComputeShot(Engine::Vector3 windVector, Engine::Vector3 pullingPower,
                                     float arrowAngle) const;

    // Computes the shot from the wind, the pull vector and the arrow angle,
    // relays the record in an online game and launches.
    void Shooting(Engine::Vector3 windVector, Engine::Vector3 pullingPower, float arrowAngle);
    // Whether a record received from the other device is one this ball's
    // swing, stats and items can produce; logs why when it is not.
    bool AcceptsShotRecord(const ShootingInfoSnapshot& info) const;
    // Launches from a shot record (the shooter's own or the peer's).
    void ShootingFromClient(const ShootingInfoSnapshot& info);
    // The ball comes to rest: the host of an online game measures it for both
    // devices, every other game locally. Once per ball.
    void DoStop();
    void DoStop(Engine::Vector3 position, EFieldType fieldType);
    // As DoStop, but always ends the turn on this device (peer resync).
    void DoForceStop();

    void SetItem(const std::string& ballId);
    void SetDisableTrail();
    void SetBallInfo(EBallState state, Engine::Vector3 position, Engine::Vector3 velocity,
                     float friction);
    void SetPositionAndVelocity(Engine::Vector3 position, Engine::Vector3 velocity, float factor);
    void PlayDetectedSound(int layer, bool isCheers);

    // --- state ----------------------------------------------------------------
    void SetState(EBallState state);
    EBallState State() const { return ballState; }
    EFieldType FieldType() const { return fieldType; }
    EBallFlightType FlightType() const { return flightType; }
    bool IsStop() const { return ballState == EBallState::Stop; }
    bool IsWater() const { return ballState == EBallState::Water; }
    bool IsLand() const { return ballState == EBallState::Land; }
    bool IsShooting() const { return isShooting; }
    bool IsFieldOut() const { return isFieldOut; }
    // The shot is over and the ball rests (the state may say Land again
    // while a stopped ball is touched).
    bool HasStopped() const { return isStop; }
    Engine::Vector3 Velocity() const;
    Engine::Vector3 Position() const;
    float FrictionFactor() const { return frictionFactor; }
    BallAbility* Ability() const { return abilityComp.Get(); }
    Engine::Rigidbody* Body() const { return rb.Get(); }
    bool IsPerfect() const { return isPerfect; }
    void SetPerfect(bool value) { isPerfect = value; }
    bool IsUsable() const { return isUsable; }
    void SetUsable(bool value) { isUsable = value; }
    const std::string& ItemId() const { return itemId; }
    Engine::Vector3 AddForce() const { return addForce; }
    Engine::Vector3 ShootingDir() const { return shootingDir; }
    // The last record the ball launched from.
    const std::optional<ShootingInfoSnapshot>& LastShot() const { return lastShot; }

    // --- lifecycle --------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& c) override;
    void OnCollisionExit(const Engine::Collision& c) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void AddingFriction();
    Engine::Vector3 FrictionImpulse();
    void SetDisableBallFX();
    void PlayCrowdSound(int layer);
    Engine::Routine RecordPath();

    EFieldType fieldType = EFieldType::None;
    EBallState ballState = EBallState::Ready;
    EBallFlightType flightType = EBallFlightType::None;
    Engine::Ref<Engine::Rigidbody> rb;
    Engine::Vector3 prevPosition;
    Engine::Vector3 launchPosition;
    float moveDistance = 0;
    // The last friction and drag worked out (the shared flight step makes them).
    Engine::Vector3 friction;
    float frictionMag = 0;
    float normal = 0;
    float frictionFactor = 5;
    Engine::Vector3 drag;
    float ballSpeed = 0;
    float dragMagnitud = 0;
    bool isPlayCheerSound = false;
    bool isFieldInSound = false;
    bool isShooting = false;
    Engine::Vector3 addForce;
    Engine::Vector3 shootingDir;
    bool isFieldOut = false;
    bool isDetectedBall = false;
    Engine::Vector3 startVelocity;
    float elapedTime = 0;
    Engine::Ref<Engine::GameObject> fxObject;
    bool isStop = false;
    // The colliders other than balls the ball touches now.
    int groundTouches = 0;
    bool moveTestArmed = false;
    bool isWater = false;
    Engine::Vector3 ballNormal;  // the last wind force
    Engine::Vector3 originAngle;
    bool isPerfect = false;
    bool isUsable = true;
    std::string itemId;
    std::optional<ShootingInfoSnapshot> lastShot;
    Engine::RoutineHandle pathRecorder;

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<GolfBall>(
        &GolfBall::abilityComp, &GolfBall::time, &GolfBall::perfectAngle, &GolfBall::OBAngle,
        &GolfBall::initFXObject, &GolfBall::perfectFXObject);
};

}  // namespace Vantor
