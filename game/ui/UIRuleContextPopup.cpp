/*
 * Fits the rules popup to its message and releases the game from the start button, which Build
 * wires to OnStartButtonClick.
 */
#include "game/ui/UIRuleContextPopup.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

void UIRuleContextPopup::SetMessage(const std::string& message) {
    UIPopup::SetMessage(message);
    if (!ownRect_) ownRect_ = GetComponent<Engine::RectTransform>();
    // The canvases are updated first so that the line count reflects the new text.
    Engine::Canvas::ForceUpdateCanvases(world());
    if (!messageText) return;
    int lines = messageText->lineCount();
    if (lines < 3) return;
    messageText->fontSize = 73;
    // Three lines only change the font size; five add (5 - 3) * 100 = 200 to the height. The count
    // was taken before the font changed.
    if (ownRect_ && lines > 3) {
        Engine::Vector2 size = ownRect_->sizeDelta();
        ownRect_->SetSizeDelta({size.x, size.y + static_cast<float>(lines - 3) * 100});
    }
}

// Without a game manager the popup still closes.
void UIRuleContextPopup::OnStartButtonClick() {
    if (GameManager* gm = GameManager::Instance()) gm->SetGameReady();
    Hide(false);
}

UIRuleContextPopup* UIRuleContextPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "RulePopup", parent);
    auto* popup = root->AddComponent<UIRuleContextPopup>();
    MessageBoxLayout::Attach(*popup, root, {0, 60});
    Engine::Ref<UIRuleContextPopup> self(popup);
    MessageBoxLayout::Button(world, MessageBoxLayout::Panel(root), "Start", 0, "BTN_START", [self] {
        if (self) self->OnStartButtonClick();
    });
    return popup;
}

}  // namespace Vantor::UI
