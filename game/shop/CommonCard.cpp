/*
 * Shows one shop slot whose content is looked up by key, and opens the item popup on it. Wire
 * builds the widgets and stores the keys; OnUpdate turns the slot's value into a bundle and the
 * item inside it, then refreshes every widget. OnUpdateDiscount may swap the value for a
 * discounted one and starts the timer by which Update repeats the refresh. IsSale decides from the
 * same stored items whether a price is shown and whether a tap opens the popup.
 */
#include "game/shop/CommonCard.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/shop/CommonPopup.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/ShopOffer.h"
#include "game/texts/LanguageManager.h"

namespace {

using Category = ItemDefine::ECategory;

}  // namespace

// Makes only the sized root; the widgets come from Wire, so a card needs both calls.
Engine::GameObject* CommonCard::Layout(Engine::World& world, Engine::GameObject* parent,
                                       const char* name, float x, float y) {
    Engine::GameObject* root = ShopLayout::Object(world, name, parent, {x, y}, {300, 350});
    return root;
}

void CommonCard::Wire(Engine::World& world, Engine::GameObject* root, const std::string& keyResult,
                      const std::string& keyBuy, Vantor::UI::CommonPopup* popup) {
    using L = ShopLayout;
    key_Result = keyResult;
    key_Buy = keyBuy;
    commonPopup = popup;
    // The tap handler tests this reference, so it does nothing once the card is destroyed.
    Engine::Ref<CommonCard> self(this);
    Engine::GameObject* body =
        L::Button(world, "Content", root, {0, 0}, {300, 350}, "panel_card", [self] {
            if (self) self->OnClickBuy();
        });
    content = body;
    // Each pass adds one frame and one glow, so position i - 1 in both lists stands for grade
    // index i - 1, which OnUpdate relies on. The glow grows with the grade: its alpha is 0.08 for
    // the first and 0.40 for the fifth.
    for (int i = 1; i <= 5; ++i) {
        const std::string frame = ShopOffer::GradeFrames[i - 1];
        gameObjectsBGGrade.emplace_back(
            &L::Picture(world, "Frame", body, {0, 22}, {210, 210}, frame)->gameObject());
        Engine::Image* glow = L::Picture(world, "Effect", body, {0, 22}, {190, 190}, "");
        glow->color = {1, 1, 1, 0.08f * static_cast<float>(i)};
        gameObjectsEffectGrade.emplace_back(&glow->gameObject());
    }
    imageItem = L::Picture(world, "Item", body, {0, 22}, {155, 155}, "");
    textTitle = L::Label(world, "Title", body, {0, 148}, {280, 40}, 30);
    textSellCount = L::Label(world, "Count", body, {85, -58}, {120, 44}, 28);
    gameObjectDiscount =
        &L::Picture(world, "Discount", body, {-115, 135}, {64, 64}, "badge_rank_5")->gameObject();
    Engine::GameObject* coin = L::Object(world, "Coin", body, {0, -138}, {240, 60});
    L::Picture(world, "Icon", coin, {-80, 0}, {56, 56}, "Coin");
    textPriceCoin = L::Label(world, "Price", coin, {30, 0}, {160, 60}, 34);
    gameObjectCoin = coin;
    // Lies on the same spot as the coin group, so the two prices are meant to be shown one at a
    // time.
    Engine::GameObject* gem = L::Object(world, "Jewelry", body, {0, -138}, {240, 60});
    L::Picture(world, "Icon", gem, {-80, 0}, {56, 56}, "Jewelry");
    textPriceJewelry = L::Label(world, "Price", gem, {30, 0}, {160, 60}, 34);
    gameObjectJewelry = gem;
    Engine::GameObject* upgrade = L::Object(world, "Upgrade", body, {0, -98}, {260, 34});
    L::Picture(world, "BarBack", upgrade, {20, 0}, {200, 30}, "img_timer_gauge");
    imageUpgradeCountBar = L::Picture(world, "Bar", upgrade, {20, 0}, {200, 30}, "img_timer_fill");
    // The bar needs the filled type for SetFillAmount to show progress, here from one side to the
    // other.
    imageUpgradeCountBar->type = Engine::Image::Type::Filled;
    imageUpgradeCountBar->fillMethod = Engine::Image::FillMethod::Horizontal;
    textUpgradeCountBar = L::Label(world, "Copies", upgrade, {20, 0}, {200, 30}, 22);
    L::Picture(world, "Badge", upgrade, {-110, 0}, {48, 48}, "badge_rank_1");
    textLevel = L::Label(world, "Level", upgrade, {-110, 0}, {48, 48}, 24);
    gameObjectUpgradeGroup = upgrade;
    gameObjectUpgradeEffect =
        &L::Picture(world, "UpgradeReady", body, {115, 135}, {56, 56}, "img_arrow")->gameObject();
}

