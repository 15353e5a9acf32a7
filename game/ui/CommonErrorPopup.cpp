/*
 * Builds a two-button message box and runs the stored answer of whichever button is clicked. Show
 * stores the answers, and both click handlers go through AnswerOnce.
 */
#include "game/ui/CommonErrorPopup.h"

#include "engine/scene/GameObject.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

namespace {

// Runs the answer once: it is cleared before it runs.
void AnswerOnce(UIPopup& box, std::function<void()>& answer) {
    // Moving the answer to a local first means that an answer which shows the box again can store
    // a new callback without it being wiped afterwards. The explicit null is needed because a
    // moved-from std::function has an unspecified value.
    std::function<void()> run = std::move(answer);
    answer = nullptr;
    AnswerAndHide(box, run);
}

}  // namespace

CommonErrorPopup* CommonErrorPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "CommonErrorPopup", parent);
    auto* box = root->AddComponent<CommonErrorPopup>();
    MessageBoxLayout::Attach(*box, root, {0, 60});
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    Engine::Ref<CommonErrorPopup> self(box);
    MessageBoxLayout::Button(world, panel, "No", -200, "NO", [self] {
        if (self) self->OnCancleButtonClick();
    });
    MessageBoxLayout::Button(world, panel, "Yes", 200, "YES", [self] {
        if (self) self->OnConfirmButtonClick();
    });
    root->SetActive(false);
    return box;
}

void CommonErrorPopup::Show(const std::string& message, std::function<void()> onConrimAction,
                            std::function<void()> onCancelAction) {
    if (!message.empty()) SetMessage(message);
    if (onConrimAction) {
        onConfirm = std::move(onConrimAction);
    } else {
        // Storing a closing callback replaces any confirm left from an earlier Show, so an old
        // action cannot run for a new message.
        Engine::Ref<CommonErrorPopup> self(this);
        onConfirm = [self] {
            if (self) self->HidePopup();
        };
    }
    if (onCancelAction) onCancel = std::move(onCancelAction);
    // The Show declared in this class hides the base overloads, so the call has to be qualified.
    UIPopup::Show(true);
}

void CommonErrorPopup::OnConfirmButtonClick() {
    AnswerOnce(*this, onConfirm);
}

void CommonErrorPopup::OnCancleButtonClick() {
    AnswerOnce(*this, onCancel);
}

}  // namespace Vantor::UI
