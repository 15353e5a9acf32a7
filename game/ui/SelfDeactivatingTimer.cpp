/*
 * Adds up frame time until `duration` is reached, then switches its object off; each enable starts
 * the count again from zero.
 */
#include "game/ui/SelfDeactivatingTimer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void SelfDeactivatingTimer::OnEnable() {
    ElapsedTime = 0;
    OnStart.Invoke();
}

void SelfDeactivatingTimer::Start() {
    ElapsedTime = 0;
    TakeDuration();
}

void SelfDeactivatingTimer::Update() {
    ElapsedTime += world().time.deltaTime;
    if (duration <= ElapsedTime) OnClickComplete();
}

void SelfDeactivatingTimer::OnDisable() {
    gameObject().SetActive(false);
}

void SelfDeactivatingTimer::OnClickComplete() {
    ElapsedTime = 0;
    // The object is already off when the OnComplete listeners run.
    gameObject().SetActive(false);
    OnComplete.Invoke();
}