void CommonCard::Update() {
    // Only a card whose value is known as a discount item refreshes itself; OnUpdateDiscount sets
    // this flag on every refresh that has a value.
    if (!isTick) return;
    elapseTime += world().time.deltaTime;
    if (elapseTime < tickTime) return;
    elapseTime = 0;
    world().log.Info("key_Result " + key_Result + "  " + value_Result);
    OnUpdate(false);
}

// Rebuilds the card from the current shop data. It stops early when something is missing, and
// since both stored items are emptied first, IsSale then answers no and a tap does nothing.
void CommonCard::OnUpdate(bool bLoad) {
    // Hidden up front because only a held driver turns them on again further down, and an early
    // return must not leave them from the previous item.
    ShopOffer::Active(gameObjectUpgradeGroup, false);
    ShopOffer::Active(gameObjectUpgradeEffect, false);
    PlayerData& p = *PlayerData::Instance();
    // Read anew each time, so a discounted id put here by the previous refresh is replaced by the
    // slot's own value before discounts are looked up again.
    value_Result = p.GetShopData(key_Result);
    bundledItem.reset();
    catalogItem.reset();
    // A slot without a value hides its whole content, and the timer is left as it was.
    if (value_Result.empty()) {
        ShopOffer::Active(content, false);
        return;
    }
    ShopOffer::Active(content, true);
    // Must run before the catalog lookup, since it may change value_Result to the discounted id
    // whose bundle is shown and sold.
    OnUpdateDiscount(bLoad);
    const Services::CatalogItem* bundle = p.GetCatalog(value_Result);
    if (!bundle || !bundle->bundle) return;
    bundledItem = *bundle;
    const Category category = InventoryArchive::GetItemCategory(bundle->itemClass);
    int count = 0;
    switch (category) {
        case Category::avatar:
        case Category::ball:
        case Category::driver:
        case Category::golftee: {
            // The card presents the first item of the bundle; name, grade and ownership are taken
            // from it, while price and count come from the bundle.
            if (bundle->bundle->bundledItems.empty()) return;
            const Services::CatalogItem* first = p.GetCatalog(bundle->bundle->bundledItems.front());
            if (!first) return;
            catalogItem = *first;
            count = ShopOffer::Count(*bundle, category);
            break;
        }
        case Category::currency:
            // A currency pack has no item inside to present, so the bundle stands in as its own
            // item.
            catalogItem = *bundle;
            count = ShopOffer::Count(*bundle, category);
            break;
        default:
            return;
    }
    const Services::CatalogItem& item = *catalogItem;
    const auto* held = InventoryArchive::Instance()->GetItem(category, item.itemId);
    // Copies and levels concern drivers only, and only one the player already holds.
    if (held && category == Category::driver) {
        ShopOffer::Active(gameObjectUpgradeGroup, true);
        const int level = ShopOffer::Level(*held);
        const int max = p.GetCatalogCustomDataInt(item.itemId, "maxul");
        // The number of copies asked for depends on the current level, so it is looked up under a
        // key made from that level.
        const int need =
            p.GetCatalogCustomDataInt(item.itemId, ShopOffer::LevelKey("ulcount", level));
        const int copies = held->remainingUses.value_or(0);
        ShopOffer::Active(gameObjectUpgradeEffect, held->remainingUses && copies >= need);
        // Below the top level the label shows progress: 7 copies with 10 needed reads "7/10" and
        // fills the bar to 0.7. At the top level only the copies are shown, and the upgrade mark
        // is taken away even if there are enough of them.
        if (level < max) {
            ShopOffer::SetText(textUpgradeCountBar,
                               std::to_string(copies) + "/" + std::to_string(need));
        } else {
            ShopOffer::SetText(textUpgradeCountBar, std::to_string(copies));
            ShopOffer::Active(gameObjectUpgradeEffect, false);
        }
        if (imageUpgradeCountBar)
            imageUpgradeCountBar->SetFillAmount(
                need ? static_cast<float>(copies) / static_cast<float>(need) : 1.f);
        ShopOffer::SetText(textLevel, std::to_string(level));
    }
    ShopOffer::SetText(textSellCount, "x" + std::to_string(count));
    if (auto* texts = LanguageManager::InstanceOrNull())
        texts->SetControlItemDisplayName(textTitle.Get(), item.displayName,
                                         InventoryArchive::GetItemCategory(item.itemClass));
    if (textTitle)
        textTitle->color = ShopLayout::NameOnCard(p.GetCatalogCustomDataGradeColor(item.itemId));
    const int grade = p.GetCatalogCustomDataGradeIndex(item.itemId);
    // Exactly one frame and one glow match a grade from 0 to 4; any other grade hides them all.
    for (size_t i = 0; i < gameObjectsBGGrade.size(); ++i)
        ShopOffer::Active(gameObjectsBGGrade[i], static_cast<int>(i) == grade);
    for (size_t i = 0; i < gameObjectsEffectGrade.size(); ++i)
        ShopOffer::Active(gameObjectsEffectGrade[i], static_cast<int>(i) == grade);
    if (imageItem) imageItem->sprite = ShopOffer::Sprite(ShopOffer::PictureName(*bundle, item, 0));
    ShopOffer::ShowPrice(*bundle, gameObjectCoin, gameObjectJewelry, textPriceCoin,
                         textPriceJewelry);
    // Has to follow ShowPrice, whose price groups it hides again when the item can't be bought.
    if (!IsSale()) {
        ShopOffer::Active(gameObjectCoin, false);
        ShopOffer::Active(gameObjectJewelry, false);
    }
}

