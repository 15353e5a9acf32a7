/*
 * Plays a golf-tee model's tilt and shrink at the shot and puts the model back afterwards. Setup
 * has to run before the first Reset, because Reset writes back the pose Setup saved.
 */
#include "game/core/GolfTee.h"

#include "engine/render/Animator.h"
#include "engine/scene/World.h"

void GolfTee::Awake() {
    // Taken at creation rather than at the first frame: a model is shown and
    // shot within one frame, before its first frame has come.
    anim = GetComponent<Engine::Animator>();
}

void GolfTee::Setup() {
    originPos = transform().position();
    originScale = transform().localScale();
    originEulerAngle = transform().eulerAngles();
    gameObject().SetActive(false);
}

void GolfTee::PlayAnimation(bool isPlayAnim) {
    // Without an animator neither the shrink nor the reset happens.
    if (!anim) return;
    if (isPlayAnim) {
        anim->SetBool("isShooting", true);
        isUpdate = true;
        float t = teeAngle[static_cast<size_t>(world().random.Range(0, 3))];
        transform().SetRotation(Engine::Quaternion::Euler(0, t, 0));
        // Two running shrinks would both write the scale.
        if (IsRunning(shrink_)) StopCoroutine(shrink_);
        shrink_ = StartCoroutine(Shrink());
    } else {
        anim->SetBool("isShooting", false);
        isUpdate = false;
        transform().SetLocalScale(originScale);
        transform().SetEulerAngles(originEulerAngle);
        transform().SetPosition(originPos);
    }
}

// Scales linearly to zero in 2 seconds: after 1 second f is 0.5 and the model has half its size.
// PlayAnimation(false) clears isUpdate, so a waiting shrink leaves the loop before it can
// overwrite the restored scale.
Engine::Routine GolfTee::Shrink() {
    Engine::Vector3 from = transform().localScale();
    float elapsed = 0;
    while (isUpdate) {
        float f = Engine::Mathf::Clamp01(elapsed / 2.f);
        transform().SetLocalScale(Engine::Vector3::Lerp(from, Engine::Vector3::zero(), f));
        if (f >= 1.f) break;
        co_await Engine::NextFrame{};
        elapsed += world().time.deltaTime;
    }
}

Engine::Routine GolfTee::WaitForReset() {
    co_await Engine::WaitForSeconds{3.f};
    Reset();
}
