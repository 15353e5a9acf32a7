/*
 * Sells packs of one ball. Wire replaces the single price and buy button with a row of pack slots,
 * and Show fills listPurchaseItems and those slots from the card's keys or, without a card, from
 * the ball's bundles. A tap goes through OnClickBuy, which remembers the pack, to OnClickBuyOK,
 * which checks the currencies and sends the purchase. OnPurchasedInstance then sets the new count,
 * and OnPurchaseInventory shows the popup afresh and starts the count-up that Update draws; in the
 * opposite order the number would have nothing to run to.
 */
#include "game/shop/BallPopup.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/shop/BallCard.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopOffer.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/MessageBoxLayout.h"

namespace Vantor::UI {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void BallPopup::Wire(Engine::World& world, Engine::GameObject* root) {
    using L = ShopLayout;
    CommonPopup::Wire(world, root);
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    // The packs take the place of the single price and buy button.
    for (auto* g : {gameObjectCoin.Get(), gameObjectJewelry.Get(), buttonBuy.Get()})
        if (g) g->SetActive(false);
    // Cleared as well as hidden, so that code working through these members cannot switch the
    // objects on again.
    gameObjectCoin = nullptr;
    gameObjectJewelry = nullptr;
    buttonBuy = nullptr;
    // The large picture and the packs' small ones share this list, so Show can set the ball's
    // sprite on all of them in one loop.
    listImages.emplace_back(imageItem);
    textInvenCount = L::Label(world, "Held", panel, {-190, -110}, {200, 44}, 32);
    textDesc = L::Label(world, "Desc", panel, {0, -160}, {700, 60}, 24);
    Engine::Ref<BallPopup> self(this);
    for (int i = 0; i < Slots; ++i) {
        // Slot 0 is centred at -250 and slot 1 at 0; with packs 230 wide this leaves a gap of 20.
        const float x = -250.f + 250.f * static_cast<float>(i);
        Engine::GameObject* pack =
            L::Button(world, "Pack", panel, {x, -300}, {230, 150}, "panel_card", [self, i] {
                if (self) self->OnClickBuy(i);
            });
        listImages.emplace_back(L::Picture(world, "Ball", pack, {-60, 30}, {70, 70}, ""));
        textCounts[i] = L::Label(world, "Count", pack, {40, 30}, {120, 50}, 32);
        Engine::GameObject* coin = L::Object(world, "Coin", pack, {0, -35}, {200, 56});
        L::Picture(world, "Icon", coin, {-60, 0}, {44, 44}, "Coin");
        textCoinPrices[i] = L::Label(world, "Price", coin, {20, 0}, {130, 50}, 30);
        gameObjectsCoins[i] = coin;
        Engine::GameObject* gem = L::Object(world, "Jewelry", pack, {0, -35}, {200, 56});
        L::Picture(world, "Icon", gem, {-60, 0}, {44, 44}, "Jewelry");
        textJewelryPrices[i] = L::Label(world, "Price", gem, {20, 0}, {130, 50}, 30);
        gameObjectsJewelrys[i] = gem;
        gameObjectEffects[i] = L::Object(world, "Effect", pack, {0, 0}, {230, 150});
        gameObjectEffects[i]->SetActive(false);
    }
}

void BallPopup::Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
                     const std::string& strKey, CommonCard* commonCard,
                     std::function<void(bool)> actionComplete, std::function<void(bool)>) {
    // The base call has to come first: the rest works from the select_ members, and stops here if
    // either item is unset.
    CommonPopup::Show(bundledItem, catalogItem, strKey, commonCard, std::move(actionComplete),
                      nullptr);
    if (!select_catalogItem || !select_bundledItem) return;
    PlayerData& p = *PlayerData::Instance();
    const CatalogItem& item = *select_catalogItem;
    const std::string sprite =
        ShopOffer::Sprite(p.GetCatalogCustomData(item.itemId, "imagename").value_or(""));
    for (auto& image : listImages)
        if (image) image->sprite = sprite;
    // Null when the player holds none of this ball: the count is then blank and the "new" mark is
    // shown.
    const auto* held = Held();
    if (textInvenCount)
        textInvenCount->text = held ? "x" + std::to_string(held->remainingUses.value_or(0)) : "";
    ShopOffer::Active(gameObjectNew, !held);
    // The text key is in capitals: a display name of "Fire" looks up "BALLPOPUP_FIRE_DESC".
    if (textDesc) textDesc->text = UIText("BALLPOPUP_" + Upper(item.displayName) + "_DESC");
    listPurchaseItems.clear();
    // Blanks every slot first, since this ball may have fewer packs than the one shown before.
    for (int i = 0; i < Slots; ++i) {
        ShopOffer::Active(gameObjectsCoins[i], false);
        ShopOffer::Active(gameObjectsJewelrys[i], false);
        if (textCounts[i]) textCounts[i]->text.clear();
    }
    auto add = [&](const std::string& id) {
        // An id missing from the catalog takes up no slot, so the packs after it move up. Packs
        // beyond the last slot stay in the list but get no price drawn.
        const CatalogItem* pack = p.GetCatalog(id);
        if (!pack) return;
        const bool known = std::any_of(listPurchaseItems.begin(), listPurchaseItems.end(),
                                       [&](const CatalogItem& c) { return c.itemId == id; });
        if (!known) listPurchaseItems.push_back(*pack);
        if (listPurchaseItems.size() <= Slots)
            SetPrice(*pack, static_cast<int>(listPurchaseItems.size()) - 1);
    };
    if (auto* card = dynamic_cast<BallCard*>(select_commonCard.Get())) {
        const bool derived = card->listKeys.empty();
        if (derived) {
            const std::string n =
                p.GetCatalogCustomData(select_bundledItem->itemId, "BALLCARD").value_or("");
            // Keys count up from 1 until one has no shop data. With n "3" and data for
            // "BALLPOPUP-3-1" and "BALLPOPUP-3-2", the third lookup ends the loop; a gap in the
            // numbering hides whatever follows it.
            for (int count = 1;; ++count) {
                const std::string key = "BALLPOPUP-" + n + "-" + std::to_string(count);
                if (p.GetShopData(key).empty()) break;
                card->listKeys.push_back(key);
            }
        }
        for (const auto& key : card->listKeys) add(GetDiscountItemID(p.GetShopData(key)));
        // Derived keys are removed again, so the card still counts as having none of its own and
        // the next Show reads the shop data anew.
        if (derived) card->listKeys.clear();
    } else if (!select_commonCard && held && item.itemId != p.stringDefaultBall) {
        std::vector<std::string> bundles;
        p.GetCatalogItemIdToBundleId(bundles, item.itemId);
        std::map<std::string, std::string> byRank;  // ascending text order
        for (const auto& bundle : bundles) {
            // Bundles without a rank are left out, and of two with the same rank the first is
            // kept. Ranks compare as text, so "10" comes before "2".
            const std::string rank =
                p.GetCatalogCustomData(bundle, strCatalogBundleKey).value_or("");
            if (!rank.empty()) byRank.try_emplace(rank, GetDiscountItemID(bundle));
        }
        for (const auto& [rank, id] : byRank) add(id);
    }
    // Stops a count-up left from an earlier purchase and hides its effect, so a caller that wants
    // the count-up must start it after Show.
    SetEffectBallCount(false, true);
    ShopOffer::Active(gameObjectTalk, false);
}