// Restarts the wait, so a full tickTime passes after any refresh before the next timed one.
void CommonCard::OnUpdateDiscount(bool) {
    ShopOffer::Active(gameObjectDiscount, false);
    elapseTime = 0;
    PlayerData& p = *PlayerData::Instance();
    isTick = p.IsDiscountItemID(value_Result);
    if (!isTick) return;
    const std::string id = p.GetDiscountItemID(value_Result);
    // Another id means that a discounted bundle takes the slot's place: the mark appears and the
    // rest of the refresh works on that bundle. The same id leaves the card at its normal offer
    // but still ticking, so a later change is noticed.
    if (id != value_Result) {
        value_Result = id;
        ShopOffer::Active(gameObjectDiscount, true);
    }
}

// Combines the slot's purchase record with what the player holds. The limits on held items can
// only turn a sale off, never back on.
bool CommonCard::IsSale() const {
    if (!bundledItem || !catalogItem) return false;
    bool onSale = true;
    PlayerData& p = *PlayerData::Instance();
    if (!key_Buy.empty()) {
        const std::string bought = p.GetShopData(key_Buy);
        // With a key_Buy, an empty record or "none" means not bought yet; any other text closes
        // the sale. Without a key_Buy there is no such limit.
        if (!bought.empty()) onSale = bought == "none";
    }
    const Category category = InventoryArchive::GetItemCategory(bundledItem->itemClass);
    const auto* held = InventoryArchive::Instance()->GetItem(category, catalogItem->itemId);
    if (!held) return onSale;
    // A driver at its top level is no longer sold, whatever the purchase record says.
    if (category == Category::driver &&
        ShopOffer::Level(*held) >= p.GetCatalogCustomDataInt(catalogItem->itemId, "maxul"))
        return false;
    // An avatar is sold once: a single remaining use already counts as owned.
    if (category == Category::avatar && held->remainingUses.value_or(0) > 0) return false;
    // Other items can be bought repeatedly until the held count reaches the cap.
    if (held->remainingUses.value_or(0) >= ItemDefine::MAX_COUT) return false;
    return onSale;
}

void CommonCard::OnClickBuy() {
    // IsSale is true only when both stored items are filled, which the dereferences below rely on.
    if (!IsSale() || !commonPopup) return;
    Engine::Ref<CommonCard> self(this);
    // The pointers lead to this card's own copies, which the next OnUpdate empties and fills
    // again. The callback runs that refresh when the popup reports completion, so price and
    // ownership follow the purchase.
    commonPopup->Show(
        &*bundledItem, &*catalogItem, key_Result, this,
        [self](bool loaded) {
            if (self) self->OnUpdate(loaded);
        },
        nullptr);
}
