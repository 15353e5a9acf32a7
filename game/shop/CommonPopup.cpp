/*
 * Drives the popup that presents one shop offer and lets the player buy, equip or upgrade its
 * item. Wire builds the widgets and message boxes once, then Show copies the offer into the
 * selection fields, and the button handlers work from that copy. Buying and upgrading check the
 * local inventory and currency first, send a cloud function built by Request, and finish in a
 * completion handler that updates the inventory, the currencies and the shop's cards. ReadReply
 * unwraps both kinds of cloud reply, and the busy indicator is raised after sending and lowered by
 * the reply or error path. While a discounted item is selected, a timer runs Show again on the
 * same selection.
 */
#include "game/shop/CommonPopup.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/AccountScreens.h"
#include "game/account/InventoryArchive.h"
#include "game/account/ReplyReader.h"
#include "game/account/RewardGrantData.h"
#include "game/account/RewardScreens.h"
#include "game/shop/CommonCard.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopMessageBox.h"
#include "game/shop/ShopOffer.h"
#include "game/shop/UIShop.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MessageBoxLayout.h"
#include "services/backend/BackendError.h"

namespace Vantor::UI {

namespace {

using Category = ItemDefine::ECategory;

// Only the first "{0}" is replaced. A format without the placeholder comes back unchanged, so the
// value is not shown at all.
std::string Format(const std::string& format, const std::string& value) {
    std::string out = format;
    if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
    return out;
}
// "{0:+0;-0}": a sign and a whole number.
std::string Signed(float v) {
    // Rounds to the nearest whole number with halves away from zero, so 2.5 gives "+3" and -2.5
    // gives "-3". The sign is taken after rounding, which is why -0.4 gives "+0" and not "-0".
    const long n = std::lround(v);
    return (n < 0 ? "-" : "+") + std::to_string(std::labs(n));
}

}  // namespace

Engine::GameObject* CommonPopup::Root(Engine::World& world, Engine::GameObject* parent,
                                      const char* name) {
    return MessageBoxLayout::Root(world, name, parent);
}

// Must run before Show, which fills the widgets created here. The root needs a parent, because the
// message boxes are built under that parent further down.
void CommonPopup::Wire(Engine::World& world, Engine::GameObject* root) {
    using L = ShopLayout;
    Engine::GameObject* panel = MessageBoxLayout::Panel(root);
    animRectTr = panel->GetComponent<Engine::RectTransform>();
    Engine::Ref<CommonPopup> self(this);
    // Turns a member function into a button callback. The callback tests the reference before
    // calling, so a tap that arrives when the popup is gone does nothing.
    auto call = [self](void (CommonPopup::*f)()) {
        return [self, f] {
            if (self) (self.Get()->*f)();
        };
    };
    textTitle = L::Label(world, "Category", panel, {0, 330}, {700, 60}, 40);
    textGrade = L::Label(world, "Name", panel, {0, 260}, {700, 70}, 48);
    // One frame and one glow per grade, stacked at the same place. Show enables the pair whose
    // list position equals the item's grade index, so the order of creation matters. The glow gets
    // stronger with the grade: alpha is 0.08 for the first and 0.40 for the fifth.
    for (int i = 1; i <= 5; ++i) {
        gameObjectsBGGrade.emplace_back(&L::Picture(world, "Frame", panel, {-190, 60}, {300, 300},
                                                    ShopOffer::GradeFrames[i - 1])
                                             ->gameObject());
        Engine::Image* glow = L::Picture(world, "Effect", panel, {-190, 60}, {280, 280}, "");
        glow->color = {1, 1, 1, 0.08f * static_cast<float>(i)};
        gameObjectsEffectGrade.emplace_back(&glow->gameObject());
    }
    imageItem = L::Picture(world, "Item", panel, {-190, 60}, {230, 230}, "");
    gameObjectNew =
        &L::Picture(world, "New", panel, {-300, 180}, {60, 60}, "badge_rank_5")->gameObject();
    textSellCount = L::Label(world, "Count", panel, {-100, -60}, {140, 50}, 32);
    textDescKey = L::Label(world, "StatKeys", panel, {120, 60}, {260, 300}, 28);
    textDescValue = L::Label(world, "StatValues", panel, {300, 60}, {140, 300}, 28);
    Engine::GameObject* upgrade = L::Object(world, "Upgrade", panel, {-190, -110}, {320, 44});
    L::Picture(world, "BarBack", upgrade, {30, 0}, {240, 34}, "img_timer_gauge");
    imageUpgradeCountBar = L::Picture(world, "Bar", upgrade, {30, 0}, {240, 34}, "img_timer_fill");
    // The bar has to be a horizontally filled image, because Show expresses the upgrade progress
    // through its fill amount.
    imageUpgradeCountBar->type = Engine::Image::Type::Filled;
    imageUpgradeCountBar->fillMethod = Engine::Image::FillMethod::Horizontal;
    textUpgradeCountBar = L::Label(world, "Copies", upgrade, {30, 0}, {240, 34}, 24);
    L::Picture(world, "Badge", upgrade, {-130, 0}, {56, 56}, "badge_rank_1");
    textLevel = L::Label(world, "Level", upgrade, {-130, 0}, {56, 56}, 26);
    gameObjectUpgradeGroup = upgrade;
    gameObjectUpgradeEffect =
        &L::Picture(world, "UpgradeReady", panel, {-40, 180}, {60, 60}, "img_arrow")->gameObject();
    Engine::GameObject* coin = L::Object(world, "Coin", panel, {200, -120}, {260, 70});
    L::Picture(world, "Icon", coin, {-80, 0}, {56, 56}, "Coin");
    textPriceCoin = L::Label(world, "Price", coin, {30, 0}, {170, 60}, 36);
    gameObjectCoin = coin;
    // Shares its position with the coin price group. Show hands both groups to ShowPrice together
    // with the bundle.
    Engine::GameObject* gem = L::Object(world, "Jewelry", panel, {200, -120}, {260, 70});
    L::Picture(world, "Icon", gem, {-80, 0}, {56, 56}, "Jewelry");
    textPriceJewelry = L::Label(world, "Price", gem, {30, 0}, {170, 60}, 36);
    gameObjectJewelry = gem;
    const float y = MessageBoxLayout::ButtonY;
    buttonBuy = L::Button(world, "Buy", panel, {200, y}, {260, 110}, "btn_warning",
                          call(&CommonPopup::OnClickBuy), ShopMessageBox::Caption("BUY"));
    // Use and Confirm occupy the same spot, so at most one of them may be active. Show picks
    // Confirm for the equipped item and Use for another held one.
    buttonUse = L::Button(world, "Use", panel, {-200, y}, {260, 110}, "btn_primary",
                          call(&CommonPopup::OnClickUse),
                          ShopMessageBox::Caption("MYBAG_DRIVER_POPUP_USE"));
    buttonConfirm =
        L::Button(world, "Confirm", panel, {-200, y}, {260, 110}, "btn_confirm",
                  call(&CommonPopup::OnClickConfirm), ShopMessageBox::Caption("CONFIRM"));
    Engine::Text* onCost = nullptr;
    // The two upgrade buttons also share one spot. Each hands back its caption label through the
    // last argument, and Show writes the upgrade cost into it, so the caption starts as a blank.
    buttonUpgradeON = L::Button(world, "UpgradeOn", panel, {0, y - 130}, {300, 100}, "btn_confirm",
                                call(&CommonPopup::OnClickUpgrade), " ", &onCost);
    textUpgradeONCoin = onCost;
    Engine::Text* offCost = nullptr;
    buttonUpgradeOFF =
        L::Button(world, "UpgradeOff", panel, {0, y - 130}, {300, 100}, "popup_button",
                  call(&CommonPopup::OnClickNotUpgrade), " ", &offCost);
    textUpgradeOFFCoin = offCost;
    L::Button(world, "Close", panel, {330, 330}, {80, 80}, "btn_close",
              call(&CommonPopup::OnClickClose));
    // Both tooltip messages lie on top of each other. Show decides which one is active from what
    // the upgrade lacks, and OnClickNotUpgrade reveals the panel that holds them.
    Engine::GameObject* tip =
        &L::Picture(world, "Tooltip", panel, {0, y - 10}, {600, 90}, "panel_dark")->gameObject();
    upgradePopupText1 =
        &L::Label(world, "Message1", tip, {0, 0}, {580, 80}, 28, Engine::Color::white())
             ->gameObject();
    upgradePopupText2 =
        &L::Label(world, "Message2", tip, {0, 0}, {580, 80}, 28, Engine::Color::white())
             ->gameObject();
    upgradePopup = tip;
    tip->SetActive(false);
    gameObjectCloseEffect = L::Object(world, "CloseEffect", panel, {-190, 60}, {300, 300});
    gameObjectCloseEffect->SetActive(false);
    // The message boxes become siblings of the popup, not children. Deactivating the popup's root
    // therefore leaves them visible, which the purchase reply relies on when it hides the popup
    // and then opens a box.
    Engine::GameObject* host = &root->transform().parent()->gameObject();
    uIBuyPopup = ShopMessageBox::Build(world, host, "BuyConfirm", "BUY_ITEM_WARNING");
    uICoinNotEnoughPopup =
        ShopMessageBox::Build(world, host, "CoinNotEnough", "COINNOTENOUGH_POPUP_DESC");
    uIJewelryNotEnoughPopup =
        ShopMessageBox::Build(world, host, "JewelryNotEnough", "JEWELRYNOTENOUGH_POPUP_DESC");
    uIPurchasedPopup = ShopMessageBox::Build(world, host, "Purchased", "SHOP_PURCHASED_POPUP_DESC");
    // Stays inactive until Show is called with an offer.
    root->SetActive(false);
}

// Derived from the bundle's item class, not the catalog item's. Without a selection it is none.
Category CommonPopup::Category() const {
    return select_bundledItem ? InventoryArchive::GetItemCategory(select_bundledItem->itemClass)
                              : Category::none;
}

// Looks the selected item up in the inventory on each call, so counts and levels reflect the last
// update. Null means that nothing is selected or the player does not hold the item, and callers
// have to test for it.
const Services::ItemInstance* CommonPopup::Held() const {
    if (!select_catalogItem) return nullptr;
    return InventoryArchive::Instance()->GetItem(Category(), select_catalogItem->itemId);
}

// Selects an offer and redraws the whole popup from it. If either item is null, the call is
// ignored and the earlier selection, callbacks and visibility stay as they were.
void CommonPopup::Show(const CatalogItem* bundledItem, const CatalogItem* catalogItem,
                       const std::string& strKey, CommonCard* commonCard,
                       std::function<void(bool)> actionComplete,
                       std::function<void(bool)> upgradeAction) {
    if (!bundledItem || !catalogItem) return;
    // Copied first: the caller may hand in this popup's own selection.
    CatalogItem bundle = *bundledItem;
    CatalogItem item = *catalogItem;
    select_strKey = strKey;
    select_bundledItem = std::move(bundle);
    select_catalogItem = std::move(item);
    select_commonCard = commonCard;
    onActionComplete = std::move(actionComplete);
    // An empty upgrade callback keeps the previous one, while the action callback is replaced on
    // every call. UpdateTick depends on this: it passes null here and hands the action callback
    // back in.
    if (upgradeAction) onUpgradeComplete = std::move(upgradeAction);
    const CatalogItem& b = *select_bundledItem;
    const CatalogItem& it = *select_catalogItem;
    PlayerData& p = *PlayerData::Instance();
    const ItemDefine::ECategory category = Category();
    const int count = ShopOffer::Count(b, category);

    // Start from the look of an item that is not held. The driver branch below overrides these
    // states, so an offer of another kind does not inherit upgrade widgets from the one shown
    // before.
    ShopOffer::Active(gameObjectNew, true);
    ShopOffer::Active(gameObjectUpgradeGroup, false);
    ShopOffer::Active(buttonUpgradeON, false);
    ShopOffer::Active(buttonUpgradeOFF, false);
    bool enough = false;
    const Services::ItemInstance* held = Held();
    if (held && category == Category::driver) {
        ShopOffer::Active(gameObjectNew, false);
        ShopOffer::Active(gameObjectUpgradeGroup, true);
        const int level = ShopOffer::Level(*held);
        const int max = p.GetCatalogCustomDataInt(it.itemId, "maxul");
        // The copies and coins needed are stored in the catalog under keys that include the
        // current level, so both have to be read again after each upgrade.
        const int need =
            p.GetCatalogCustomDataInt(it.itemId, ShopOffer::LevelKey("ulcount", level));
        const int cost = p.GetCatalogCustomDataInt(it.itemId, ShopOffer::LevelKey("ulcoin", level));
        const int copies = held->remainingUses.value_or(0);
        // The bar shows copies held against copies needed: 3 of 4 fills 0.75. A requirement of
        // zero counts as full, which also avoids dividing by zero.
        if (imageUpgradeCountBar)
            imageUpgradeCountBar->SetFillAmount(
                need ? static_cast<float>(copies) / static_cast<float>(need) : 1.f);
        ShopOffer::SetText(textLevel, std::to_string(level));
        ShopOffer::SetText(textUpgradeONCoin, ShopOffer::Thousands(cost));
        ShopOffer::SetText(textUpgradeOFFCoin, ShopOffer::Thousands(cost));
        // An item without a use count never has enough copies, even when the requirement is zero.
        enough = held->remainingUses && copies >= need;
        const bool payable = enough && p.CheckCoin(cost);
        // Below the top level the label reads like "3/4". At the top level there is nothing left
        // to collect for, so it shows the bare count, and clearing the flag also hides the upgrade
        // arrow.
        if (level < max) {
            ShopOffer::SetText(textUpgradeCountBar,
                               std::to_string(copies) + "/" + std::to_string(need));
        } else {
            ShopOffer::SetText(textUpgradeCountBar, std::to_string(copies));
            enough = false;
        }
        // Upgrading needs a level below the maximum, enough copies and enough coins. With 5 of 4
        // copies but too few coins, the OFF button appears and the second tooltip message is
        // chosen. With 3 of 4 copies, the first message is chosen.
        const bool on = level < max && payable;
        ShopOffer::Active(buttonUpgradeON, on);
        ShopOffer::Active(buttonUpgradeOFF, !on);
        ShopOffer::Active(upgradePopupText1, !enough);
        ShopOffer::Active(upgradePopupText2, enough && !on);
    }
    if (auto* texts = LanguageManager::InstanceOrNull()) {
        texts->SetControlItemDisplayName(textTitle.Get(),
                                         InventoryArchive::GetItemCategoryUI(it.itemClass),
                                         InventoryArchive::GetItemCategory(it.itemClass));
        texts->SetControlItemDisplayName(textGrade.Get(), it.displayName,
                                         InventoryArchive::GetItemCategory(it.itemClass));
    }
    if (textGrade)
        textGrade->color = ShopLayout::NameOnCard(p.GetCatalogCustomDataGradeColor(it.itemId));
    const int grade = p.GetCatalogCustomDataGradeIndex(it.itemId);
    // Exactly one frame is active when the grade is a valid position. A grade outside the list
    // switches all of them off.
    for (size_t i = 0; i < gameObjectsBGGrade.size(); ++i)
        ShopOffer::Active(gameObjectsBGGrade[i], static_cast<int>(i) == grade);
    for (size_t i = 0; i < gameObjectsEffectGrade.size(); ++i)
        ShopOffer::Active(gameObjectsEffectGrade[i], static_cast<int>(i) == grade);
    ShopOffer::SetText(textSellCount, "x" + std::to_string(count));
    if (imageItem) imageItem->sprite = ShopOffer::Sprite(ShopOffer::PictureName(b, it, 1));

    std::string keys, values;
    // Balls other than the default one leave out stats that are zero. Everything else shows "--"
    // for them, so the table keeps the same rows.
    const bool plainBall = category == Category::ball && it.itemId != p.stringDefaultBall;
    // The stat's catalog key, value format and caption are read from three lists with the same
    // index. They must stay parallel, so a stat has to be added to or removed from all three
    // together.
    for (size_t i = 0; i < listDesc.size(); ++i) {
        std::string v = p.GetCatalogCustomData(it.itemId, listDesc[i]).value_or("");
        // A missing or empty stat is treated the same as "0".
        if (v.empty()) v = "0";
        std::string line;
        if (v == "0") {
            if (plainBall) continue;
            line = "--";
        } else {
            float number = 0;
            // A driver's distance depends on its upgrade level, so the number comes from the
            // inventory. The catalog value still decides whether the row is a real stat or a "--".
            if (category == Category::driver && listDesc[i] == "DISTANCE") {
                number = InventoryArchive::Instance()->GetItemUpgradeLevelDistance(it.itemId);
            } else {
                char* end = nullptr;
                number = std::strtof(v.c_str(), &end);
                // Text left over after the number makes the whole value count as zero, so "12abc"
                // is shown as "+0" within its format.
                if (*end) number = 0;
            }
            line = Format(listDescValue[i], Signed(number));
        }
        // Keys and values go into two separate labels, so both receive the line break together.
        // Breaking only one would shift the values away from their captions.
        if (!keys.empty() || !values.empty()) keys += "\r\n", values += "\r\n";
        keys += ShopMessageBox::Caption(listDescView[i]);
        values += line;
    }
    ShopOffer::SetText(textDescKey, keys);
    ShopOffer::SetText(textDescValue, values);

    ShopOffer::ShowPrice(b, gameObjectCoin, gameObjectJewelry, textPriceCoin, textPriceJewelry);
    const std::string equippedId = p.GetSelectItemId(category);
    // An empty id means that nothing is equipped in this category, so it must not match an item.
    const bool equipped = !equippedId.empty() && equippedId == it.itemId;
    ShopOffer::Active(buttonConfirm, equipped);
    ShopOffer::Active(buttonUse, !equipped);
    // Held offers are used from the popup; the rest are bought.
    ShopOffer::Active(
        buttonBuy, !held || category == Category::ball || category == Category::golftee ||
                       (category == Category::driver &&
                        ShopOffer::Level(*held) < p.GetCatalogCustomDataInt(it.itemId, "maxul")));
    // Corrects the choice made above for an item the player does not hold: it can be neither used
    // nor confirmed. Both calls belong to the condition, being joined by a comma.
    if (!held) ShopOffer::Active(buttonUse, false), ShopOffer::Active(buttonConfirm, false);
    // The arrow signals enough copies below the top level. It appears even when the coins are
    // missing.
    ShopOffer::Active(gameObjectUpgradeEffect, enough);
    UIPopup::Show(true);
}

// Asks for confirmation before buying. If the confirmation box does not exist, the purchase goes
// ahead at once.
void CommonPopup::OnClickBuy() {
    if (!uIBuyPopup) return OnClickBuyOK();
    Engine::Ref<CommonPopup> self(this);
    uIBuyPopup->Show(
        [self] {
            if (self) self->OnClickBuyOK();
        },
        true);
}

// Hides the box before showing it, so that one still open from an earlier attempt is shown anew
// with the current callback. A missing box is silently ignored.
void CommonPopup::ShowLack(const Engine::Ref<UIPopup>& box, bool animate,
                           std::function<void()> onConfirm) {
    if (!box) return;
    box->Hide(false);
    box->Show(std::move(onConfirm), animate);
}

void CommonPopup::ShowBusy() {
    AccountScreens::Of(world()).ShowWaitingPopup(true);
}
void CommonPopup::HideBusy() {
    AccountScreens::Of(world()).HideWaitingPopup(false);
}

// Prepares a cloud call but does not send it. The caller adds its arguments and result handler
// first, and the arguments object is created here so that it can do so.
PlayerData::CloudRequest CommonPopup::Request(const std::string& function) {
    PlayerData::CloudRequest r;
    r.kind = function;
    r.functionName = function;
    r.arguments = Engine::JsonValue::MakeObject();
    r.generateEvent = true;
    r.style = PlayerData::ErrorStyle::LogAndHide;
    Engine::Ref<CommonPopup> self(this);
    r.hideIndicator = [self] {
        if (self) self->HideBusy();
    };
    // Start of the round trip that SinceSent reports. There is one stamp for the popup, so a later
    // request overwrites that of an earlier one.
    packetTime = world().time.realtimeSinceStartup;
    world().log.Info("OnClickBuy SendPacket");
    return r;
}

std::string CommonPopup::SinceSent() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", world().time.realtimeSinceStartup - packetTime);
    return seconds;
}

