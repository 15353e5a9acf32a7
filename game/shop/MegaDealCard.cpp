/*
 * Runs a store pack's card from layout to finished purchase. While enabled, the card listens to
 * the store's events and fills its slots from the catalog. A buy click starts the purchase and
 * raises the busy popup; the outcome comes back through the events, which reach the card for other
 * products too and are filtered by product id. A completed purchase is counted if the pack has a
 * cap, then the inventory is reloaded and the busy popup goes away. Whether the pack can still be
 * bought is worked out afresh from the player's data at each step.
 */
#include "game/shop/MegaDealCard.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/MegaDealPopup.h"
#include "game/shop/PackContent.h"
#include "game/shop/ShopLayout.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/UIPopup.h"

using Engine::GameObject;

namespace {

constexpr float kCardWidth = 984, kCardHeight = 760, kSlotWidth = 216, kSlotHeight = 330;

}  // namespace

// Returns the card inactive. The caller sets the shop keys and popups before activating it,
// because OnEnable reads the keys at once to fill the slots and the price.
MegaDealCard* MegaDealCard::Build(Engine::World& world, GameObject* parent,
                                  const std::string& title, size_t slots) {
    GameObject* root =
        ShopLayout::Object(world, "MegaDealCard", parent, {0, 0}, {kCardWidth, kCardHeight});
    root->AddComponent<Engine::Image>()->sprite = "panel_card";
    root->SetActive(false);  // wired first, then shown
    auto* card = root->AddComponent<MegaDealCard>();
    ShopLayout::Label(world, "Title", root, {0, kCardHeight / 2 - 72}, {kCardWidth - 64, 96}, 56)
        ->text = title;
    Engine::Ref<MegaDealCard> self(card);
    const float step = kSlotWidth + 24;
    // Centres the row on the card. Four slots with a step of 240 give a left of -360, so they
    // stand at -360, -120, 120 and 360.
    const float left = -step * (static_cast<float>(slots) - 1) / 2;
    for (size_t i = 0; i < slots; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        GameObject* slot =
            ShopLayout::Object(world, name.c_str(), root, {left + step * static_cast<float>(i), 40},
                               {kSlotWidth, kSlotHeight});
        slot->AddComponent<Engine::Image>()->sprite = "card_front";
        // The four lists grow together, so one index means the same slot in each of them. The
        // icon, name and count stay blank until Show fills them.
        card->listCards.emplace_back(slot);
        card->imageIcons.emplace_back(
            ShopLayout::Picture(world, "Icon", slot, {0, 40}, {160, 160}, ""));
        card->textTitles.emplace_back(
            ShopLayout::Label(world, "Name", slot, {0, -90}, {kSlotWidth - 16, 60}, 30));
        card->textCounts.emplace_back(
            ShopLayout::Label(world, "Count", slot, {0, -135}, {kSlotWidth - 16, 50}, 36));
    }
    // The button helper hands back its label through this pointer, so that Show can write the
    // store's price on it later.
    Engine::Text* price = nullptr;
    card->buttonBuy = ShopLayout::Button(
        world, "Buy", root, {150, -kCardHeight / 2 + 100}, {420, 130}, "btn_confirm",
        [self] {
            if (self) self->OnClickBuy();
        },
        "", &price);
    price->fontSize = 48;
    card->textPrice = price;
    const std::string info = LanguageManager::Instance()->GetUIText("INFO");
    ShopLayout::Button(
        world, "Contents", root, {-230, -kCardHeight / 2 + 100}, {300, 130}, "btn_primary",
        [self] {
            if (self) self->OnClickPopup();
        },
        info.empty() ? "INFO" : info);
    return card;
}

// ---- events ----

