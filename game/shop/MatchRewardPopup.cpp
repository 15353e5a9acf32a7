/*
 * Builds a hidden price table as one popup, in a single pass from top to bottom. The maps worth
 * listing are picked first, because their number decides the panel's height and every position
 * follows from that height. A running `y` then starts near the panel's top and drops by one step
 * before each line of labels. The confirm button is placed last, measured from the bottom edge,
 * and hides the popup again.
 */
#include "game/shop/MatchRewardPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MapDefine.h"
#include "game/shop/ShopMessageBox.h"
#include "game/ui/MessageBoxLayout.h"
#include "game/ui/UIPopup.h"

using Vantor::UI::MessageBoxLayout;
using Vantor::UI::UIPopup;

namespace {

constexpr float kRowHeight = 70;
constexpr float kNameX = -250, kFeeX = 120, kRewardX = 320;

void Row(Engine::World& world, Engine::GameObject* panel, float y, const std::string& name,
         const std::string& fee, const std::string& reward, int fontSize) {
    MessageBoxLayout::Label(world, panel, "Name", {kNameX, y}, {400, kRowHeight}, fontSize)->text =
        name;
    MessageBoxLayout::Label(world, panel, "Fee", {kFeeX, y}, {220, kRowHeight}, fontSize)->text =
        fee;
    MessageBoxLayout::Label(world, panel, "Reward", {kRewardX, y}, {220, kRowHeight}, fontSize)
        ->text = reward;
}

}  // namespace

UIPopup* MatchRewardPopup::Build(Engine::World& world, Engine::GameObject* parent,
                                 const std::vector<MapUIData>& rows) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, "MatchRewardPopup", parent);
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    // Holds pointers into `rows`, which is enough because they are read only before this call
    // returns. A map named as All In is left out here, since its line is added by hand below and
    // would otherwise appear twice.
    std::vector<const MapUIData*> paid;
    for (const MapUIData& row : rows)
        if (row.enterTeeName != MapDefine::ALL_IN && (row.entryfee > 0 || row.reward > 0))
            paid.push_back(&row);
    // The title, the column heads, the rows and "All In", the confirm button.
    const float height = (static_cast<float>(paid.size()) + 3) * kRowHeight + 360;
    // With four paid maps the height is (4 + 3) * 70 + 360 = 850. The title then sits at 335, the
    // heads at 235, the maps from 165 down to -45, All In at -115 and the button at -315. The 200
    // between All In and the button stays the same for any number of maps.
    panel->GetComponent<Engine::RectTransform>()->SetSizeDelta({940, height});
    auto* popup = root->AddComponent<UIPopup>();
    popup->animRectTr = panel->GetComponent<Engine::RectTransform>();
    float y = height / 2 - 90;
    MessageBoxLayout::Label(world, panel, "Title", {0, y}, {860, 100}, 56)->text =
        ShopMessageBox::Caption("WIN_REWARD");
    y -= 100;
    Row(world, panel, y, "", ShopMessageBox::Caption("MULTIPLAY_MAPUI_STAKE"),
        ShopMessageBox::Caption("MULTIPLAY_MAPUI_REWARD"), 34);
    for (const MapUIData* row : paid) {
        y -= kRowHeight;
        Row(world, panel, y, row->name, std::to_string(row->entryfee), std::to_string(row->reward),
            40);
    }
    y -= kRowHeight;
    // All In has no fixed fee or reward, so its line carries a caption and a factor instead of
    // amounts.
    Row(world, panel, y, MapDefine::ALL_IN, ShopMessageBox::Caption("MULTIPLAY_MAPUI_ALLIN_REWARD"),
        "x2", 40);
    // The click handler keeps a checked reference, so a click that arrives after the popup is gone
    // does nothing.
    Engine::Ref<UIPopup> self(popup);
    MessageBoxLayout::Button(world, panel, "Confirm", 0, "REWARD_LIST_CONFIRM", [self] {
        if (self) self->Hide(false);
    });
    // The button sits at the panel's foot, whatever its height.
    if (Engine::GameObject* confirm = panel->Find("Confirm"))
        if (auto* rt = confirm->GetComponent<Engine::RectTransform>())
            rt->SetAnchoredPosition({0, -height / 2 + 110});
    root->SetActive(false);
    return popup;
}
