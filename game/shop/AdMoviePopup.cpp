/*
 * Builds and runs a popup that offers a reward and asks for a yes or no. Build lays out every
 * possible reward once and leaves the popup hidden; each Show then fills in the amounts, picks
 * which reward object is visible and stores the two actions. The buttons run the stored action and
 * then hide the popup, so the actions last set by Show are the ones that count.
 */
#include "game/shop/AdMoviePopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

AdMoviePopup* AdMoviePopup::Build(Engine::World& world, Engine::GameObject* parent,
                                  const char* name, const std::string& titleKey) {
    using L = ShopLayout;
    Engine::GameObject* root = MessageBoxLayout::Root(world, name, parent);
    auto* popup = root->AddComponent<AdMoviePopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    popup->messageText = L::Label(world, "Title", panel, {0, 270}, {820, 100}, 48);
    popup->messageText->text = UIPopup::UIText(titleKey);
    Engine::GameObject* coin = L::Object(world, "Coin", panel, {0, -70}, {400, 200});
    L::Picture(world, "Icon", coin, {-80, 0}, {150, 150}, "Coin");
    popup->textCoin = L::Label(world, "Amount", coin, {90, 0}, {200, 90}, 56, L::TextDark);
    // The jewel, ball and random ball objects share the position {0, 110}, so at most one of them
    // may be active at a time; Show sees to that. The coin object sits below them and stays on.
    Engine::GameObject* jewel = L::Object(world, "Jewelry", panel, {0, 110}, {400, 200});
    L::Picture(world, "Icon", jewel, {-80, 0}, {150, 150}, "Jewelry");
    popup->textJewelry = L::Label(world, "Amount", jewel, {90, 0}, {200, 90}, 56, L::TextDark);
    popup->jewelryObject = jewel;
    Engine::GameObject* ball = L::Object(world, "Ball", panel, {0, 110}, {400, 200});
    // Kept in a member because Show changes this sprite for each offer; the random ball's picture
    // is fixed and needs no reference.
    popup->imageBall = L::Picture(world, "Icon", ball, {-80, 0}, {150, 150}, "img_ball");
    popup->textBall1 = L::Label(world, "Count", ball, {90, 0}, {200, 90}, 56, L::TextDark);
    popup->normalBallObject = ball;
    Engine::GameObject* random = L::Object(world, "RandomBall", panel, {0, 110}, {400, 200});
    L::Picture(world, "Icon", random, {-80, 0}, {150, 150}, "card_back");
    popup->textBall2 = L::Label(world, "Count", random, {90, 0}, {200, 90}, 56, L::TextDark);
    popup->randomBallObject = random;
    // The handlers hold a Ref and test it, so a click does nothing once the popup is gone.
    Engine::Ref<AdMoviePopup> self(popup);
    MessageBoxLayout::Button(world, panel, "Cancel", -200, "VIDEO_SHARE_POPUP_ CANCEL", [self] {
        if (self) self->OnCancleButtonClick();
    });
    MessageBoxLayout::Button(world, panel, "Confirm", 200, "REWARD_LIST_CONFIRM", [self] {
        if (self) self->OnConfirmButtonClick();
    });
    root->SetActive(false);
    return popup;
}

void AdMoviePopup::Show(int coin, int jewelry, const std::string& spriteBall, int ballCount,
                        bool randomBall, std::function<void()> onConrimAction,
                        std::function<void()> onCancelAction) {
    if (textCoin) textCoin->text = std::to_string(coin);
    if (textJewelry) textJewelry->text = std::to_string(jewelry);
    if (imageBall) imageBall->sprite = spriteBall;
    if (textBall1) textBall1->text = std::to_string(ballCount);
    if (textBall2) textBall2->text = std::to_string(ballCount);
    // Jewels win over balls: with jewelry 5 and ballCount 3 only the jewel object shows. With
    // jewelry 0, randomBall chooses between the two ball objects.
    const bool jewels = jewelryObject && jewelry > 0;
    if (jewelryObject) jewelryObject->SetActive(jewels);
    if (normalBallObject) normalBallObject->SetActive(!jewels && !randomBall);
    if (randomBallObject) randomBallObject->SetActive(!jewels && randomBall);
    onConfirm = std::move(onConrimAction);
    onCancel = std::move(onCancelAction);
    UIPopup::Show(true);
}

void AdMoviePopup::OnConfirmButtonClick() {
    if (onConfirm) {
        world().log.Info("OnConfirmButtonClick onConfirm");
        // Showing the popup again assigns a new onConfirm; running the member directly would then
        // destroy the function while it is still executing.
        auto action = onConfirm;  // it may show this popup again
        action();
    }
    Hide(true);
}

void AdMoviePopup::OnCancleButtonClick() {
    // Runs a copy for the same reason as the confirm button. With no action set, the popup just
    // hides.
    if (auto action = onCancel) action();
    Hide(true);
}

}  // namespace Vantor::UI
