/*
 * Builds a popup holding a numbered grid of reward boxes and keeps those boxes current. Build
 * creates the panel, the entries and the confirm button, and stores a reference to each entry's
 * box component in the popup. Initialize and Show both go through UpdateBoxs, which has each box
 * still alive redraw itself from its own data.
 */
#include "game/shop/RewardListPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/RewardAdMovieBox.h"
#include "game/shop/ShopLayout.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

// The root is deactivated only as the last step, so the caller receives a complete but hidden
// popup and has to call Show.
RewardListPopup* RewardListPopup::Build(Engine::World& world, Engine::GameObject* parent,
                                        int count) {
    using L = ShopLayout;
    Engine::GameObject* root = MessageBoxLayout::Root(world, "RewardListPopup", parent);
    auto* popup = root->AddComponent<RewardListPopup>();
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    L::Label(world, "Title", panel, {0, 300}, {820, 80}, 56)->text =
        UIPopup::UIText("REWARD_LIST_TITLE");
    popup->messageText = L::Label(world, "Desc", panel, {0, 230}, {820, 60}, 34);
    popup->messageText->text = UIPopup::UIText("REWARD_LIST_DESC");
    const int perRow = 4;
    for (int i = 0; i < count; ++i) {
        // Entries fill rows of four from the top left. For i = 5 the column is 1 and the row is 1,
        // giving x = -100 and y = -100, while the box index and the printed number are both 6.
        const float x = -300.f + 200.f * static_cast<float>(i % perRow);
        const float y = 90.f - 190.f * static_cast<float>(i / perRow);
        Engine::GameObject* entry = L::Object(world, "Entry", panel, {x, y}, {170, 170});
        auto* box = entry->AddComponent<RewardAdMovieBox>();
        box->index = i + 1;
        Engine::GameObject* off = L::Object(world, "Off", entry, {0, 0}, {170, 170});
        auto* offBack = off->AddComponent<Engine::Image>();
        offBack->sprite = "panel_card";
        offBack->color = {0.8f, 0.8f, 0.8f, 1};
        L::Picture(world, "Box", off, {0, 10}, {120, 120}, "box_common")->SetAlpha(0.5f);
        box->gameObjectOFFs = off;
        Engine::GameObject* on = L::Object(world, "On", entry, {0, 0}, {170, 170});
        on->AddComponent<Engine::Image>()->sprite = "btn_warning";
        L::Picture(world, "Box", on, {0, 10}, {120, 120}, "box_common");
        box->gameObjectONs = on;
        L::Label(world, "Number", entry, {0, -62}, {160, 40}, 30)->text = std::to_string(i + 1);
        Engine::GameObject* stamp = L::Object(world, "Stamp", entry, {0, 0}, {150, 150});
        auto* mark = L::Label(world, "Mark", stamp, {0, 0}, {150, 150}, 72,
                              Engine::Color{0x2D / 255.f, 0xB8 / 255.f, 0x4C / 255.f, 1});
        mark->text = "OK";
        mark->fontStyle = Engine::Text::FontStyle::Bold;
        box->completeStamp = stamp;
        popup->adMovieBoxs.emplace_back(box);
    }
    // The button's handler outlives this function, so it holds a Ref and tests it before hiding
    // the popup.
    Engine::Ref<RewardListPopup> self(popup);
    MessageBoxLayout::Button(world, panel, "Confirm", 0, "REWARD_LIST_CONFIRM", [self] {
        if (self) self->Hide(false);
    });
    root->SetActive(false);
    return popup;
}

void RewardListPopup::Initialize() {
    UIPopup::Initialize();
    UpdateBoxs();
}

// The boxes are refreshed before the base class shows the popup, so it doesn't open with the state
// left from its last showing.
void RewardListPopup::Show(bool bPlayAnim) {
    UpdateBoxs();
    UIPopup::Show(bPlayAnim);
}

void RewardListPopup::UpdateBoxs() {
    for (auto& box : adMovieBoxs)
        if (box) box->NewUpdateData();
}

}  // namespace Vantor::UI
