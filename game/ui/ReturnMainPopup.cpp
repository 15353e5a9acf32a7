/*
 * Asks a yes-or-no question before the player leaves the course. The Show overload picks the text,
 * and the one that takes a callback also changes what yes does. OnReturnMain runs that callback if
 * there is one, else returns to the main scene, and then hides the box.
 */
#include "game/ui/ReturnMainPopup.h"

#include "engine/scene/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/texts/ContextComponent.h"
#include "game/ui/MessageBoxLayout.h"

using Vantor::UI::MessageBoxLayout;

ReturnMainPopup* ReturnMainPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "ReturnMainPopup", parent);
    auto* popup = root->AddComponent<ReturnMainPopup>();
    MessageBoxLayout::Attach(*popup, root, {0, 60});
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    Engine::Ref<ReturnMainPopup> self(popup);
    ContextComponent* no = nullptr;
    ContextComponent* yes = nullptr;
    MessageBoxLayout::Button(
        world, panel, "No", -200, "NO",
        [self] {
            if (self) self->Hide(false);
        },
        &no);
    MessageBoxLayout::Button(
        world, panel, "Yes", 200, "YES",
        [self] {
            if (self) self->OnReturnMain();
        },
        &yes);
    // Initialize passes these to SetupLabels, so they must be stored before it runs.
    popup->contextCompArray = {no, yes};
    return popup;
}

void ReturnMainPopup::Initialize() {
    UIPopup::Initialize();
    Vantor::UI::SetupLabels(contextCompArray);
}

void ReturnMainPopup::Show(bool bPlayAnim) {
    SetMessage(PopupText("RETURN_MAIN"));
    UIPopup::Show(bPlayAnim);
}

void ReturnMainPopup::Show(std::function<void()> resultCallback) {
    SetMessage(PopupText("TUTORIAL_QUIT"));
    onClick = std::move(resultCallback);
    UIPopup::Show(true);
}

void ReturnMainPopup::OnReturnMain() {
    // The answer or the scene change may destroy this popup, so the reference is checked again
    // before hiding.
    Engine::Ref<ReturnMainPopup> self(this);
    // Running a copy keeps the function alive even if the answer replaces `onClick`.
    if (auto answer = onClick) {
        answer();
    } else {
        const auto& connection = Vantor::MatchConnection::Of(world());
        // Reported before leaving, and just for games against another player or the AI.
        if (connection.IsMultiPlay() || connection.IsAIPlay())
            MatchAccount::Of(world()).ReportAchievement("QuitGame", 1);
        if (auto* gm = Vantor::GameManager::Instance()) gm->ReturnToMainScene();
    }
    if (self) self->Hide(false);
}