void MegaDealCard::Subscribe() {
    // Dropping the old handlers first lets this be called repeatedly, on enable and again on each
    // purchase. Without it one completed purchase would be handled, and counted, twice.
    Unsubscribe();
    PlayfabIAP* iap = PlayfabIAP::Instance();
    Engine::Ref<MegaDealCard> self(this);
    completedId_ = iap->PurchaseCompleted.Add(
        [self](const PlayfabIAP::Product* p, const PlayfabIAP::CatalogItem* item) {
            if (self) self->PurchaseCompleted(p, item);
        });
    failedId_ = iap->PurchaseFailed.Add(
        [self](const PlayfabIAP::Product* p, const PlayfabIAP::CatalogItem*) {
            if (self) self->OnPurchaseFailed(p);
        });
    // A purchase that waits for approval ends here too, for now; it completes later.
    deferredId_ = iap->PurchaseDeferred.Add(
        [self](const PlayfabIAP::Product* p, const PlayfabIAP::CatalogItem*) {
            if (self) self->OnPurchaseFailed(p);
        });
}

void MegaDealCard::Unsubscribe() {
    // Asks for the store object without insisting that it exists; when there is none, there are no
    // handlers to take off.
    PlayfabIAP* iap = PlayfabIAP::InstanceOrNull();
    if (!iap) return;
    iap->PurchaseCompleted.Remove(completedId_);
    iap->PurchaseFailed.Remove(failedId_);
    iap->PurchaseDeferred.Remove(deferredId_);
    completedId_ = failedId_ = deferredId_ = 0;
}

void MegaDealCard::OnEnable() {
    Subscribe();
    Show();
}

void MegaDealCard::OnDisable() {
    Unsubscribe();
}

void MegaDealCard::OnDestroy() {
    // May follow an OnDisable that has already unsubscribed; the ids are 0 by then.
    Unsubscribe();
}

// ---- refresh ----

void MegaDealCard::Show() {
    PlayerData* player = PlayerData::Instance();
    // Stops at the shorter list, so surplus keys have no slot and surplus slots are left as they
    // are. Each slot is hidden first and shown again only at the end of its pass, so a key without
    // a catalog item leaves its slot hidden.
    for (size_t i = 0; i < listKeys.size() && i < listCards.size(); ++i) {
        if (listCards[i]) listCards[i]->SetActive(false);
        const Services::CatalogItem* item = PackContent::ItemOfKey(listKeys[i], true);
        if (!item) continue;
        const PackContent c = PackContent::Of(*item);
        if (i < textTitles.size() && textTitles[i]) {
            Engine::Text* title = textTitles[i].Get();
            LanguageManager::Instance()->SetControlItemDisplayName(
                title, c.shown ? c.shown->displayName : "",
                c.shown ? c.category : ItemDefine::ECategory::none);
            if (c.shown)
                title->color =
                    ShopLayout::NameOnCard(player->GetCatalogCustomDataGradeColor(c.shown->itemId));
        }
        if (i < imageIcons.size() && imageIcons[i]) {
            // The pack item's own picture comes first, and the picture of the item it shows is
            // used only when that name is empty.
            std::string name = PackContent::FirstImage(item);
            if (name.empty()) name = PackContent::FirstImage(c.shown);
            const auto sprite = player->GetImageSprite(name);
            if (sprite) imageIcons[i]->sprite = *sprite;
            imageIcons[i]->gameObject().SetActive(sprite.has_value());  // no blank picture
        }
        // A single item gets no count; three of a kind read "x3".
        if (c.amount > 1 && i < textCounts.size() && textCounts[i])
            textCounts[i]->text = "x" + std::to_string(c.amount);
        if (listCards[i]) listCards[i]->SetActive(true);
    }
    UpdateBuyButton();
    // When the store does not know the product, the price text stays as it was.
    if (const PlayfabIAP::Product* product = PlayfabIAP::Instance()->GetProductID(GetProduct()))
        if (textPrice) textPrice->text = product->price;
}

// Goes from the shop key to the catalog item and from there to the item's "productid" entry. The
// result is empty when either is absent. The event handlers compare this id with the reported
// product to tell whether an event belongs to this card.
std::string MegaDealCard::GetProduct() const {
    const Services::CatalogItem* item = PackContent::ItemOfKey(buyKeyGoogle, false);
    if (!item) return {};
    return PlayerData::Instance()->GetCatalogCustomData(item->itemId, "productid").value_or("");
}