// Unwraps a reply in two layers: the outer "result" must be "ok" before the inner "data" record is
// used. Otherwise the caller gets an empty record, whose result word matches none of its cases.
// Nothing is returned for a transport error, and since the busy indicator is already lowered then,
// the caller can simply return.
std::optional<ReplyReader> CommonPopup::ReadReply(const CloudResult& reply, const char* handler) {
    world().log.Info("[" + SinceSent() + "] " + handler + " : ");
    if (reply.error) {
        world().log.Error(std::string(handler) + " : " + reply.error->stackTrace);
        HideBusy();
        return std::nullopt;
    }
    ReplyReader reader = ReplyReader::FromText(reply.functionResult);
    ReplyReader data(reader.Text("result") == "ok"
                         ? reader.Record("data").value_or(Engine::JsonValue::MakeObject())
                         : Engine::JsonValue::MakeObject());
    if (!data.Text("result").empty()) world().log.Info("result " + data.Text("result"));
    return data;
}

// Returns true when the word named a missing currency and the matching box was requested. The
// purchase handler uses the call as a branch condition, which is why that branch has an empty
// body.
bool CommonPopup::ShowLackWord(const std::string& word) {
    if (word == "Lack of jewelry") {
        world().log.Info("result #3");
        ShowLack(uIJewelryNotEnoughPopup, true, nullptr);
        return true;
    }
    if (word == "Lack of coin") {
        world().log.Info("result #4");
        ShowLack(uICoinNotEnoughPopup, true, nullptr);
        return true;
    }
    return false;
}

