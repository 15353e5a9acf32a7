/*
 * Fills the mailbox's cells and carries out their buttons. A gift travels as text split at
 * hyphens; ReadGift turns it into what the cell shows, and the receive button splits it again to
 * claim it through PlayerData. When the claim completes, the waiting popup closes, the reward is
 * shown and the mail is deleted by the same path as the delete button. That path ends in the
 * deleted callback, through which the list drops the row.
 */
#include "game/shop/MailCellView.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/ShopWidgets.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/RewardPopup.h"

namespace {

// Cuts at every hyphen and keeps empty parts: "GC-500" gives "GC" and "500", "GC-" gives "GC" and
// an empty part. Even an empty text yields one part, so parts[0] exists for the callers.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find('-', start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Goes from display name to catalog id to catalog entry. Null means that no player data exists,
// the name is empty or the name is unknown.
const Services::CatalogItem* ItemByDisplayName(const std::string& name) {
    PlayerData* player = PlayerData::InstanceOrNull();
    if (!player || name.empty()) return nullptr;
    const std::string id = player->GetItemIdByDisplayName(name);
    return id.empty() ? nullptr : player->GetCatalog(id);
}

Vantor::UI::RewardPopup* RewardPopupOfScene() {
    Vantor::InterfaceManager* ui = Vantor::InterfaceManager::InstanceOrNull();
    return ui ? ui->GetPopupComponent<Vantor::UI::RewardPopup>() : nullptr;
}

}  // namespace

Engine::Text* MailCellView::Label(const char* name) const {
    return ShopWidgets::Find<Engine::Text>(gameObject(), name);
}

// Overrides call this first, as the button handlers work from the row copy and index kept here.
// The delete button is bound anew with each fill because the cell is reused.
void MailCellView::SetData(const RowMailData& data, int index) {
    _rowData = data;
    dataIndex_ = index;
    Engine::Ref<MailCellView> self(this);
    ShopWidgets::Rebind(gameObject(), "Delete", [self] {
        if (self) self->OnDeleteButtonClick();
    });
}

void MailCellView::OnDeleteButtonClick() {
    // Without a mail id nothing happens at all: the row stays and the callback is not called.
    if (_rowData.group.mailId.empty()) return;
    if (_rowData.group.type == EMailType::PlayFab)
        PlayerData::Instance()->DeleteMail(_rowData.group.mailId);
    // Called through a copy, since the list's handler reloads the list, which can hand this very
    // cell out again and assign deleted while it still runs.
    if (auto cb = deleted) cb(dataIndex_);
}

void MessageMailCellView::SetData(const RowMailData& data, int index) {
    MailCellView::SetData(data, index);
    if (Engine::Text* t = Label("Sender")) t->text = data.group.sender;
    if (Engine::Text* t = Label("Message")) t->text = data.group.message;
}

// The gift is reset first, so a refused text leaves no values of an earlier one. Currency needs
// two parts ("GC-500": coins, amount 500), an item three ("ITEM-Sword-2": display name Sword,
// amount 2). An item's display name must therefore hold no hyphen, or the count no longer fits.
bool ItemMailCellView::ReadGift(const std::string& text, Gift& gift) {
    gift = Gift{};
    if (text.empty()) return false;
    const auto parts = Split(text);
    gift.kind = parts[0];
    if (gift.kind == "GC" || gift.kind == "GJ") {
        if (parts.size() != 2) return false;
        gift.picture = gift.kind == "GC" ? "Coin" : "Jewelry";
        gift.amount = parts[1];
        if (LanguageManager* lm = LanguageManager::InstanceOrNull())
            gift.name = lm->GetItemDisplayName(gift.kind == "GC" ? "COIN" : "JEWEL",
                                               ItemDefine::ECategory::currency);
        return true;
    }
    // Any other first part is claimed as a catalog item by its display name.
    if (parts.size() != 3) return false;
    const Services::CatalogItem* item = ItemByDisplayName(parts[1]);
    if (!item) return false;
    gift.itemId = item->itemId;
    gift.amount = parts[2];
    if (PlayerData* player = PlayerData::InstanceOrNull())
        gift.picture = player->GetCatalogCustomData(item->itemId, "imagename").value_or("");
    // The catalog's own name stands in when the language table has no text for the item.
    gift.name = item->displayName;
    if (LanguageManager* lm = LanguageManager::InstanceOrNull()) {
        const std::string shown = lm->GetItemDisplayName(
            item->displayName, InventoryArchive::GetItemCategory(item->itemClass));
        if (!shown.empty()) gift.name = shown;
    }
    // With another first part the gift is filled in but reported as false: the cell then shows no
    // picture, while the receive button, which checks only itemId, can still claim it.
    return gift.kind == "ITEM";
}