// A pack without a catalog item or product id cannot be bought. If the item has a "BPT" entry, the
// inventory archive alone decides and the cap is not looked at. Otherwise "BPC" is the cap on
// purchases, and 0 or less means no cap. With a cap of 1, a count of 0 passes (0 < 1) and a count
// of 1 does not.
bool MegaDealCard::CheckProduct() const {
    const Services::CatalogItem* item = PackContent::ItemOfKey(buyKeyGoogle, false);
    if (!item) return false;
    PlayerData* player = PlayerData::Instance();
    const std::string productId =
        player->GetCatalogCustomData(item->itemId, "productid").value_or("");
    if (productId.empty()) return false;
    if (player->GetCatalogCustomData(item->itemId, "BPT"))
        return InventoryArchive::Instance()->IsExpireBundleTimeDropItem(item->itemId);
    const int cap = player->GetCatalogCustomDataInt(item->itemId, "BPC");
    return cap <= 0 || player->GetBuyProductCount(productId) < cap;
}

void MegaDealCard::UpdateBuyButton() {
    const bool buyable = CheckProduct();
    PlayerData* player = PlayerData::Instance();
    // Both arrays are indexed by the value of `megaPopup`, so their order must match the enum. A
    // new enum value needs an entry in each, or the index runs past the end.
    const char* names[] = {"isBuyMegaDeal : ", "isBuyNewBie : ", "isBuyNewBie2 : "};
    bool* flags[] = {&player->isBuyMegaDeal, &player->isBuyNewBie, &player->isBuyNewBie2};
    const int which = static_cast<int>(megaPopup);
    *flags[which] = !buyable;
    world().log.Info(std::string(names[which]) + (!buyable ? "True" : "False"));
    if (buttonBuy) buttonBuy->SetActive(buyable);
}

// ---- buying ----

void MegaDealCard::OnClickBuy() {
    // Guests get a notice and the purchase is never started.
    if (PlayerData::Instance()->IsGuest()) {
        auto* notice =
            Vantor::InterfaceManager::Instance()->GetPopupComponent<Vantor::UI::NoticePopup>();
        if (notice)
            notice->Show(Vantor::UI::UIPopup::PopupText("BUY_ITEM_GUEST"), {}, false, {}, true);
        return;
    }
    // The busy popup is raised only after the purchase call has returned without a refusal.
    if (OnClickBuyInapp()) ShowWaiting();
}

// Returns true when the purchase was handed to the store and not refused on the spot. That is not
// yet a success: the result arrives later through the subscribed handlers.
bool MegaDealCard::OnClickBuyInapp() {
    if (!CheckProduct()) return false;
    Subscribe();
    // A purchase the service cannot start is refused inside the call: no busy popup then.
    refusedAtOnce_ = false;
    PlayfabIAP* iap = PlayfabIAP::Instance();
    // A refusal inside the call is recognised by its null product. OnPurchaseFailed ignores such
    // an event, so this extra listener is what notices it.
    const int refusal = iap->PurchaseFailed.Add(
        [this](const PlayfabIAP::Product* p, const PlayfabIAP::CatalogItem*) {
            if (!p) refusedAtOnce_ = true;
        });
    iap->Purchase(GetProduct());
    // The listener captures a bare `this`, so it must not outlive this call.
    iap->PurchaseFailed.Remove(refusal);
    return !refusedAtOnce_;
}

void MegaDealCard::OnClickPopup() {
    if (megaDealPopup) megaDealPopup->Show(listKeys);
}

// Builds the common log text for the purchase events; a null product simply leaves the id blank.
std::string MegaDealCard::Describe(const char* what, const PlayfabIAP::Product* product) const {
    return std::string(what) + gameObject().name + " productid " + GetProduct() + " id " +
           (product ? product->id : std::string());
}