// Repeats the purchase conditions locally before anything is sent. Jewelry is tested before coins,
// so an offer that fails both shows the jewelry box.
void CommonPopup::OnClickBuyOK() {
    if (!select_bundledItem || !select_catalogItem) return;
    PlayerData& p = *PlayerData::Instance();
    Engine::Ref<CommonPopup> self(this);
    auto hideParent = [self] {
        if (self) self->SetHideParentPopup();
    };
    if (!p.CheckBuyJewelryVirtualCurrency(&*select_bundledItem))
        return ShowLack(uIJewelryNotEnoughPopup, true, hideParent);
    if (!p.CheckBuyCoinVirtualCurrency(&*select_bundledItem))
        return ShowLack(uICoinNotEnoughPopup, true, hideParent);
    const auto* held = InventoryArchive::Instance()->GetItem(
        InventoryArchive::GetItemCategory(select_catalogItem->itemClass),
        select_catalogItem->itemId);
    // An item already held can still be bought, within limits: an avatar is refused once one is
    // owned, a driver once it has reached its top level, and any item once its count reaches the
    // maximum. These refusals end without a message.
    if (held) {
        const auto c = InventoryArchive::GetItemCategory(select_catalogItem->itemClass);
        if (c == Category::avatar && held->remainingUses.value_or(0) > 0) return;
        if (c == Category::driver &&
            ShopOffer::Level(*held) >=
                p.GetCatalogCustomDataInt(select_catalogItem->itemId, "maxul"))
            return;
        if (held->remainingUses.value_or(0) >= ItemDefine::MAX_COUT) return;
    }
    // The shop key tells the cloud function which offer is meant, so a selection without a key
    // cannot be bought this way.
    if (select_strKey.empty()) return;
    auto r = Request("BuyShopEvaluateRandom");
    r.arguments->Set("range", select_strKey);
    r.arguments->Set("bundleItemId", select_bundledItem->itemId);
    r.arguments->Set("catalogversion", p.PlayfabCatalogVersion);
    r.onResult = [self](const CloudResult& reply) {
        if (self) self->OnCompleteBuyShopEvaluateRandom(reply);
    };
    p.SendCloudFunction(std::move(r));
    ShowBusy();
}

