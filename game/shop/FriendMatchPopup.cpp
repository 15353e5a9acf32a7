/*
 * Slides a banner in and out by moving its anchored y between originPosY and the same value with
 * the opposite sign. Initialize records the hidden position, and Show and the two button handlers
 * then start UpdateAnimation in the direction they need. Yes also asks PlayerData to join the
 * match, before the banner leaves. The handlers do not call Hide: the slide alone takes the banner
 * out of view.
 */
#include "game/shop/FriendMatchPopup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

void FriendMatchPopup::Initialize() {
    UIPopup::Initialize();
    if (Engine::RectTransform* rt = RectTr()) originPosY = rt->anchoredPosition().y;
}

void FriendMatchPopup::Show(bool, const std::string& message) {
    // A banner slides; it does not punch.
    UIPopup::Show(false, message);
    StartCoroutine(UpdateAnimation(true));
}

void FriendMatchPopup::OnYesButtonClick() {
    if (PlayerData* player = PlayerData::InstanceOrNull()) player->OnJoinFriendMatch();
    StartCoroutine(UpdateAnimation(false));
}

void FriendMatchPopup::OnNoButtonClick() {
    StartCoroutine(UpdateAnimation(false));
}

Engine::Routine FriendMatchPopup::UpdateAnimation(bool isShow) {
    Engine::RectTransform* rt = RectTr();
    if (!rt) co_return;
    float t = 0;
    // Starting from the present y, not from a fixed end, keeps the banner from jumping when a
    // button is tapped before it has fully come down.
    const float start = rt->anchoredPosition().y;
    const float target = isShow ? -originPosY : originPosY;
    while (t < animDuration) {
        t += world().time.deltaTime;
        // Clamped to 1 so the last step lands exactly on the target though t overshoots. From 300
        // to -300, half the duration gives y 0.
        const float k = animDuration > 0 ? std::min(1.f, t / animDuration) : 1.f;
        rt->SetAnchoredPositionY(start + (target - start) * k);
        co_await Engine::NextFrame{};
    }
}

FriendMatchPopup* FriendMatchPopup::Build(Engine::World& world, Engine::GameObject* parent) {
    // Hangs from the top edge; out of view as far above it as it comes down when shown.
    Engine::GameObject* root = Engine::CreateUiObject(world, "FriendMatchPopup", parent);
    auto* layer = root->AddComponent<Engine::Canvas>();
    layer->overrideSorting = true;
    layer->sortingOrder = 20;
    auto* rt = root->GetComponent<Engine::RectTransform>();
    // Anchored to the top edge by its middle. With height 420, y 300 puts the lower edge 90 above
    // the screen, and y -300 puts the upper edge 90 below its top.
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({1000, 420});
    rt->SetAnchoredPosition({0, 300});
    root->AddComponent<Engine::Image>()->sprite = "popup_panel";
    auto* popup = root->AddComponent<FriendMatchPopup>();
    popup->id = "friendMatch";
    popup->isForceHide = true;
    Engine::Text* title = MessageBoxLayout::Label(world, root, "Title", {0, 130}, {900, 80}, 40);
    title->text = "FRIEND MATCH";
    popup->messageText = MessageBoxLayout::Label(world, root, "Message", {0, 40}, {900, 90}, 52);
    Engine::Ref<FriendMatchPopup> self(popup);
    Engine::Text* caption = nullptr;
    MessageBoxLayout::Button(
        world, root, "Yes", -220,
        [self] {
            if (self) self->OnYesButtonClick();
        },
        &caption);
    caption->text = "PLAY";
    MessageBoxLayout::Button(
        world, root, "No", 220,
        [self] {
            if (self) self->OnNoButtonClick();
        },
        &caption);
    caption->text = "LATER";
    for (const char* b : {"Yes", "No"})
        root->Find(b)->GetComponent<Engine::RectTransform>()->SetAnchoredPositionY(-110);
    // Must come after the position is set above, since Initialize takes the current y as the
    // hidden one.
    popup->Initialize();
    root->SetActive(false);
    return popup;
}

}  // namespace Vantor::UI
