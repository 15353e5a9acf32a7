/*
 * Animates the highlight image of a reward slot each time the component is enabled. InitEffect
 * chooses between a single fade to transparent and two independent coroutines, one for alpha and
 * one for scale.
 */
#include "game/ui/DailyRewardItemEffect.h"

#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tweens.h"

namespace {

using Effect = DailyRewardItemEffect;

Engine::Color WithAlpha(Engine::Color c, float a) {
    c.a = a;
    return c;
}

Engine::Routine AlphaLoop(Engine::Ref<Effect> effect) {
    // The target alternates 0, 1, 0 and so on, and the loop ends once the effect is gone.
    for (float alpha = 0; effect; alpha = 1 - alpha) {
        if (Engine::Image* image = effect->effectImage.Get())
            Engine::Tweens::Color(*image, WithAlpha(image->color, alpha), Effect::StepSeconds);
        // The wait is twice the tween, so each 1 s change is followed by a 1 s hold and a full
        // cycle takes 4 s.
        co_await Engine::WaitForSeconds{2 * Effect::StepSeconds};
    }
}

Engine::Routine ScaleLoop(Engine::Ref<Effect> effect) {
    // The scale is only ever set to 1 or PulseScale, so the exact comparison with 1 is reliable.
    for (float scale = Effect::PulseScale; effect; scale = scale == 1 ? Effect::PulseScale : 1) {
        if (Engine::Image* image = effect->effectImage.Get())
            Engine::Tweens::Scale(image->transform(), scale, Effect::StepSeconds);
        co_await Engine::WaitForSeconds{2 * Effect::StepSeconds};
    }
}

}  // namespace

void DailyRewardItemEffect::Awake() {
    // The single fade takes its colour from initColor, so it has to be recorded before that fade
    // starts.
    if (effectImage) initColor = effectImage->color;
}

void DailyRewardItemEffect::OnEnable() {
    InitEffect();
}

void DailyRewardItemEffect::InitEffect() {
    if (!isLoopPlay) {
        OncePlayAlphaEffect();
        return;
    }
    LoopPlayAlphaEffect();
    LoopPlayScaleEffect();
}

void DailyRewardItemEffect::OncePlayAlphaEffect() {
    if (effectImage)
        Engine::Tweens::Color(*effectImage, WithAlpha(initColor, 0), StepSeconds);
}

void DailyRewardItemEffect::LoopPlayAlphaEffect() {
    StartCoroutine(AlphaLoop(this));
}

void DailyRewardItemEffect::LoopPlayScaleEffect() {
    StartCoroutine(ScaleLoop(this));
}

