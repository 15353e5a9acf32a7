/*
 * Puts a round button on the screen that opens an explanatory bubble. Build creates the button
 * with its bubble hidden; a click fills in the winning count, shows the bubble and starts a
 * routine that waits for the next press to hide it again.
 */
#include "game/shop/SlotInfoButton.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopLayout.h"
#include "game/texts/ContextComponent.h"
#include "game/ui/UIPopup.h"

namespace Vantor::UI {

SlotInfoButton* SlotInfoButton::Build(Engine::World& world, Engine::GameObject* parent,
                                      Engine::Vector2 at, int winningCount) {
    Engine::GameObject* root = ShopLayout::Object(world, "SlotInfo", parent, at, {88, 88});
    root->AddComponent<Engine::Image>()->sprite = "btn_primary";
    auto* info = root->AddComponent<SlotInfoButton>();
    Engine::Ref<SlotInfoButton> self(info);
    root->AddComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->OnButtonClick();
    });
    Engine::Text* mark = ShopLayout::Label(world, "Mark", root, {0, 2}, {88, 88}, 48,
                                           Engine::Color::white());
    mark->text = "i";
    mark->fontStyle = Engine::Text::FontStyle::Bold;
    // The bubble lets every press through to what lies under it: the next one hides it.
    Engine::GameObject* talk = ShopLayout::Object(world, "Talk", root, {300, -110}, {720, 150});
    auto* panel = talk->AddComponent<Engine::Image>();
    panel->sprite = "popup_panel";
    panel->raycastTarget = false;
    Engine::Text* text = ShopLayout::Label(world, "Text", talk, {0, 4}, {660, 120}, 36);
    text->text = UIPopup::UIText("SLOT_INFO");
    // Relabelled on a change of language only: shown, it keeps the count it was given.
    auto* context = text->gameObject().AddComponent<ContextComponent>();
    context->id = "SLOT_INFO";
    context->text = text;
    context->isEnabledChanged = false;
    talk->SetActive(false);
    info->talkObj = talk;
    info->infoText = text;
    info->winningCount = winningCount;
    return info;
}

void SlotInfoButton::OnButtonClick() {
    // A click while the bubble is open is ignored, so at most one waiting routine belongs to each
    // showing.
    if (!talkObj || talkObj->activeSelf()) return;
    // The filled text replaces the one with the placeholder: with a count of 3, "{0}" becomes "3",
    // and a later click finds nothing left to replace.
    if (infoText) infoText->text = Engine::Format(infoText->text, winningCount);
    talkObj->SetActive(true);
    StartCoroutine(HideOnNextPress());
}

// Checked once a frame from the tap's own frame on.
Engine::Routine SlotInfoButton::HideOnNextPress() {
    for (;;) {
        // The routine ends only by hiding the bubble; a press while it is already hidden does not
        // finish the wait.
        if (world().GetSystem<Engine::Input>().GetMouseButtonDown() && talkObj &&
            talkObj->activeSelf()) {
            talkObj->SetActive(false);
            co_return;
        }
        // Hands control back until the next frame; without it the loop would block the game.
        co_await Engine::NextFrame{};
    }
}

}  // namespace Vantor::UI
