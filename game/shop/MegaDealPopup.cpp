/*
 * Builds and fills a popup that lists the contents of a store pack in a fixed column of rows.
 * Build creates the rows once and leaves the whole popup inactive; Show then matches key i to row
 * i, looks the key up as a catalog item through PackContent and hands the item to the row. Each
 * row is blanked before it is filled, so nothing of the previous pack stays visible.
 */
#include "game/shop/MegaDealPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/MegaDealPopupItem.h"
#include "game/shop/PackContent.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/MessageBoxLayout.h"

namespace {
constexpr float kWidth = 984, kRowHeight = 300, kRowGap = 24;
}

MegaDealPopup* MegaDealPopup::Build(Engine::World& world, Engine::GameObject* parent, size_t rows) {
    Engine::GameObject* root = Vantor::UI::MessageBoxLayout::Root(world, "MegaDealPopup", parent);
    auto* popup = root->AddComponent<MegaDealPopup>();
    Engine::GameObject* panel = Vantor::UI::MessageBoxLayout::Panel(root);
    // The panel grows with the rows: 3 rows give 324 * 3 + 200 = 1172, which puts the first row's
    // centre at 586 - 150 - 150 = 286 and the next two at -38 and -362.
    const float height = (kRowHeight + kRowGap) * static_cast<float>(rows) + 200;
    auto* panelRt = panel->GetComponent<Engine::RectTransform>();
    panelRt->SetSizeDelta({kWidth, height});
    popup->animRectTr = panelRt;
    popup->messageText = Vantor::UI::MessageBoxLayout::Label(
        world, panel, "Title", {0, height / 2 - 70}, {kWidth - 200, 90}, 56);
    popup->messageText->text = LanguageManager::Instance()->GetUIText("MEGADEAL");
    const float top = height / 2 - 150 - kRowHeight / 2;
    for (size_t i = 0; i < rows; ++i)
        popup->listMegaDealPopupItems.emplace_back(MegaDealPopupItem::Build(
            world, panel, {0, top - (kRowHeight + kRowGap) * static_cast<float>(i)},
            {kWidth - 64, kRowHeight}));
    Engine::GameObject* close = Engine::CreateUiObject(world, "Close", panel);
    auto* closeRt = close->GetComponent<Engine::RectTransform>();
    closeRt->SetSizeDelta({120, 120});
    closeRt->SetAnchoredPosition({kWidth / 2 - 80, height / 2 - 70});
    close->AddComponent<Engine::Image>()->sprite = "btn_close";
    Engine::Ref<MegaDealPopup> self(popup);
    close->AddComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->HideButtonClick();
    });
    root->SetActive(false);
    return popup;
}

void MegaDealPopup::Show(const std::vector<std::string>& listKeys) {
    for (size_t i = 0; i < listMegaDealPopupItems.size(); ++i) {
        BlankItem(i);
        // A row without a key stays blank, as does one whose key finds no catalog item; keys
        // beyond the last row are not shown.
        if (i >= listKeys.size() || !listMegaDealPopupItems[i]) continue;
        if (const Services::CatalogItem* item = PackContent::ItemOfKey(listKeys[i], false))
            listMegaDealPopupItems[i]->Show(item);
    }
    UIPopup::Show(true);
}

void MegaDealPopup::BlankItem(size_t index) {
    if (index < listMegaDealPopupItems.size() && listMegaDealPopupItems[index])
        listMegaDealPopupItems[index]->BlankItem();
}
