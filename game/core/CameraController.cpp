/*
 * Moves the camera through one shot as a state machine. ChangeState does the entry work of a
 * state, such as its damping, offsets and goal, and Step then advances that state once per physics
 * step and decides when to leave it. SetupLocation stores the pose that OnReset returns to, and
 * SetupTarget supplies the ball without which Step does nothing. State, damping, chase speed and
 * wanted offset are also written to the owner golfer as they change.
 */
#include "game/core/CameraController.h"

#include "engine/scene/World.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/ShotFlow.h"

namespace Vantor {

using Engine::Quaternion;
using Engine::Vector3;

float CameraController::EulerY() const {
    return transform().eulerAngles().y;
}

void CameraController::SetOwnerGolfer(Golfer* golfer) {
    ownerGolfer = golfer;
}

Golfer* CameraController::Owner() {
    // The local golfer is looked up on first need and then kept. The result can still be null,
    // which is why each snapshot writer tests it.
    if (!ownerGolfer) ownerGolfer = ShotFlow::Of(world()).LocalGolfer();
    return ownerGolfer.Get();
}

void CameraController::WriteSnapshotState(ECameraState s) {
    if (Golfer* g = Owner()) g->SetCameraState(s);
}

void CameraController::WriteSnapshotChase() {
    if (Golfer* g = Owner()) {
        g->SetCameraDamping(damping);
        g->SetCameraChaseSpeed(chaseSpeed);
    }
}

void CameraController::WriteSnapshotWanted(Vector3 p) {
    if (Golfer* g = Owner()) g->SetCameraWantedPosition(p);
}

void CameraController::SetupLocation() {
    ++setupLocationCalls;
    Engine::GameObject* point = world().FindWithTag("CameraPoint");
    if (!point) return;
    const Vector3 own = transform().eulerAngles();
    transform().SetPosition(point->transform().position());
    // Only the heading comes from the camera point; the camera keeps its own pitch and roll.
    transform().SetEulerAngles({own.x, point->transform().eulerAngles().y, own.z});
    originPos = transform().position();
    originAngle = transform().eulerAngles();
}

void CameraController::SetupTarget(GolfBall* currentBall) {
    target = currentBall;
    if (currentBall) {
        offsetToBall = transform().position() - currentBall->transform().position();
        // The height is dropped so that RotateCamera measures its angle in the horizontal plane.
        offsetToBall.y = 0;
    }
    state = ECameraState::Ready;
}

void CameraController::RotateCamera(float dist) {
    GolfBall* ball = target.Get();
    if (!ball) return;
    const Vector3 center = ball->transform().position();
    Vector3 v = transform().position() - center;
    v.y = 0;
    float a = Vector3::Angle(offsetToBall, v);
    // Angle gives no sign, so the cross product's y tells on which side of the starting offset the
    // camera stands.
    if (!(Vector3::Cross(offsetToBall, v).y > 0)) a = -a;
    const float c = Engine::Mathf::Clamp(a + dist, -maxAngle, maxAngle);
    // Turns by the allowed difference only: at 12 degrees with a limit of 15, a request of 5 gives
    // c = 15 and a turn of 3.
    transform().RotateAround(center, Vector3::up(), c - a);
    // The ball faces where the camera looks.
    ball->transform().SetRotation(transform().rotation());
}

void CameraController::ChangeState(ECameraState s) {
    WriteSnapshotState(s);
    GolfBall* ball = target.Get();
    Engine::Transform& t = transform();
    switch (s) {
        case ECameraState::None:
        case ECameraState::Ready:
            state = s;
            break;
        case ECameraState::Look:
            isPerfectShot = ball && ball->IsPerfect();
            damping = isPerfectShot ? 0.02f : 0.002f;
            // The goal is 20 units ahead and 10 up from the present pose. For a perfect shot Step
            // replaces it with the ball's position.
            targetPos = t.position() + t.forward() * 20 + t.up() * 10;
            state = s;
            break;
        case ECameraState::BaseChase: {
            damping = 0.02f;
            chaseSpeed = 1;
            if (ball) {
                const Vector3 b = ball->transform().position();
                const Vector3 v = ball->Velocity();
                const Vector3 o = baseChaseToSwitchPos;
                // A launch mainly along +x gets the offset turned a quarter to match the course:
                // {50, -30, 50} becomes {50, -30, -50}.
                t.SetPosition(v.z < v.x ? b + Vector3{o.z, o.y, -o.x} : b + o);
            }
            WriteSnapshotChase();
            state = s;
            break;
        }
        case ECameraState::PerfectChase: {
            damping = 0.02f;
            chaseSpeed = pefectChaseSpeed;
            perfectChaseOffset = perfectChaseToSwitchPos;
            const Vector3 v = ball ? ball->Velocity() : Vector3{};
            if (v.x > v.z) {
                const Vector3 o = perfectChaseOffset;
                // The same quarter turn as in BaseChase; the default {10, -5, 30} becomes {30, -5,
                // -10}. The axis flag then makes Step shift x, which is now the axis along the
                // course.
                perfectChaseOffset = {o.z, o.y, -o.x};
                isDampingAxisZ = false;
            } else {
                isDampingAxisZ = true;
            }
            if (ball) t.SetPosition(ball->transform().position() + perfectChaseOffset);
            WriteSnapshotChase();
            WriteSnapshotWanted(perfectChaseOffset);
            state = s;
            break;
        }
        case ECameraState::FadeOut:
            // Fixed once on entry, so the camera backs off to one spot and no longer follows the
            // ball.
            wantedPos = t.position() - t.forward() * 20;
            state = s;
            break;
    }
}

void CameraController::Step() {
    GolfBall* ball = target.Get();
    if (!ball) return;
    Engine::Transform& t = transform();
    const Vector3 b = ball->transform().position();
    switch (state) {
        case ECameraState::None:
        case ECameraState::Ready:
            break;
        case ECameraState::Look:
            if (isPerfectShot) targetPos = b;
            // Each step covers a fraction of the remaining distance, so the camera slows as it
            // nears its goal: 0.02 closes 2 percent per step.
            t.SetPosition(Vector3::Lerp(t.position(), targetPos, damping));
            t.LookAt(b, t.up());
            // The value compared is vertical speed, not height: with the default of -5 the chase
            // starts once the ball falls faster than 5 units per second.
            if (ball->Velocity().y < perfectSwitchHeight) {
                if (ball->HasStopped())
                    ChangeState(ECameraState::None);
                else
                    ChangeState(isPerfectShot ? ECameraState::PerfectChase
                                              : ECameraState::BaseChase);
            }
            break;
        case ECameraState::BaseChase:
            t.SetPosition(Vector3::Lerp(t.position(), b + baseChaseToDist, chaseSpeed * damping));
            t.LookAt(b);
            // The chase tightens as it runs: with damping 0.02 the blend starts at 0.02 and grows
            // by 0.0001 per step at the default interval.
            chaseSpeed += baseChaseSpeedInterval;
            if (Golfer* g = Owner()) g->SetCameraChaseSpeed(chaseSpeed);
            if (ball->State() == EBallState::Water) ChangeState(ECameraState::FadeOut);
            // Tested after the water check, so a ball that is both in water and stopped ends in
            // None.
            if (ball->HasStopped()) ChangeState(ECameraState::None);
            break;
        case ECameraState::PerfectChase: {
            t.SetPosition(
                Vector3::Lerp(t.position(), b + perfectChaseOffset, chaseSpeed * damping));
            t.LookAt(b);
            Vector3& o = perfectChaseOffset;
            // The offset drifts each step, raising the camera and carrying it along the course
            // past the ball. From the defaults, height takes about 270 steps from -5 to 22, and z
            // about 200 steps from 30 to -12.
            o.y = Engine::Mathf::Clamp(o.y + 0.1f, -5.f, 22.f);
            if (isDampingAxisZ)
                o.z = Engine::Mathf::Clamp(o.z - 0.21f, -12.f, 30.f);
            else
                o.x = Engine::Mathf::Clamp(o.x - 0.21f, -30.f, 30.f);
            WriteSnapshotWanted(o);
            if (ball->State() == EBallState::Land) chaseSpeed -= 0.01f;
            if (ball->State() == EBallState::Water) ChangeState(ECameraState::FadeOut);
            if (ball->HasStopped()) ChangeState(ECameraState::None);
            break;
        }
        case ECameraState::FadeOut:
            t.SetPosition(Vector3::Lerp(t.position(), wantedPos, 0.02f));
            break;
    }
}

void CameraController::OnReset() {
    ChangeState(ECameraState::Ready);
    target.Reset();
    SetResetTransform();
}

void CameraController::SetResetTransform() {
    transform().SetEulerAngles(originAngle);
    transform().SetPosition(originPos);
}

void CameraController::SetCameraInfo(ECameraState s, Vector3 position, float eulerY) {
    // The pose must be in place before ChangeState, since Look and FadeOut derive their goals from
    // it.
    transform().SetPosition(position);
    const Vector3 e = transform().eulerAngles();
    transform().SetEulerAngles({e.x, eulerY, e.z});
    ChangeState(s);
}

void CameraController::SetCameraInfo(ECameraState s, Vector3 position, Vector3 wantedPosition,
                                     Quaternion rotation, float /*eulerY*/, float newDamping,
                                     float newChaseSpeed) {
    damping = newDamping;
    chaseSpeed = newChaseSpeed;
    if (s == ECameraState::PerfectChase) perfectChaseOffset = wantedPosition;
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    WriteSnapshotState(s);
    // The state is set directly instead of through ChangeState, whose entry work would overwrite
    // the damping, chase speed and position just received.
    state = s;
}

Quaternion CameraController::RotateAround(Vector3 center, Vector3 axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    transform().SetPosition(center + q * (transform().position() - center));
    // Only the position is applied here; the caller gets the turned rotation back and has to set
    // it itself.
    return q * transform().rotation();
}

}  // namespace Vantor
