/*
 * Feeds touches to the input control only while the tutorial allows pulling and no shot is
 * running. A held touch moves the pull; its release shoots or cancels it.
 */
#include "game/core/TutorialGolfer.h"

#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/InputControl.h"

namespace Vantor {

void TutorialGolfer::ResetBallRotate() {
    if (Ball) Ball->transform().SetRotation(Engine::Quaternion::identity());
}

void TutorialGolfer::UpdateInput() {
    if (!hasAuthority() || !inputCtrl || !inputCtrl->bUsable) return;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->GameState() == EGameState::Shooting || !IsUsePulling) return;
    Touch touch = ReadTouch();
    if (touch.released) {
        // A release shoots only from the Ready state and when the input control reports a shot;
        // otherwise the pull is dropped.
        if (inputCtrl->IsShooting() && gm->GameState() == EGameState::Ready) {
            StartShooting();
            inputCtrl->Reset(true);
        } else {
            inputCtrl->Reset(false);
        }
    } else if (touch.held) {
        // Cleared before the position is passed on, so that step already sees no held ball.
        if (!IsUsableBall) inputCtrl->HasBall = false;
        PassInput(touch.position);
    }
}

}  // namespace Vantor