void CommonPopup::OnCompleteBuyShopEvaluateRandom(const CloudResult& reply) {
    std::optional<ReplyReader> data = ReadReply(reply, "OnCompleteBuyShopEvaluateRandom");
    if (!data) return;
    PlayerData& p = *PlayerData::Instance();
    {
        const ReplyReader& d = *data;
        const std::string word = d.Text("result");
        if (word == "ok") {
            world().log.Info("result #1");
            auto& inventory = *InventoryArchive::Instance();
            const Engine::JsonValue& grants = d.Root()["ItemGrantResults"];
            // A missing or malformed grant list is skipped, and the currency changes below are
            // still applied.
            for (size_t i = 0; grants.IsArray() && i < grants.Size(); ++i) {
                const auto inst = RewardGrantData::ReadInstance(grants[i]);
                world().log.Info("Inventory " + inst.displayName + " " + inst.itemId + " " +
                                 std::to_string(inst.remainingUses.value_or(0)));
                // A badge is added only when the inventory reports that it took the item.
                if (inventory.AddItem(inst)) inventory.AddBadge(inst);
            }
            p.UpdateBadge();
            for (const char* key :
                 {"SubtractJewelryUserVirtualCurrency", "SubtractCoinUserVirtualCurrency"}) {
                // Either change may be absent from the reply, for example jewelry in a coin
                // purchase. The absence is passed on as a null pointer.
                auto change = CurrencyChangeResult::Read(d.Root()[key]);
                p.UpdateModifyUserVirtualCurrencyResult(change ? &*change : nullptr);
            }
            p.CheckAddShopData(d.Text("buyKey"), d.Text("buyKeyValue"));
            // Refreshed after the inventory and the currencies are updated, so that the bag draws
            // the new state.
            RewardScreens::Of(world()).RefreshBag();
            if (auto* shop = UIShop::Find()) shop->OnUpdateAvatarCard();
            // The flag tells the listener what happened: true after a purchase or upgrade, false
            // after a use or deselect.
            if (onActionComplete) onActionComplete(true);
        } else if (word == "not today buy") {
            world().log.Info("result #2");
        } else if (ShowLackWord(word)) {
        } else if (word == "have an avatar item") {
            world().log.Info("result #5");
        } else if (word == "count 9999") {
            world().log.Info("result #6");
        }
    }
    Hide(false);
    ShopOffer::Active(gameObjectCloseEffect, true);
    HideBusy();
    if (uIPurchasedPopup) uIPurchasedPopup->Show(true);
}