void ItemMailCellView::SetData(const RowMailData& data, int index) {
    MailCellView::SetData(data, index);
    Engine::Ref<ItemMailCellView> self(this);
    ShopWidgets::Rebind(gameObject(), "Receive", [self] {
        if (self) self->OnReciveButtonClick();
    });
    if (Engine::Text* t = Label("Sender")) t->text = data.group.sender;
    Gift gift;
    const bool shown = ReadGift(data.group.itemId, gift);
    if (auto* image = ShopWidgets::Find<Engine::Image>(gameObject(), "Item")) {
        // The empty name is assigned as well, or a reused cell would keep the picture of its
        // former row.
        image->sprite = shown ? gift.picture : std::string();
    }
    std::string line = data.group.message;
    // Mails of this type show a line made from the gift, and their own message only goes to the
    // log. For the amount 500 the English line puts 500 before the name, the Korean one after it.
    if (data.group.type == EMailType::PlayFab) {
        world().log.Info("message : " + data.group.message);
        const bool korean = LanguageManager::InstanceOrNull() &&
                            LanguageManager::InstanceOrNull()->Language() == SystemLanguage::Korean;
        line = korean ? "핫타임 보상 " + gift.name + " " + gift.amount
                      : "Hot Time Reward " + gift.amount + " " + gift.name;
    }
    if (Engine::Text* t = Label("Message")) t->text = line;
    if (Engine::Text* t = Label("Receive/Text")) {
        // The text table holds the receive label under "BTN_RECEIVE".
        LanguageManager* lm = LanguageManager::InstanceOrNull();
        const std::string caption = lm ? lm->GetUIText("BTN_RECEIVE") : std::string();
        t->text = caption.empty() ? "RECEIVE" : caption;
    }
}

// Starts the claim and leaves the mail in place; only the completion handlers delete it, so a
// claim that never completes keeps its mail.
void ItemMailCellView::OnReciveButtonClick() {
    const std::string& text = _rowData.group.itemId;
    if (text.empty()) return;
    const auto parts = Split(text);
    PlayerData* player = PlayerData::Instance();
    Engine::Ref<ItemMailCellView> self(this);
    if (parts[0] == "GC" || parts[0] == "GJ") {
        if (parts.size() < 2) return;
        player->ReciveCurrency(parts[0], parts[1], [self](std::string code, std::string amount) {
            if (self) self->ReciveCurrencyComplete(code, amount);
        });
    } else {
        // A gift the mailbox cannot read names no item to claim.
        Gift gift;
        // The result is ignored on purpose of the rule above: a known catalog id is what decides,
        // not the first part.
        ReadGift(text, gift);
        if (gift.itemId.empty() || parts.size() < 3) return;
        player->ReciveItem(gift.itemId, parts[2],
                           [self](std::vector<Services::ItemInstance> items, std::string amount) {
                               if (self) self->ReciveItemComplete(items, amount);
                           });
    }
    // Reached only after a request was made. The early returns come before it, so they leave no
    // waiting popup open.
    AccountScreens::Of(world()).ShowWaitingPopup(true);
}

// The mail is deleted last, once the currency has been granted, and also when the scene has no
// reward popup to show it.
void ItemMailCellView::ReciveCurrencyComplete(const std::string& itemClass,
                                              const std::string& itemAmount) {
    AccountScreens::Of(world()).HideWaitingPopup(false);
    if (auto* popup = RewardPopupOfScene()) popup->Setup(itemClass, itemAmount);
    OnDeleteButtonClick();
}

void ItemMailCellView::ReciveItemComplete(const std::vector<Services::ItemInstance>& items,
                                          const std::string& amount) {
    AccountScreens::Of(world()).HideWaitingPopup(false);
    if (auto* popup = RewardPopupOfScene()) {
        auto list = std::make_shared<std::vector<Vantor::UI::RewardPopup::Item>>();
        // Only class and id are taken from each granted instance; the amount is handed to the
        // popup once for the whole list.
        for (const auto& i : items) list->push_back({i.itemClass, i.itemId, std::nullopt});
        popup->Setup(list, amount);
    }
    OnDeleteButtonClick();
}