void MegaDealCard::PurchaseCompleted(const PlayfabIAP::Product* product,
                                     const PlayfabIAP::CatalogItem* item) {
    const std::string shown = item ? " DisplayName " + item->displayName : std::string();
    world().log.Info(Describe("PurchaseCompleted Call ", product) + shown);
    // Other products' purchases are reported here as well, so anything but this card's own id ends
    // at this point.
    if (!product || GetProduct() != product->id) return;
    world().log.Info(Describe("PurchaseCompleted OK ", product) + shown);
    PlayerData* player = PlayerData::Instance();
    // A pack without a cap needs no counting and goes straight to the inventory reload.
    if (!item || player->GetCatalogCustomDataInt(item->itemId, "BPC") < 1) {
        OnSuccessEnd();
        return;
    }
    // The count is raised locally first, then saved, then read back from the server. Only after
    // that does OnSuccessEnd run, so the buy button is judged by the new count.
    player->AddBuyProduct(product->id);
    Engine::Ref<MegaDealCard> self(this);
    // The pack is granted and counted on the server either way: a failed save or read of
    // the counter still ends the purchase with the inventory reload.
    const auto end = [self] {
        if (self) self->OnSuccessEnd();
    };
    player->BuyProductUpdateUserData(
        [self, end] {
            PlayerData* p = PlayerData::Instance();
            if (!self || !p->backend) return;
            p->backend->GetUserData(
                "", {"BuyProduct"},
                [self](const Services::UserDataResult& r) {
                    PlayerData::Instance()->OnCompleteBuyProductGetUserData(r);
                    if (self) self->OnSuccessEnd();
                },
                [end](const Services::BackendError& e) {
                    PlayerData::Instance()->OnPlayFabError(e);
                    end();
                });
        },
        end);
}

// Also handles deferred purchases. It only takes the busy popup down; the count and the buy button
// stay unchanged.
void MegaDealCard::OnPurchaseFailed(const PlayfabIAP::Product* product) {
    world().log.Info(Describe("OnPurchaseFailed Call ", product));
    if (!product || GetProduct() != product->id) return;
    world().log.Info(Describe("OnPurchaseFailed OK ", product));
    HideWaiting();
}

// Refreshes the button from the data already at hand, then asks for the inventory. The busy popup
// stays up during that request, and both replies take it down, so a failed reload does not leave
// the player blocked.
void MegaDealCard::OnSuccessEnd() {
    PlayerData* player = PlayerData::Instance();
    UpdateBuyButton();
    if (uIPurchasedPopup) uIPurchasedPopup->Show(true);
    if (!player->backend) return;
    Engine::Ref<MegaDealCard> self(this);
    player->backend->GetUserInventory(
        [self](const Services::InventoryResult& r) {
            if (self) self->OnCompleteGetUserInventory(r);
        },
        [self](const Services::BackendError& e) {
            if (!self) return;
            self->world().log.Info("OnPurchaseItemError : " + e.name);
            self->HideWaiting();
        });
}

void MegaDealCard::OnCompleteGetUserInventory(const Services::InventoryResult& result) {
    // The new inventory is stored before the button is judged again.
    PlayerData::Instance()->OnCompleteGetUserInventory(result);
    UpdateBuyButton();
    HideWaiting();
    if (uIPurchasedPopup) uIPurchasedPopup->Show(true);
}

// Must choose the popup in the same way as HideWaiting. If `uIWaitingPopup` changed between the
// two calls, one popup would be shown and another hidden.
void MegaDealCard::ShowWaiting() {
    if (uIWaitingPopup)
        uIWaitingPopup->Show(true);
    else
        AccountScreens::Of(world()).ShowWaitingPopup(true);
}

void MegaDealCard::HideWaiting() {
    if (uIWaitingPopup)
        uIWaitingPopup->Hide(false);
    else
        AccountScreens::Of(world()).HideWaitingPopup(false);
}