// Buys directly through the back-end instead of a cloud function. A GJ price takes precedence, so
// an item priced at 20 GJ and 500 GC is charged 20 GJ. With neither price, the request goes out as
// GC with price 0.
void CommonPopup::SendPurchaseItem(const CatalogItem& item) {
    PlayerData& p = *PlayerData::Instance();
    if (!p.backend) return;
    const auto gj = ShopOffer::Price(item, "GJ");
    const std::string code = gj ? "GJ" : "GC";
    const int price = gj ? *gj : ShopOffer::Price(item, "GC").value_or(0);
    // Kept for the error handler, which needs the prices to choose a message box. The popup's
    // selection may have changed by then.
    purchasingItem = item;
    packetTime = world().time.realtimeSinceStartup;
    Engine::Ref<CommonPopup> self(this);
    auto onError = [self](const Services::BackendError& e) {
        if (self) self->OnPurchaseItemError(e);
    };
    p.backend->PurchaseItem(
        item.itemId, code, price, p.PlayfabCatalogVersion,
        [self, onError](const Services::PurchaseItemResult& result) {
            if (!self) return;
            CommonPopup& popup = *self.Get();
            popup.world().log.Info("[" + popup.SinceSent() + "] OnCompletePurchaseItem : " +
                                   std::to_string(result.items.size()));
            auto& inventory = *InventoryArchive::Instance();
            for (const auto& inst : result.items) {
                // Entries classed as bundle contents are left out of both the inventory and the
                // badges.
                if (InventoryArchive::IsBundleContents(&inst)) continue;
                popup.OnPurchasedInstance(inst);
                popup.world().log.Info("PurchaseItem " + inst.displayName + " " + inst.itemId +
                                       " " + std::to_string(inst.remainingUses.value_or(0)));
                if (inventory.AddItem(inst)) inventory.AddBadge(inst);
            }
            PlayerData& player = *PlayerData::Instance();
            player.UpdateBadge();
            // Reads the whole inventory back after the purchase. The completion step runs only
            // after this second reply, and a failure of either request ends in the same error
            // handler.
            player.backend->GetUserInventory(
                [self](const Services::InventoryResult& read) {
                    if (!self) return;
                    PlayerData::Instance()->OnCompleteGetUserInventory(read);
                    self->OnPurchaseInventory();
                },
                onError);
        },
        onError);
    world().log.Info("OnClickBuy SendPacket");
    ShowBusy();
}

