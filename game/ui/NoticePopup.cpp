/*
 * Shows a message either as a question with buttons or for a set time without them. Both Show
 * forms first ask Opens, then switch the object and its buttons, and end in Open, which sets the
 * text, plays the animation and marks the box as displayed. That mark drives the rest: it turns
 * away further Show calls and lets a button tap through just while the box is up.
 */
#include "game/ui/NoticePopup.h"

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/texts/ContextComponent.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

namespace {

Engine::Routine HideAfter(Engine::Ref<NoticePopup> box, float duration) {
    co_await Engine::WaitForSeconds{duration};
    if (box) box->Hide(false);
}

void SetActive(const Engine::Ref<Engine::RectTransform>& rt, bool value) {
    if (rt) rt->gameObject().SetActive(value);
}

}  // namespace

NoticePopup* NoticePopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "NoticePopup", parent);
    auto* box = root->AddComponent<NoticePopup>();
    MessageBoxLayout::Attach(*box, root, {0, 60});
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    // The button callbacks hold a Ref rather than the raw pointer, so a tap after the box is gone
    // does nothing.
    Engine::Ref<NoticePopup> self(box);
    ContextComponent* no = nullptr;
    ContextComponent* yes = nullptr;
    box->noBtnRectTr = MessageBoxLayout::Button(
        world, panel, "No", -PairedButtonX, "NO",
        [self] {
            if (self) self->OnNoButtonClick();
        },
        &no);
    // Placed in the middle for a lone button; the question form of Show moves it to 200 when the
    // no button joins it.
    box->yesBtnRectTr = MessageBoxLayout::Button(
        world, panel, "Yes", 0, "YES",
        [self] {
            if (self) self->OnYesButtonClick();
        },
        &yes);
    box->contextCompArray = {no, yes};
    root->SetActive(false);
    return box;
}

void NoticePopup::Initialize() {
    UIPopup::Initialize();
    SetupLabels(contextCompArray);
}

void NoticePopup::Open(const std::string& message, bool isPlayAnim) {
    SetMessage(message);
    PlayShow(isPlayAnim);
    // Only a box with isForceHide joins the back-key stack, so the back key passes over the
    // others. The manager must exist by then, as its instance is used unchecked.
    if (isForceHide) InterfaceManager::Instance()->AddDisplayedPopup(this);
    SetDisplayed(true);
}

void NoticePopup::Show(const std::string& message, std::function<void()> confirm,
                       bool showRefuseBtn, std::function<void()> refuse, bool isPlayAnim) {
    if (!Opens(message)) return;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    SetActive(yesBtnRectTr, true);
    // Set on each call, since the box is reused and the last question may have left the button in
    // the other place.
    if (yesBtnRectTr) yesBtnRectTr->SetAnchoredPositionX(showRefuseBtn ? PairedButtonX : 0);
    SetActive(noBtnRectTr, showRefuseBtn);
    // Stored only after the Opens check, so a dropped call cannot replace the callbacks of the
    // question on screen.
    onConfirm = std::move(confirm);
    onRefuse = std::move(refuse);
    Open(message, isPlayAnim);
}

void NoticePopup::Show(const std::string& message, float duration, bool isPlayAnim) {
    if (!Opens(message)) return;
    // The object has to be active before the coroutine below is started on it.
    gameObject().SetActive(true);
    SetActive(yesBtnRectTr, false);
    SetActive(noBtnRectTr, false);
    Open(message, isPlayAnim);
    // Ends with the box's object, so an earlier close (the back key) stops it.
    StartCoroutine(HideAfter(this, duration));
}

void NoticePopup::ShowUIText(const std::string& textId) {
    Show(UIText(textId), {}, false, {}, true);
}

void NoticePopup::ShowUITextEmptyNotShow(const std::string& textId) {
    const std::string text = UIText(textId);
    if (!text.empty()) Show(text, {}, false, {}, true);
}

void NoticePopup::OnYesButtonClick() {
    // A tap that arrives when the box is no longer displayed is ignored, so the answer cannot run
    // twice.
    if (IsDisplayed()) AnswerAndHide(*this, onConfirm);
}

void NoticePopup::OnNoButtonClick() {
    if (IsDisplayed()) AnswerAndHide(*this, onRefuse);
}

bool NoticePopup::RefuseButtonShown() const {
    return noBtnRectTr && noBtnRectTr->gameObject().activeSelf();
}

}  // namespace Vantor::UI
