/*
 * Fades a bubble's picture and text in together, then lets a coroutine fade them out and switch
 * the object off.
 */
#include "game/ui/BubbleEffect.h"

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/ui/UIPopup.h"

namespace {

void FadeTo(BubbleEffect& bubble, float alpha, float duration) {
    if (bubble.upgradePopup) Engine::Tweens::Color(*bubble.upgradePopup, {1, 1, 1, alpha}, duration);
    if (bubble.upgradePopupText1)
        Engine::Tweens::Color(*bubble.upgradePopupText1, {0, 0, 0, alpha}, duration);
}

Engine::Routine FadeOutAfter(Engine::Ref<BubbleEffect> bubble, float time) {
    co_await Engine::WaitForSeconds{time};
    // The bubble may be destroyed during either wait, so the Ref is tested again after each one.
    if (!bubble) co_return;
    FadeTo(*bubble, 0, BubbleEffect::FadeOut);
    co_await Engine::WaitForSeconds{BubbleEffect::FadeOut};
    if (bubble) bubble->gameObject().SetActive(false);
}

}  // namespace

void BubbleEffect::StartEffect() {
    FadeTo(*this, 1, FadeIn);
    if (upgradePopupText1) upgradePopupText1->text = Vantor::UI::UIPopup::UIText("REWARD_VIDEO_INFO");
    // The wait starts along with the fade-in: full opacity at 0.1 s, fade-out from 1 s, object off
    // at 1.5 s.
    DellayActive(1);
}

void BubbleEffect::DellayActive(float time) {
    StartCoroutine(FadeOutAfter(this, time));
}

