/*
 * Animates the scale of its object as the object is enabled and disabled. Both hooks store the
 * direction in isActive before calling PlayAnimation, which picks a variant by animType; the
 * variants read the flag, so it must be set first.
 */
#include "game/ui/PopupAnim.h"

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Tweens.h"

namespace {

// Two tweens in a row: with animDuration 0.2 the scale reaches Overshoot after 0.2 seconds and
// settles at 1 after 0.4.
Engine::Routine OvershootThenSettle(PopupAnim& anim) {
    anim.OnPlayAnim(PopupAnim::Overshoot, anim.animDuration);
    co_await Engine::WaitForSeconds{anim.animDuration};
    anim.OnPlayAnim(1, anim.animDuration);
}

}  // namespace

void PopupAnim::OnEnable() {
    isActive = true;
    PlayAnimation();
}

void PopupAnim::OnDisable() {
    isActive = false;
    PlayAnimation();
}

void PopupAnim::PlayAnimation() {
    switch (animType) {
        case EAnimType::None: gameObject().SetActive(!gameObject().activeSelf()); break;
        case EAnimType::Scale: DoScaleAnim(); break;
        case EAnimType::Punch: DoPunchAnim(); break;
        case EAnimType::ScaleAndPunch: DoScaleAndPunch(); break;
    }
}

void PopupAnim::DoScaleAnim() {
    OnPlayAnim(isActive ? 0.f : 1.f, animDuration);
}

void PopupAnim::DoPunchAnim() {
    if (!isActive) {
        gameObject().SetActive(false);
        return;
    }
    Engine::Tweens::Kill(gameObject());
    // The running tween is killed and the scale reset, so a punch starts from full size, not from
    // wherever the last one stopped.
    transform().SetLocalScale({1, 1, 1});
    Engine::Tweens::PunchScale(transform(), {PunchAmount, PunchAmount, PunchAmount},
                               animDuration, 0, 1);
}

void PopupAnim::DoScaleAndPunch() {
    if (isActive)
        OnPlayAnim(0, animDuration);
    else if (gameObject().activeInHierarchy())
        StartCoroutine(OvershootThenSettle(*this));
}

void PopupAnim::OnPlayAnim(float toScale, float duration) {
    Engine::Tweens::Scale(transform(), toScale, duration);
}

