/*
 * Builds the question box from the shared message-box layout and decides when to put it up. A
 * finished game goes through ShouldActiveReivewPopup, which keeps its count in the player's data;
 * Yes goes through OnYesButtonClick and No just hides the box.
 */
#include "game/shop/ReviewPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/ui/MessageBoxLayout.h"

using Vantor::UI::MessageBoxLayout;

ReviewPopup* ReviewPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "ReviewPopup", parent);
    auto* popup = root->AddComponent<ReviewPopup>();
    MessageBoxLayout::Attach(*popup, root, {0, 60});
    popup->messageText->text = UIText("REVIEW_DESC_1") + "\n" + UIText("REVIEW_DESC_2");
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    Engine::Ref<ReviewPopup> self(popup);
    MessageBoxLayout::Button(world, panel, "No", -200, "NO", [self] {
        if (self) self->Hide(false);
    });
    MessageBoxLayout::Button(world, panel, "Yes", 200, "YES", [self] {
        if (self) self->OnYesButtonClick();
    });
    return popup;
}

void ReviewPopup::OnYesButtonClick() {
    if (PlayerData* player = PlayerData::InstanceOrNull()) {
        // A failed write is reported by the account; the page opens all the same.
        player->UpdateReviewConfirm();
        player->OnLinkAppStore();
    }
    Hide(false);
}

void ReviewPopup::ShouldActiveReivewPopup(PlayerData& player) {
    // The count lives in PlayerData, not here. With GamesPerQuestion at 3, counts 1 and 2 return
    // early; 3 is set back to 0 and shows the box, so a No brings the next question three games
    // later.
    ++player.playGameCount;
    if (player.isReviewConfirm || player.playGameCount < GamesPerQuestion) return;
    player.playGameCount = 0;
    Show(true);
}