void CommonPopup::OnPurchaseItemError(const Services::BackendError& error) {
    world().log.Error("[" + SinceSent() + "] PlayFab : " + error.ErrorReport());
    HideBusy();
    // For insufficient funds the box follows the same precedence as the charge: GJ first, then GC.
    // Other errors are only logged.
    if (error.code == Services::BackendErrorCode::InsufficientFunds && purchasingItem) {
        if (ShopOffer::Price(*purchasingItem, "GJ"))
            ShowLack(uIJewelryNotEnoughPopup, true, nullptr);
        else if (ShopOffer::Price(*purchasingItem, "GC"))
            ShowLack(uICoinNotEnoughPopup, true, nullptr);
        return;
    }
    world().log.Info("OnPurchaseItemError : " + error.name);
}

void CommonPopup::OnClickUse() {
    // The choice is stored before the callback runs, so a listener that redraws already finds the
    // new item equipped.
    if (select_catalogItem)
        PlayerData::Instance()->SetSelectItemId(select_catalogItem->itemId, true);
    if (onActionComplete) onActionComplete(false);
    OnClickClose();
}

void CommonPopup::OnClickClose() {
    Hide(false);
    ShopOffer::Active(upgradePopup, false);
    // Ends a running tooltip period. Without it, the next tap on the disabled upgrade button could
    // be ignored after the popup is reopened.
    isNotUpgrade = false;
}