void BallPopup::SetPrice(const CatalogItem& item, int slot) {
    if (slot < 0 || slot >= Slots) return;
    ShopOffer::ShowPrice(item, gameObjectsCoins[slot], gameObjectsJewelrys[slot],
                         textCoinPrices[slot], textJewelryPrices[slot]);
    if (item.bundle && textCounts[slot]) {
        int count = 0;
        // A bundle that lists its items counts the entries, so five entries give "+5"; one that
        // lists none takes the count from its currency instead.
        if (!item.bundle->bundledItems.empty())
            count = static_cast<int>(item.bundle->bundledItems.size());
        else
            count = ShopOffer::Count(item, ItemDefine::ECategory::currency);
        textCounts[slot]->text = "+" + std::to_string(count);
    }
}

void BallPopup::OnClickBuy(int index) {
    if (index < 0 || index >= static_cast<int>(listPurchaseItems.size())) return;
    // Keeps a copy of the pack, not its index, because a later Show rebuilds listPurchaseItems.
    sendPurchaseItem = listPurchaseItems[static_cast<size_t>(index)];
    if (index < Slots) {
        // Remembers the tapped slot's effect and duration, which the count-up uses once the
        // purchase is through.
        gameObjectCloseEffect = gameObjectEffects[static_cast<size_t>(index)];
        fEffectBallCountLimitTime = fEffectBallCountLimitTimes[static_cast<size_t>(index)];
    }
    Engine::Ref<BallPopup> self(this);
    if (uIBuyPopup)
        uIBuyPopup->Show(
            [self] {
                if (self) self->OnClickBuyOK();
            },
            true);
}

