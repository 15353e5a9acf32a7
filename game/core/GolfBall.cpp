/*
 * Turns a swing into a launch record, flies and rolls the ball with it, and reports where the ball
 * came to rest. Shooting takes a scripted record or computes one, and ShootingFromClient launches
 * from the record alone. From then on FixedUpdate picks the motion by the flags isWater,
 * isShooting and isDetectedBall and by ballState, which the collision and trigger callbacks change
 * along with friction and field type. DoStop ends the shot once and hands position and field to
 * ShotFlow, in multiplayer by way of the host.
 */
#include "game/core/GolfBall.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Collision.h"
#include "engine/scene/Time.h"
#include "game/core/BallAbility.h"
#include "game/core/BallFlight.h"
#include "game/core/DrawBallPath.h"
#include "game/core/EffectManager.h"
#include "game/core/FieldDefine.h"
#include "game/core/GameSetting.h"
#include "game/core/Golfer.h"
#include "game/core/ShotFlow.h"
#include "game/core/SoundManager.h"

namespace Vantor {

using Engine::Vector3;

namespace {

// Seconds over which the entry velocity in water is blended to zero: after 0.15 s half of it is
// left.
constexpr float kWaterSlowTime = 0.3f;
// The same blend for a resting ball that was knocked, so it slides far longer.
constexpr float kKnockSlowTime = 7.f;
// A ball that falls this far below its launch point has left the course
// (over every out-of-bounds volume): it would fall for ever and the turn
// would never end, so it counts as out of bounds.
constexpr float kLostBallDepth = 200.f;

bool IsFieldIn(int layer) {
    return layer == FieldDefine::FAIRWAY || layer == FieldDefine::FAIRWAY2;
}

void Play(const std::string& name, bool fade = false) {
    if (name.empty()) return;
    SoundManager::Instance()->PlaySound(name, fade);
}

}  // namespace

namespace {

// Climbs the parent chain from g itself, so an object also counts as being under itself.
bool IsUnder(const Engine::GameObject& g, const Engine::GameObject& root) {
    for (const Engine::Transform* t = &g.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

}  // namespace

// Runs again from Start, ShootingFromClient and SetItem, so each step must be harmless when
// repeated: it fills an empty rb and redirects only references that lie outside this ball.
void GolfBall::Awake() {
    if (!rb) rb = GetComponent<Engine::Rigidbody>();
    if (rb) rb->SetMaxAngularVelocity(50);
    // A copy of a template still points at the template's parts: take the
    // copy's own stats and the trails of the same name under it.
    if (BallAbility* own = GetComponent<BallAbility>()) {
        if (!abilityComp || &abilityComp->gameObject() != &gameObject()) abilityComp = own;
    }
    for (Engine::Ref<Engine::GameObject>* fx : {&initFXObject, &perfectFXObject}) {
        if (!*fx || IsUnder(**fx, gameObject())) continue;
        // Without a child of that name the reference stays as it was.
        if (Engine::Transform* mine = transform().Find((*fx)->name)) *fx = &mine->gameObject();
    }
}

void GolfBall::Start() {
    Awake();  // parts added after the ball
    ballState = EBallState::Ready;
    isUsable = true;
    originAngle = transform().eulerAngles();
    prevPosition = transform().position();
    ownerGolfer = ShotFlow::Of(world()).LocalGolfer();
}

// --- the shot ----------------------------------------------------------------

GolfBall::FlightResult GolfBall::GetFlightTypeByForce(float a, float A) const {
    // Here a is the sideways pull and A the arrow angle. The sign of y gives the side of the curve
    // and its size the strength, which GetCurvePower scales.
    FlightResult r;
    r.y = (a + A) * 0.5f;
    if (A < -OBAngle)
        r.type = EBallFlightType::Hook;
    else if (A > OBAngle)
        r.type = EBallFlightType::Slice;
    else if (A < 0 && a < 0)
        r.type = EBallFlightType::Draw;
    else if (A > 0 && a > 0)
        r.type = EBallFlightType::Fade;
    else if (A < 0 && a > 0) {
        r.type = EBallFlightType::Push;
        // Pull and arrow disagree, so the mean could take either sign; the arrow decides. With a =
        // 10 and A = -4 the mean is 3 and y becomes -3.
        r.y = -std::fabs(r.y);
    } else {
        r.type = EBallFlightType::Pull;
        r.y = std::fabs(r.y);
    }
    // Tested last so that it overrides the type chosen above; y keeps its value, because a perfect
    // arrow with a strong pull still curves.
    if (-perfectAngle < A && A < perfectAngle) {
        r.perfect = true;
        r.type = EBallFlightType::Strait;
    }
    return r;
}

float GolfBall::GetCurvePower(float a, float y, float A) const {
    const bool perfectArrow = -perfectAngle < A && A < perfectAngle;
    // A perfect arrow with a sideways pull under 1.5 either way flies without any curve.
    if (-1.5f < a && a < 1.5f && perfectArrow) return 0;
    float c = 0.008f * y;
    // A perfect arrow with a large sideways pull curves to the pull's side.
    if (perfectArrow) {
        // Take A = 1 as perfect. A pull of -4 gives y = 1.5 and c = 0.012, which turns into
        // -0.024; a pull of 4 gives y = 2.5 and c = 0.02, which doubles to 0.04. A value already
        // on the negative side is not doubled.
        if (a < 0)
            c = c < 0 ? c : -2 * c;
        else
            c = std::fabs(2 * c);
    }
    return std::clamp(c, -kMaxCurvePower, kMaxCurvePower);
}

// Solves for the velocity that reaches the target after T seconds under gravity, then adds 10 to
// the upward speed. The sideways pull shifts the aim along world x, against its own sign. With T =
// 2, g = 10 and a target 100 ahead in z on the same height, y is (0 + 20 + 20) / 2 = 20 and z is
// 50. T must not be zero.
Vector3 GolfBall::GetVelocity(Vector3 targetLandPos, float addingHorizontalPower) const {
    const Vector3 d = targetLandPos - transform().position();
    const float T = time;
    const float g = Engine::Physics::gravity().Magnitude();
    return {(d.x - addingHorizontalPower) / T, (d.y + 10 * T + 0.5f * g * T * T) / T, d.z / T};
}

// Only reads the ball, so nothing moves until the record reaches ShootingFromClient. The aim is
// the current forward direction, which is why the ball must be turned before this call.
ShootingInfoSnapshot GolfBall::ComputeShot(Vector3 windVector, Vector3 pullingPower,
                                           float arrowAngle) const {
    const float a = pullingPower.x;
    const FlightResult flight = GetFlightTypeByForce(a, arrowAngle);
    const float curve = GetCurvePower(a, flight.y, arrowAngle);
    // A ball without an ability component is computed with the default stats.
    BallAbility fallback;
    const BallAbility& ability = abilityComp ? *abilityComp : fallback;
    const Vector3 wind = ability.GetWindPower(windVector);
    const float distance = ability.GetShootingDistance(pullingPower, flight.perfect);
    const Vector3 target = transform().position() + transform().forward() * distance;
    const Vector3 v = GetVelocity(target, a);

    ShootingInfoSnapshot info;
    info.flightType = flight.type;
    info.isPerfect = flight.perfect;
    info.velocityX = v.x;
    info.velocityY = v.y;
    info.velocityZ = v.z;
    info.forceX = wind.x;
    // This slot carries the curve, not a vertical force; FixedUpdate and OnCollisionEnter read it
    // back as addForce.y.
    info.forceY = curve;
    info.forceZ = wind.z;
    return info;
}

// Compares a record with the limits of what ComputeShot can produce, each widened by
// kRecordMargin. The formulas here mirror GetVelocity, GetCurvePower and the ability's distance
// and wind, so a change to one of those needs the matching change here.
bool GolfBall::AcceptsShotRecord(const ShootingInfoSnapshot& info) const {
    auto refuse = [&](const char* why) {
        world().log.Warning(std::string("Shot record refused: ") + why);
        return false;
    };
    // Has to come first: the tests below ask whether a value is greater than a limit, and a NaN
    // would pass them all.
    if (!info.IsWellFormed()) return refuse("not a number or no flight type");
    BallAbility fallback;
    const BallAbility& ability = abilityComp ? *abilityComp : fallback;
    // The longest aim the swing can give: the full pull, every distance
    // bonus and the perfect bonus together, plus the sideways pull term. The
    // host does not always know the peer's driver and items, so the longest
    // the catalog offers count as well.
    const float driver = std::max(ability.driverDistance, kMaxDriverDistance);
    const float bonus = std::max(ability.ballDistanceBonusPercent + ability.avatarDistancePercent,
                                 kMaxItemDistancePercent) +
                        std::max(0.f, ability.perfectBonusPercent);
    // Bonuses are percentages of the driver distance. For example, a driver of 400, a full pull of
    // 1 and a bonus of 20 give 400 * 1.2 + 1 = 481.
    const float reach = driver * (kMaxPullPower + bonus * 0.01f) + kMaxPullPower;
    const float g = Engine::Physics::gravity().Magnitude();
    // |v| of the launch formula is at most reach / T plus the lift term.
    const float maxSpeed = (reach / time + 10.f + 0.5f * g * time) * kRecordMargin;
    const Vector3 v{info.velocityX, info.velocityY, info.velocityZ};
    if (v.Magnitude() > maxSpeed) return refuse("launch faster than any swing");
    if (std::fabs(info.forceY) > kMaxCurvePower * kRecordMargin) return refuse("curve too strong");
    // Wind terms: the sideways term scales with the map's strongest wind, the
    // head or tail term is a tenth of it or the raw direction (at most 1).
    GameSetting* gs = GameSetting::InstanceOrNull();
    // At least 1, so a map with no wind does not shrink the limit to nothing.
    const float wind = static_cast<float>(std::max(1, gs ? gs->MaxWindPower() : 1));
    if (std::fabs(info.forceX) >
        wind * std::fabs(ability.windHorizontalPower) * kRecordMargin + 1e-6f)
        return refuse("sideways wind too strong");
    // The raw direction sets the floor: a wind of 5 gives 0.5 and the limit stays 1, while a wind
    // of 20 raises it to 2. The margin comes on top.
    if (std::fabs(info.forceZ) > std::max(1.f, wind * 0.1f) * kRecordMargin)
        return refuse("head or tail wind too strong");
    return true;
}

void GolfBall::Shooting(Vector3 windVector, Vector3 pullingPower, float arrowAngle) {
    ShootingInfoSnapshot info;
    if (scriptedShot) {
        info = *scriptedShot;
        // Used up by this shot; the next one is computed from the swing again.
        scriptedShot.reset();
    } else {
        info = ComputeShot(windVector, pullingPower, arrowAngle);
    }
    ShotFlow& flow = ShotFlow::Of(world());
    Golfer* local = flow.LocalGolfer();
    if (flow.IsMultiPlay() && local) local->DoShootingBall(info);
    // Must run before the recorder starts, because RecordPath tests the ball state that the launch
    // sets.
    ShootingFromClient(info);
    // Only the local player's own drives are replayed at the end.
    if (local &&
        std::find(local->ballList.begin(), local->ballList.end(), this) != local->ballList.end()) {
        // A recorder left from an earlier shot would go on sampling beside the new one.
        if (IsRunning(pathRecorder)) StopCoroutine(pathRecorder);
        pathRecorder = StartCoroutine(RecordPath());
    }
}

// Launches from the record alone, without reading the swing, the wind or the ability, so equal
// records start with equal velocity and forces.
void GolfBall::ShootingFromClient(const ShootingInfoSnapshot& info) {
    Awake();
    isUsable = false;
    flightType = info.flightType;
    isPerfect = info.isPerfect;
    // The velocity already carries the aim; a perfect ball looks straight.
    if (isPerfect) transform().SetEulerAngles(originAngle);
    SetState(EBallState::Flying);
    // An item's own trail takes precedence and also stays for a perfect shot; only a ball without
    // one swaps its initial trail for the perfect one.
    if (fxObject) {
        if (initFXObject) initFXObject->SetActive(false);
    } else if (isPerfect) {
        if (initFXObject) initFXObject->SetActive(false);
        if (perfectFXObject) perfectFXObject->SetActive(true);
    }

    ShotFlow& flow = ShotFlow::Of(world());
    flow.OnShooting(flightType, isPerfect);
    const bool miss = flightType == EBallFlightType::Hook || flightType == EBallFlightType::Slice;
    Play(miss ? "SwingMiss" : "SwingNice");
    if (isPerfect) {
        if (EffectManager* fx = EffectManager::InstanceOrNull()) fx->Show("perfect");
    }

    const Vector3 v{info.velocityX, info.velocityY, info.velocityZ};
    if (rb) {
        rb->SetIsKinematic(false);
        // Continuous detection keeps a fast ball from passing through thin ground between two
        // physics steps.
        rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
        rb->SetVelocity(v);
        // The spin follows the sideways wind: a negative forceX reverses it, zero counts as
        // positive.
        rb->AddTorque(Vector3{12, 12, 0} * (info.forceX < 0 ? -1.f : 1.f));
    }
    // Taken once from the launch velocity; the air steps keep using this side even after the ball
    // has turned.
    shootingDir = BallFlight::RightHandSide(v);
    addForce = {info.forceX, info.forceY, info.forceZ};
    isShooting = true;
    prevPosition = launchPosition = transform().position();
    // The body has not moved before the next physics step: the movement
    // test starts one step later so a fresh shot is not taken for resting.
    moveTestArmed = false;
    lastShot = info;
}

// --- every physics step ---------------------------------------------------------

void GolfBall::FixedUpdate() {
    if (!rb) return;
    const float dt = Engine::Time::fixedDeltaTime();
    // Water comes before everything else, so drag, wind and ground friction no longer act once the
    // ball is in it.
    if (isWater && !isStop) {
        elapedTime += dt;
        Vector3 v = Vector3::Lerp(startVelocity, Vector3{}, elapedTime / kWaterSlowTime);
        rb->SetVelocity(v);
        if (v.SqrMagnitude() < BallFlight::kStopSqrSpeed) {
            isShooting = false;
            DoStop();
        }
        return;
    }
    if (!isShooting) {
        // A knocked ball only slides out here. DoStop is not called, so the turn is not reported a
        // second time.
        if (isDetectedBall) {
            elapedTime += dt;
            Vector3 v = Vector3::Lerp(startVelocity, Vector3{}, elapedTime / kKnockSlowTime);
            rb->SetVelocity(v);
            if (v.SqrMagnitude() < BallFlight::kStopSqrSpeed) {
                isDetectedBall = false;
                rb->Sleep();
            }
        }
        return;
    }
    if (ballState == EBallState::Land) {
        // On the ground neither drag, wind nor curve acts; OnCollisionExit brings them back by
        // setting the state to Flying.
        AddingFriction();
    } else {
        const Vector3 v = rb->velocity();
        const BallFlight::AirStep air = BallFlight::InAir(v, addForce, shootingDir);
        ballSpeed = v.Magnitude();
        dragMagnitud = ballSpeed * ballSpeed * airResitValue;
        drag = air.drag;
        rb->AddForce(air.drag);
        if (air.windPushes) {
            ballNormal = air.wind;
            rb->AddForce(air.wind);
        }
        // The curve works by replacing the velocity, not as a force, and is skipped once the first
        // touch has cleared addForce.y.
        if (addForce.y != 0) rb->SetVelocity(air.velocity);
    }

    const Vector3 p = transform().position();
    if (p.y < launchPosition.y - kLostBallDepth) {
        // Set before DoStop, which reads it to report the field as None.
        isFieldOut = true;
        DoStop();
        return;
    }
    moveDistance = Vector3::Distance(prevPosition, p);
    prevPosition = p;
    // Holds the flag from the step before, so the distance test is left out on the first step
    // after launch. The speed test applies at once.
    const bool moveTest = moveTestArmed;
    moveTestArmed = true;
    if ((moveTest && moveDistance < BallFlight::kStopMoveDistance) ||
        rb->velocity().SqrMagnitude() < BallFlight::kStopSqrSpeed) {
        isShooting = false;
        DoStop();
    }
}

// Returns a change of velocity for the caller to add, and keeps its parts in normal, frictionMag
// and friction. AddingFriction applies it on each step on the ground, OnTriggerEnter once on
// entry.
Vector3 GolfBall::FrictionImpulse() {
    const Vector3 v = rb ? rb->velocity() : Vector3{};
    normal = mass * v.Magnitude();
    frictionMag = normal * frictionFactor;
    friction =
        BallFlight::Friction(v, frictionFactor, abilityComp ? abilityComp->backspinValue : 0.f);
    return friction;
}

void GolfBall::AddingFriction() {
    if (!rb) return;
    const Vector3 f = FrictionImpulse();
    rb->SetVelocity(rb->velocity() + f);
    rb->SetAngularVelocity(rb->angularVelocity() + f);
}

// --- contacts ------------------------------------------------------------------

void GolfBall::OnCollisionEnter(const Engine::Collision& c) {
    // Counted before the early returns below, so that the decrease in OnCollisionExit has its
    // matching entry. Other balls are left out on both sides.
    if (c.tag != "Ball") ++groundTouches;
    ShotFlow& flow = ShotFlow::Of(world());
    flow.ShootShow();
    if (isStop && c.tag == "Ball") {
        // Knocked by the next ball: slides to rest, the result stays.
        isDetectedBall = true;
        // A second knock starts the slowdown afresh from the new velocity.
        elapedTime = 0;
        startVelocity = Velocity();
        return;
    }
    if (isWater) {
        if (rb) rb->Sleep();
        return;
    }
    SetState(EBallState::Land);
    addForce.y = 0;  // the curve ends at the first touch
    const int layer = c.layer;
    if (!isStop) {
        GameSetting* gs = GameSetting::InstanceOrNull();
        // The crowd reacts when there is no settings object, no current map, or a map that allows
        // items.
        PlayDetectedSound(layer, !gs || !gs->MapDetaile() || gs->IsUsableItem());
    }
    if (abilityComp) frictionFactor = abilityComp->GetPrictionFactor(layer);
    // The layer number itself becomes the field type, so the values of EFieldType must match the
    // layers in FieldDefine. A ball that has been in water keeps Hazard whatever it touches next.
    if (fieldType != EFieldType::Hazard && c.tag != "Ball")
        fieldType = static_cast<EFieldType>(layer);
    flow.Haptic(false);
}

void GolfBall::OnCollisionExit(const Engine::Collision& c) {
    if (c.tag != "Ball") {
        if (groundTouches > 0) --groundTouches;
    } else if (groundTouches > 0) {
        // Parting from another ball while still on the ground: it rolls on there, where
        // the wind does not push it.
        return;
    }
    SetState(EBallState::Flying);
}

void GolfBall::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag("OBArea")) {
        isFieldOut = true;
        DoStop();
        return;
    }
    const int layer = other.gameObject().layer;
    // A trigger volume sets the friction just as solid ground does; without an ability component
    // the previous factor stays.
    if (abilityComp) frictionFactor = abilityComp->GetPrictionFactor(layer);
    if (layer == FieldDefine::WATER) {
        fieldType = EFieldType::Hazard;
        SetState(EBallState::Water);
        if (EffectManager* fx = EffectManager::InstanceOrNull()) {
            if (EffectBase* e = fx->Show("water")) e->transform().SetPosition(Position());
        }
        isWater = true;
        // Read before the friction below is applied, so the slowdown in water starts from the full
        // entry speed.
        startVelocity = Velocity();
    }
    // One friction impulse on entering any trigger volume other than an OBArea, not only water.
    if (rb) rb->SetVelocity(rb->velocity() + FrictionImpulse());
    if (!isStop) PlayDetectedSound(layer, false);
}

// --- stopping --------------------------------------------------------------------

void GolfBall::DoStop() {
    // Several paths can end the same shot, such as the speed test and an OBArea; only the first
    // one reports it.
    if (isStop) return;
    isStop = true;
    isShooting = false;
    SetState(EBallState::Stop);
    // An out-of-bounds ball reports None whatever it touched before, and is neither put to sleep
    // nor stripped of its trail.
    if (isFieldOut) {
        fieldType = EFieldType::None;
    } else {
        if (rb) rb->Sleep();
        SetDisableBallFX();
    }
    ShotFlow& flow = ShotFlow::Of(world());
    ownerGolfer = flow.LocalGolfer();
    // Copied now because the answer about the other player may arrive later, when the ball's own
    // values could have changed.
    const Vector3 position = Position();
    const EFieldType field = fieldType;
    if (flow.IsMultiPlay()) {
        // The host sends the turn end as a command. The other device first asks for the host's
        // state: Pause makes it finish the turn itself, PlayGame and GameResult make it wait, and
        // any other state counts as a dropped player.
        if (flow.IsHost()) {
            flow.CmdSetupNextTurn(position, field);
            return;
        }
        // The host measures; a paused host leaves the turn end to this device.
        Engine::Ref<GolfBall> self(this);
        flow.GetOtherPlayerState([self, position, field](const std::string& state) {
            // The ball may have been destroyed before the answer comes; then there is nothing to
            // report.
            GolfBall* ball = self.Get();
            if (!ball) return;
            ShotFlow& f = ShotFlow::Of(ball->world());
            // A host at the result has measured this ball and ended the game first:
            // its turn end is on the way, as when it plays.
            if (state == "Pause")
                f.SetupNextTurnToClient(position, field);
            else if (state != "PlayGame" && state != "GameResult")
                f.OnDropOtherPlayer();
        });
        return;
    }
    flow.SetupNextTurnToClient(position, field);
}

// Ends the shot at a given place and field instead of the ball's own. A ball that has already
// stopped is still moved, but it keeps its field and is not reported again.
void GolfBall::DoStop(Vector3 position, EFieldType field) {
    transform().SetPosition(position);
    if (!isStop && !isFieldOut) fieldType = field;
    DoStop();
}

// Unlike DoStop this neither checks isStop nor involves the host: each call reports the turn end
// on this device, even for a ball already at rest.
void GolfBall::DoForceStop() {
    isStop = true;
    isShooting = false;
    SetState(EBallState::Stop);
    if (isFieldOut) {
        fieldType = EFieldType::None;
    } else {
        if (rb) rb->Sleep();
        SetDisableBallFX();
    }
    ShotFlow::Of(world()).SetupNextTurnToClient(Position(), fieldType);
}

// --- items, trails, sounds ------------------------------------------------------

void GolfBall::SetItem(const std::string& ballId) {
    Awake();
    itemId = ballId;
    if (abilityComp) abilityComp->SetAbility(ballId);
    if (fxObject) {
        // Removes the previous item's trail, so changing balls does not stack trails.
        world().Destroy(fxObject.Get());
        fxObject.Reset();
    }
    Engine::GameObject* trail = ShotFlow::Of(world()).BallTrail(ballId);
    if (trail) {
        Engine::InstantiateOptions options;
        options.parent = &gameObject();
        Engine::GameObject* fx = world().Instantiate(*trail, options);
        fx->transform().SetLocalPosition({});
        fx->SetActive(true);
        fxObject = fx;
        if (initFXObject) initFXObject->SetActive(false);
    } else if (initFXObject) {
        // An item without a trail of its own falls back to the ball's initial one.
        initFXObject->SetActive(true);
    }
}

void GolfBall::SetDisableTrail() {
    if (fxObject) {
        fxObject->SetActive(false);
        return;
    }
    if (initFXObject) initFXObject->SetActive(false);
    if (perfectFXObject) perfectFXObject->SetActive(false);
}

// Switches off the children of the trail in use and leaves the trail object itself active. A ball
// that is not perfect and has no item trail has nothing to switch here.
void GolfBall::SetDisableBallFX() {
    Engine::GameObject* trail = fxObject    ? fxObject.Get()
                                : isPerfect ? perfectFXObject.Get()
                                            : nullptr;
    if (!trail) return;
    for (int i = 0; i < trail->transform().childCount(); ++i)
        trail->transform().GetChild(i)->gameObject().SetActive(false);
}

void GolfBall::PlayDetectedSound(int layer, bool isCheers) {
    switch (layer) {
        case FieldDefine::WATER:
            Play("BallWaterDrop");
            break;
        case FieldDefine::FAIRWAY:
        case FieldDefine::FAIRWAY2:
            Play("BallFairwayLand");
            break;
        case FieldDefine::ROUGH:
            Play("BallRoughLand");
            break;
        case FieldDefine::BUNKER:
            Play("BallBunkerLand");
            break;
        case FieldDefine::GRASS:
        case FieldDefine::LEAF:
            Play("BallGrassDetect");
            break;
        default:
            // Any layer without a case of its own sounds like road.
            Play("BallRoadLand");
            break;
    }
    if (isCheers) PlayCrowdSound(layer);
}

// The first landing plays a reaction; later ones play only when the ball crosses between fairway
// and other ground. Fairway, fairway, rough gives PerfectScream, nothing, then OBCrowd with fade.
void GolfBall::PlayCrowdSound(int layer) {
    const bool fieldIn = IsFieldIn(layer);
    if (!isPlayCheerSound) {
        isPlayCheerSound = true;
        // A first landing on grass is silent but still counts as the first.
        if (layer == FieldDefine::GRASS) return;
        isFieldInSound = fieldIn;
        Play(fieldIn ? "PerfectScream" : "OBCrowd");
        return;
    }
    if (fieldIn == isFieldInSound) return;
    isFieldInSound = fieldIn;
    Play(fieldIn ? "PerfectScream" : "OBCrowd", true);
}

// --- state --------------------------------------------------------------------------

void GolfBall::SetState(EBallState state) {
    ballState = state;
    // The golfer is told of each change as well; one that is gone is skipped.
    if (Golfer* g = ownerGolfer.Get()) g->SetBallState(state);
}

void GolfBall::SetBallInfo(EBallState state, Vector3 position, Vector3 v, float factor) {
    SetState(state);
    SetPositionAndVelocity(position, v, factor);
}

void GolfBall::SetPositionAndVelocity(Vector3 position, Vector3 v, float factor) {
    transform().SetPosition(position);
    if (rb) rb->SetVelocity(v);
    // Holds until the next contact or trigger takes the factor from the ability again.
    frictionFactor = factor;
}

Vector3 GolfBall::Velocity() const {
    return rb ? rb->velocity() : Vector3{};
}
// The physics body's position comes first; the transform serves only a ball without a body.
Vector3 GolfBall::Position() const {
    return rb ? rb->position() : transform().position();
}

// Samples the flight every 0.25 s, so 3 s in the air give about 12 points. The path is saved only
// when the loop ends by itself; a recorder stopped by a new shot saves nothing.
Engine::Routine GolfBall::RecordPath() {
    DrawBallPath::Path path;
    while (!IsLand() && !isStop) {
        path.push_back(Position());
        co_await Engine::WaitForSeconds{0.25f};
    }
    if (DrawBallPath* replay = ShotFlow::Of(world()).PathReplay()) replay->SavePathInfo(path);
}

}  // namespace Vantor