// An empty id clears the equipped item of that category. A type other than the two tested changes
// no selection, yet the callback still runs and the popup closes.
void CommonPopup::OnClickDeselect(const std::string& strType) {
    PlayerData& p = *PlayerData::Instance();
    if (strType == "avatar") p.SetSelectItemId(Category::avatar, "", true);
    if (strType == "golftee") p.SetSelectItemId(Category::golftee, "", true);
    if (onActionComplete) onActionComplete(false);
    OnClickClose();
}

// Checks everything again against the current inventory, since it may have changed after Show
// chose the button. For a need of 4 copies and a cost of 500, the player must hold at least 4
// copies and pass the check for 500 coins.
void CommonPopup::OnClickUpgrade() {
    if (Category() != Category::driver || !select_catalogItem) return;
    const Services::ItemInstance* held = Held();
    if (!held) return;
    PlayerData& p = *PlayerData::Instance();
    const std::string& id = select_catalogItem->itemId;
    const int level = ShopOffer::Level(*held);
    if (level >= p.GetCatalogCustomDataInt(id, "maxul")) return;
    const int need = p.GetCatalogCustomDataInt(id, ShopOffer::LevelKey("ulcount", level));
    // A requirement of zero or less is rejected here, and so is such a cost below, so an upgrade
    // needs positive catalog values for the current level.
    if (need <= 0 || held->remainingUses.value_or(0) < need) return;
    const int cost = p.GetCatalogCustomDataInt(id, ShopOffer::LevelKey("ulcoin", level));
    if (cost <= 0 || !p.CheckCoin(cost)) return;
    auto r = Request("ItemUpgrade");
    r.arguments->Set("upgradeItemId", id);
    r.arguments->Set("catalogversion", p.PlayfabCatalogVersion);
    Engine::Ref<CommonPopup> self(this);
    r.onResult = [self](const CloudResult& reply) {
        if (self) self->OnCompleteItemUpgrade(reply);
    };
    p.SendCloudFunction(std::move(r));
    ShowBusy();
}

