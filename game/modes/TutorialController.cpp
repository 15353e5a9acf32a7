/*
 * Leads the player through the tutorial as a chain of steps. A step shows a bubble and stores in
 * onNextStep what the next touch does, or clears it and sets isUpdate, so that Update watches for
 * the player's own action instead. currentStep selects the watcher, and isTouch keeps touches
 * closed until a bubble has had time to open. OnStartUp has to run first, since it finds the
 * golfer and opens step 1. The last touch and the quit question both end in SetTutorialReward.
 */
#include "game/modes/TutorialController.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchScreens.h"
#include "game/core/TutorialGolfer.h"
#include "game/core/UIController.h"
#include "game/modes/SingleplayAccount.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"
#include "game/ui/UIPopup.h"

namespace Vantor {

namespace {

GameManager* Manager() {
    return GameManager::Instance();
}

}  // namespace

bool TutorialController::IsShown(const Engine::Ref<Engine::GameObject>& object) {
    return object && object->activeSelf();
}

void TutorialController::SetShown(const Engine::Ref<Engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

void TutorialController::SetPulling(bool value) {
    if (golfer) golfer->IsUsePulling = value;
}

void TutorialController::SetControl(bool value) {
    if (GameManager* gm = Manager()) gm->SetEnableControl(value);
}

// ---- set-up ----

void TutorialController::Start() {
    // In any other match the object switches itself off, and the skip button is not turned on.
    if (!MatchConnection::Of(world()).IsTutorial()) {
        gameObject().SetActive(false);
        return;
    }
    SetShown(skipButtonObj, true);
}

void TutorialController::Init() {
    if (ballList) {
        ballList->HideButton();
        ballList->SetupMyPlayerTemplate(listItemId);
    }
    SetShown(touchRect, true);
    if (avatar) {
        avatar->SetCurrentAvatar(true);
        avatar->OnUpdate(EBallFlightType::None, false);
    }
}

void TutorialController::OnStartUp() {
    GameManager* gm = Manager();
    // The cast gives null when the current golfer isn't a TutorialGolfer, which is why later uses
    // of golfer are checked.
    golfer = gm ? dynamic_cast<TutorialGolfer*>(gm->CurrentGolfer()) : nullptr;
    SetPulling(true);
    SetControl(false);
    OnStep1();
}

// ---- bubbles ----

void TutorialController::ShowScriptPopup(int index) {
    // The other bubbles are scaled to zero and not deactivated, so at most one is visible. Scaling
    // the chosen one to zero first lets it grow from nothing.
    for (int i = 0; i < static_cast<int>(listScriptes.size()); ++i) {
        Engine::GameObject* bubble = listScriptes[static_cast<size_t>(i)].Get();
        if (!bubble) continue;
        if (i != index) {
            bubble->transform().SetLocalScale({0, 0, 1});
            continue;
        }
        bubble->SetActive(true);
        bubble->transform().SetLocalScale({0, 0, 1});
        Engine::Tweens::Scale(bubble->transform(), Engine::Vector3{1, 1, 1}, 0.3f);
    }
    // The 0.3 seconds match the growing of the bubble. No wait starts while touches are already
    // open: from step 1 to step 2 isTouch stays true, and a touch counts at once.
    if (!isTouch) StartCoroutine(WaitForEnableTouch());
}

void TutorialController::HideScriptPopup(int index) {
    if (index < 0 || index >= static_cast<int>(listScriptes.size())) return;
    if (Engine::GameObject* bubble = listScriptes[static_cast<size_t>(index)].Get())
        bubble->transform().SetLocalScale({0, 0, 1});
}

void TutorialController::ShowAvatarAndPopup(int index) {
    if (avatar) avatar->Show();
    ShowScriptPopup(index);
}

void TutorialController::HideAvatar() {
    if (avatar) avatar->Hide();
    // The step's enum value is used as the bubble's index, so EStep and listScriptes have to keep
    // the same order.
    HideScriptPopup(static_cast<int>(currentStep));
}

Engine::Routine TutorialController::WaitForEnableTouch() {
    co_await Engine::WaitForSeconds{0.3f};
    isTouch = true;
}

bool TutorialController::IsHintShown() const {
    return messagePopup && messagePopup->IsDisplayed();
}

std::string TutorialController::HintText() const {
    return messagePopup ? messagePopup->GetMessage() : std::string();
}

// An open hint just changes its text. The step watchers can therefore call this every frame
// without opening the popup again.
void TutorialController::ShowHint(const char* key) {
    if (!messagePopup) return;
    const std::string text = UI::UIPopup::PopupText(key);
    if (messagePopup->IsDisplayed())
        messagePopup->SetMessage(text);
    else
        messagePopup->Show(true, text);
}

void TutorialController::HideHint() {
    if (messagePopup && messagePopup->IsDisplayed()) messagePopup->Hide(false);
}

// ---- touches ----

void TutorialController::OnTouch() {
    if (!isTouch || !onNextStep) return;
    // The step being called assigns onNextStep, which would destroy the function while it runs;
    // the copy keeps it alive.
    std::function<void()> next = onNextStep;
    next();
}

// ---- the steps ----

void TutorialController::OnStep1() {
    currentStep = EStep::Step1;
    ShowAvatarAndPopup(0);
    onNextStep = [this] { OnStep2(); };
}

void TutorialController::OnStep2() {
    currentStep = EStep::Step2;
    ShowScriptPopup(1);
    onNextStep = [this] { OnAimPhase(); };
}

// currentStep stays at Step2, so Update sends each frame to UpdateStep2. Touches are closed and
// control is open: the player now has to swipe.
void TutorialController::OnAimPhase() {
    HideAvatar();
    SetShown(animSwipeFinger, true);
    SetShown(swipeArrow, true);
    SetControl(true);
    isTouch = false;
    isUpdate = true;
    onNextStep = nullptr;
}

void TutorialController::UpdateStep2() {
    if (cameraCtrl) {
        // Both flags stay set once reached, so the player can turn right and left in either order.
        // Turning to SwingTurn and then to -SwingTurn completes the step.
        const float turn = cameraCtrl->transform().rotation().y;
        if (turn >= SwingTurn) isRightComplete = true;
        if (turn <= -SwingTurn) isLeftComplete = true;
    }
    if (isRightComplete && isLeftComplete) {
        // Cleared before the wait; otherwise the next frame would find both flags set and start
        // step 3 a second time.
        isUpdate = false;
        SetControl(false);
        HideHint();
        SetShown(animSwipeFinger, false);
        SetShown(swipeArrow, false);
        if (cameraCtrl) cameraCtrl->SetResetTransform();
        if (golfer) golfer->ResetBallRotate();
        onNextStep = nullptr;
        StartCoroutine(WaitForShowStep3());
    } else if ((isRightComplete || isLeftComplete) && !IsHintShown()) {
        // One way done: the other way now.
        HideHint();
        ShowHint("TUTORIAL_1");
    }
}

Engine::Routine TutorialController::WaitForShowStep3() {
    co_await Engine::WaitForSeconds{0.5f};
    OnStep3();
}

void TutorialController::OnStep3() {
    currentStep = EStep::Step3;
    ShowAvatarAndPopup(2);
    onNextStep = [this] { OnStep4(); };
}

void TutorialController::OnStep4() {
    currentStep = EStep::Step4;
    HideScriptPopup(2);
    onNextStep = nullptr;
    GameManager* gm = Manager();
    // With the ball in flight just the bubble is closed, and the fingers, control and watching
    // stay as they are.
    if (gm && gm->GameState() == EGameState::Shooting) return;
    if (avatar) avatar->Hide();
    SetShown(animPullFinger, true);
    SetShown(pullArrow, true);
    SetControl(true);
    if (golfer) golfer->IsUsableBall = true;
    // OnUpdateStep4 does nothing outside the Ready state.
    if (gm) gm->SetGameReady();
    isTouch = false;
    isUpdate = true;
}

void TutorialController::OnUpdateStep4() {
    GameManager* gm = Manager();
    if (!gm || gm->GameState() != EGameState::Ready) return;
    if (controllerUI && controllerUI->IsCanShooting()) {
        SetShown(animPullFinger, false);
        SetShown(pullArrow, false);
        // Letting go of a sufficient pull closes the hint. The return keeps the full-pull check
        // below from opening it again in the same frame.
        if (world().GetSystem<Engine::Input>().GetMouseButtonUp() && IsHintShown()) {
            HideHint();
            return;
        }
    } else {
        SetShown(animPullFinger, true);
        SetShown(pullArrow, true);
        ShowHint(isFailedFieldIn ? "TUTORIAL_6" : "TUTORIAL_2");
    }
    // Runs after the branches above, so at full pull this text replaces the one they set.
    if (controllerUI && controllerUI->GetDistYRate() >= 1.f) ShowHint("TUTORIAL_4");
}

// Aiming and pulling are locked while the bubble is read. Step 4 closed touches, so they open
// again after the bubble's short wait.
void TutorialController::OnStep5() {
    currentStep = EStep::Step5;
    isUpdate = false;
    SetControl(false);
    SetPulling(false);
    ShowAvatarAndPopup(4);
    onNextStep = [this] { OnStep6(); };
}

void TutorialController::OnStep6() {
    currentStep = EStep::Step6;
    HideScriptPopup(4);
    ShowScriptPopup(5);
    // Cleared after ShowScriptPopup: coming from a touch, isTouch was still true there and no wait
    // was started. Touches thus stay closed until step 7 shows its bubble.
    isTouch = false;
    onNextStep = nullptr;
    SetShown(touchRect, false);
    SetShown(animBallButtonFinger, true);
    SetControl(true);
    if (ballList) ballList->ShowButton();
    isUpdate = true;
}

// Works from two facts each frame: whether the ball list is open and whether the second entry of
// listItemId is chosen. Open, it points at the item until it is chosen. Closed without it, it
// points back at the button and blocks pulling; closed with it, it allows the shot.
void TutorialController::OnUpdateStep6() {
    GameManager* gm = Manager();
    const std::string chosen = ballList ? ballList->SelectedItemID : std::string();
    // The size check guards the index; with fewer than two entries no ball counts as the special
    // one.
    const bool special = listItemId.size() > 1 && chosen == listItemId[1];
    if (ballList && ballList->IsDisplayed()) {
        // The flag makes this happen once, the first time the list opens.
        if (!isHideAvatar) {
            isHideAvatar = true;
            HideAvatar();
        }
        SetShown(animBallButtonFinger, false);
        SetShown(ballListFX, false);
        // The finger's visibility also marks that the hint was given, so the hint isn't repeated
        // each frame.
        if (!special && !IsShown(animBallItemFinger)) {
            SetShown(animBallItemFinger, true);
            ShowHint("TUTORIAL_3");
            return;
        }
        if (special) {
            SetShown(animBallItemFinger, false);
            HideHint();
        }
        return;
    }
    // The list was just closed.
    SetShown(animBallItemFinger, false);
    const bool flying = gm && gm->GameState() == EGameState::Shooting;
    if (!special) {
        if (!IsShown(animBallButtonFinger)) {
            SetShown(animBallButtonFinger, true);
            SetShown(ballListFX, true);
            if (gm && gm->GameState() == EGameState::Ready) ShowHint("TUTORIAL_3");
        }
        SetPulling(false);
    } else if (!flying) {
        ShowHint(isFailedFieldIn ? "TUTORIAL_6" : "TUTORIAL_4");
        SetPulling(true);
    }
    // In flight the hint goes, whichever ball was chosen.
    if (flying) HideHint();
}

void TutorialController::OnStep7() {
    currentStep = EStep::Step7;
    isUpdate = false;
    SetPulling(false);
    SetControl(false);
    HideHint();
    HideScriptPopup(5);
    // The box was taken on an earlier run: the last bubble says so instead.
    if (!SingleplayAccount::Of(world()).IsTutorialBox() && lastScriptText)
        lastScriptText->text = UI::UIPopup::PopupText("TUTORIAL_5");
    ShowAvatarAndPopup(6);
    SetShown(touchRect, true);
    onNextStep = [this] { SetTutorialReward(); };
}

// ---- the end ----

void TutorialController::SetTutorialReward() {
    // The last touch and the quit question can both arrive here; the flag lets the first one
    // through, so completion is reported once.
    if (ended) return;
    ended = true;
    onNextStep = nullptr;
    isUpdate = false;
    SingleplayAccount::Of(world()).SetTutorialComplete();
    MatchScreens::Of(world()).ShowLoading();
    HideScriptPopup(static_cast<int>(currentStep));
    SetShown(touchRect, false);
    if (GameManager* gm = Manager()) gm->ReturnToMainScene();
}

void TutorialController::OnTutorialComplete(const std::string&, const std::vector<std::string>&) {
    HideScriptPopup(static_cast<int>(currentStep));
    SetShown(touchRect, false);
    if (GameManager* gm = Manager()) gm->ReturnToMainScene();
}

void TutorialController::ReturnToMainScenePopup() {
    auto* im = InterfaceManager::Instance();
    UI::UIPopup* question = im ? im->GetPopup("returnMain") : nullptr;
    if (!question) return;
    Engine::Ref<TutorialController> self(this);
    // The Ref is checked when the popup answers, since the controller may be gone by then.
    auto quit = [self] {
        if (TutorialController* c = self.Get()) c->SetTutorialReward();
    };
    // The dedicated popup takes the quit action directly. A plain popup gets it as its click
    // action, along with the question text.
    if (auto* leave = dynamic_cast<ReturnMainPopup*>(question)) {
        leave->Show(quit);
        return;
    }
    question->onClickAction = quit;
    question->Show(true);
    question->SetMessage(UI::UIPopup::PopupText("TUTORIAL_QUIT"));
}

void TutorialController::Update() {
    Engine::Input& input = world().GetSystem<Engine::Input>();
    // Handled before the isUpdate test, so the player can also leave while a bubble waits for a
    // touch. With a popup open the key is left pending.
    if (input.backKeyPending() && !MatchScreens::Of(world()).IsDisplayedPopup()) {
        input.TakeBackKey();
        ReturnToMainScenePopup();
    }
    if (!isUpdate) return;
    switch (currentStep) {
        case EStep::Step2: UpdateStep2(); break;
        case EStep::Step4: OnUpdateStep4(); break;
        case EStep::Step6: OnUpdateStep6(); break;
        default: break;
    }
}

}  // namespace Vantor
