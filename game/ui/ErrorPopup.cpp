/*
 * Builds and drives an error box with a confirm button and an optional refuse button. Show fills
 * in the texts, lays out the buttons and stores both callbacks; the click handlers pass the
 * matching one to AnswerAndHide. SetChangedConfirmButtonText and SetUserDataErrorText change what
 * Show has written, so they have to be called after it.
 */
#include "game/ui/ErrorPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/texts/ContextComponent.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

ErrorPopup* ErrorPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "ErrorPopup", parent);
    auto* box = root->AddComponent<ErrorPopup>();
    MessageBoxLayout::Attach(*box, root, {0, 30});
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    box->titleText = MessageBoxLayout::Label(world, panel, "Title", {0, 290}, {820, 90}, 52);
    Engine::Ref<ErrorPopup> self(box);
    ContextComponent* refuse = nullptr;
    box->noBtnRectTr = MessageBoxLayout::Button(
        world, panel, "No", -PairedButtonX, "NO",
        [self] {
            if (self) self->OnRefuseButtonClick();
        },
        &refuse);
    // Only the refuse label is kept for SetupLabels. The confirm caption is a plain text, because
    // Show and SetChangedConfirmButtonText write it directly.
    box->contextCompArray = {refuse};
    Engine::Text* confirm = nullptr;
    box->yesBtnRectTr = MessageBoxLayout::Button(
        world, panel, "Yes", 0,
        [self] {
            if (self) self->OnConfirmButtonClick();
        },
        &confirm);
    box->confrimButtonText = confirm;
    root->SetActive(false);
    return box;
}

void ErrorPopup::Initialize() {
    UIPopup::Initialize();
    SetupLabels(contextCompArray);
}

void ErrorPopup::Show(const std::string& message, std::function<void()> confirm,
                      const std::optional<std::string>& titleMessage, bool showRefuseBtn,
                      std::function<void()> refuse, bool isPlayAnim) {
    // A dropped call returns before anything is stored, so the box on screen keeps its own message
    // and callbacks.
    if (IsDisplayed() || message.empty()) return;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    if (confrimButtonText) confrimButtonText->text = UIText("YES");
    if (titleText) titleText->text = titleMessage ? *titleMessage : UIText("ERROR_TITLE");
    SetMessage(message);
    PlayShow(isPlayAnim);
    // A lone confirm button sits in the middle at x 0; with the refuse button at -200 it moves to
    // 200, so the pair is symmetrical.
    if (yesBtnRectTr) yesBtnRectTr->SetAnchoredPositionX(showRefuseBtn ? PairedButtonX : 0);
    if (noBtnRectTr) noBtnRectTr->gameObject().SetActive(showRefuseBtn);
    onConfirm = std::move(confirm);
    onRefuse = std::move(refuse);
    // Never on the back-key stack: an error waits for its answer.
    SetDisplayed(true);
}

void ErrorPopup::SetChangedConfirmButtonText() {
    if (confrimButtonText) confrimButtonText->text = UIText("ADVIDEONOTREADY_POPUP_CLOSE");
}

void ErrorPopup::SetUserDataErrorText() {
    if (!messageText) return;
    SetMessage(PopupText("USERINVENTORY_ERROR"));
    Engine::Ref<ErrorPopup> self(this);
    // Replaces the confirm callback given to Show, so the button now quits instead of running the
    // caller's action.
    onConfirm = [self] {
        if (self) self->QuitError();
    };
}

void ErrorPopup::QuitError() {
    world().Quit();
}

void ErrorPopup::OnConfirmButtonClick() {
    // Clicks are ignored unless the box is displayed, so a stored callback cannot run while it is
    // hidden.
    if (IsDisplayed()) AnswerAndHide(*this, onConfirm);
}

void ErrorPopup::OnRefuseButtonClick() {
    if (IsDisplayed()) AnswerAndHide(*this, onRefuse);
}

}  // namespace Vantor::UI