void BallPopup::OnClickBuyOK() {
    if (!sendPurchaseItem) return;
    PlayerData& p = *PlayerData::Instance();
    Engine::Ref<BallPopup> self(this);
    auto forceHide = [self] {
        if (self) self->SetForceHide();
    };
    // Jewels are checked before coins, and the first one lacking opens its own popup and ends the
    // purchase before anything is sent.
    if (!p.CheckBuyJewelryVirtualCurrency(&*sendPurchaseItem))
        return ShowLack(uIJewelryNotEnoughPopup, false, forceHide);
    if (!p.CheckBuyCoinVirtualCurrency(&*sendPurchaseItem))
        return ShowLack(uICoinNotEnoughPopup, true, forceHide);
    const auto* held = Held();
    // Taken before the purchase is sent, while the inventory still has the old count. The end
    // starts out equal to it, so the number stands still unless OnPurchasedInstance supplies a new
    // one.
    fEffectBallStartCount = held ? static_cast<float>(held->remainingUses.value_or(0)) : 0.f;
    fEffectBallEndCount = fEffectBallStartCount;
    SendPurchaseItem(*sendPurchaseItem);
}

void BallPopup::OnPurchasedInstance(const Services::ItemInstance& instance) {
    // The count-up runs from what was held to what the server now says is held.
    fEffectBallEndCount = static_cast<float>(instance.remainingUses.value_or(0));
}

void BallPopup::OnPurchaseInventory() {
    if (select_bundledItem && select_catalogItem) {
        // Copies, because Show sets the select_ members anew and its arguments must not change
        // under it.
        const CatalogItem bundle = *select_bundledItem;
        const CatalogItem item = *select_catalogItem;
        Show(&bundle, &item, select_strKey, select_commonCard.Get(), onActionComplete, nullptr);
    }
    world().log.Info(" " + std::to_string(fEffectBallStartCount) + " " +
                     std::to_string(fEffectBallEndCount) + " " +
                     std::to_string(fEffectBallCountLimitTime));
    // Has to follow the Show above, which switches the count-up off.
    SetEffectBallCount(true, true);
    if (onActionComplete) onActionComplete(true);
    HideBusy();
    if (uIPurchasedPopup) uIPurchasedPopup->Show(true);
}

void BallPopup::OnClickToggleTalk() {
    if (gameObjectTalk) gameObjectTalk->SetActive(!gameObjectTalk->activeSelf());
}

void BallPopup::SetEffectBallCount(bool isRun, bool isEffectApply) {
    // A start always resets the elapsed time; isEffectApply decides only whether the slot's effect
    // is switched along with it.
    bEffectBallCount = isRun;
    if (isRun) fEffectBallCountElapsedTime = 0;
    if (isEffectApply) ShopOffer::Active(gameObjectCloseEffect, isRun);
}

void BallPopup::Update() {
    // Runs ahead of the early return, so the timer goes on when no count-up is active.
    UpdateTimer();
    if (!bEffectBallCount || !textInvenCount) return;
    fEffectBallCountElapsedTime += world().time.deltaTime;
    // Linear and capped at 1. From 10 to 20 with a limit of 2, an elapsed 0.5 gives t = 0.25 and v
    // = 12.5, drawn as "x12" because nearbyint by default rounds halves to the even number.
    const float t = std::min(1.f, fEffectBallCountElapsedTime / fEffectBallCountLimitTime);
    const float v = fEffectBallStartCount + (fEffectBallEndCount - fEffectBallStartCount) * t;
    textInvenCount->text = "x" + std::to_string(static_cast<long>(std::nearbyint(v)));
    // Ends only after the text is written: past the limit t is already 1, so the last number drawn
    // is exactly the end count.
    if (fEffectBallCountElapsedTime > fEffectBallCountLimitTime) bEffectBallCount = false;
}

void BallPopup::OnDisable() {
    // Closing in the middle of a count-up ends it here, so neither the running number nor the
    // effect carries over to the next opening.
    bEffectBallCount = false;
    ShopOffer::Active(gameObjectCloseEffect, false);
}

}  // namespace Vantor::UI