void CommonPopup::OnCompleteItemUpgrade(const CloudResult& reply) {
    std::optional<ReplyReader> data = ReadReply(reply, "OnCompleteItemUpgrade");
    if (!data) return;
    {
        const ReplyReader& d = *data;
        const std::string word = d.Text("result");
        if (word == "ok") {
            world().log.Info("result #1");
            const auto inst = RewardGrantData::ReadInstance(d.Root()["inventoryupgradeItem"]);
            world().log.Info("Inventory " + inst.displayName + " " + inst.itemId + " " +
                             std::to_string(inst.remainingUses.value_or(0)));
            // The returned instance goes into the inventory without a badge, unlike a purchased
            // one. This has to happen before the driver cards are refreshed below.
            InventoryArchive::Instance()->AddItem(inst);
            auto change = CurrencyChangeResult::Read(d.Root()["SubtractCoinUserVirtualCurrency"]);
            PlayerData::Instance()->UpdateModifyUserVirtualCurrencyResult(change ? &*change
                                                                                 : nullptr);
            if (onActionComplete) onActionComplete(true);
        } else if (word == "Lack of coin") {
            world().log.Info("result #5");
            ShowLack(uICoinNotEnoughPopup, true, nullptr);
        } else {
            world().log.Info("result " + word);
        }
    }
    Hide(false);
    HideBusy();
    if (auto* shop = UIShop::Find()) shop->OnUpdateDriverCard();
    if (onUpgradeComplete) onUpgradeComplete(true);
}

// Explains why the upgrade is unavailable. Taps are ignored while the tooltip is up, so repeated
// tapping cannot keep restarting its timer.
void CommonPopup::OnClickNotUpgrade() {
    if (isNotUpgrade) return;
    isNotUpgrade = true;
    notUpgradeTime = 0;
    ShopOffer::Active(upgradePopup, true);
    // Both labels get their text, although Show has left only one active. The first speaks of
    // missing copies or the top level, the second of missing coins.
    for (auto* label : {upgradePopupText1.Get(), upgradePopupText2.Get()})
        if (auto* t = label ? label->GetComponent<Engine::Text>() : nullptr)
            t->text = UIText(label == upgradePopupText1.Get() ? "UPGRADE_DRIVER" : "UPGRADE_COIN");
}

// Besides translating the id, this switches the periodic refresh on for a discounted item and off
// for another. An item without a discount gets its own id back.
std::string CommonPopup::GetDiscountItemID(const std::string& strItemID) {
    elapseTime = 0;
    PlayerData& p = *PlayerData::Instance();
    isTick = p.IsDiscountItemID(strItemID);
    return isTick ? p.GetDiscountItemID(strItemID) : strItemID;
}

void CommonPopup::Update() {
    UpdateTimer();
}

void CommonPopup::UpdateTimer() {
    const float dt = world().time.deltaTime;
    if (isNotUpgrade) {
        // The tooltip stays a second, fades for half a second, then lets the next tap in.
        notUpgradeTime += dt;
        if (notUpgradeTime >= 1.5f) {
            isNotUpgrade = false;
            ShopOffer::Active(upgradePopup, false);
        }
    }
    // The refresh runs only while the last id looked up was discounted.
    if (!isTick) return;
    elapseTime += dt;
    if (elapseTime < tickTime) return;
    // The time beyond the interval is dropped, not carried over, so a long frame causes a single
    // refresh.
    elapseTime = 0;
    UpdateTick();
}

// Shows the current selection again so that prices and buttons follow the present data. The action
// callback is passed as a copy, because Show replaces the stored one.
void CommonPopup::UpdateTick() {
    if (!select_bundledItem || !select_catalogItem) return;
    world().log.Info("UpdateTick " + select_bundledItem->itemId + "  " +
                     select_catalogItem->itemId + " " + select_strKey);
    const CatalogItem bundle = *select_bundledItem;
    const CatalogItem item = *select_catalogItem;
    Show(&bundle, &item, select_strKey, select_commonCard.Get(), onActionComplete, nullptr);
}

}  // namespace Vantor::UI
