// The catalog lookups, the equipped items, the bought-product counts, the wallet checks and
// the application of inventory replies.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/scene/World.h"
#include "game/account/AccountScreens.h"
#include "game/account/AccountShop.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"
#include "game/account/PlayfabIAP.h"
#include "game/account/ReplyReader.h"
#include "game/texts/LanguageManager.h"

namespace {

using ECategory = ItemDefine::ECategory;

// Answers catalog questions, keeps the equipped items and the bought-product counts, compares
// prices with the wallet and applies inventory replies. Custom data is stored as text and parsed
// on demand, with 0 standing in for numbers that are missing or unreadable. Equipping an item
// changes selectItemIds first, then saves it to the back-end and reads it back into the same map.
// An inventory reply is compared with the archive before it replaces the contents, and the shop is
// refreshed last. The categories listed here are the ones taken over from a user-data reply.
constexpr ECategory kEquipped[] = {ECategory::avatar, ECategory::ball, ECategory::driver,
                                   ECategory::golftee};

// Keeps empty pieces: "a:b" gives "a" and "b", "a," gives "a" and an empty piece, and an empty
// text gives one empty piece. Callers check the piece count for that reason.
std::vector<std::string> SplitAt(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        // With no further separator the length is npos, which makes substr take the rest of the
        // text.
        parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::optional<int> IntOf(const std::string& text) {
    auto v = ReplyReader::IntegerOf(text);
    // The range is checked before the cast, so "3000000000" yields no value rather than a wrapped
    // one.
    if (!v || *v > INT32_MAX || *v < INT32_MIN) return std::nullopt;
    return static_cast<int>(*v);
}

// A decimal number as the stats are written ("30", "-2.5", "1e2"); none for anything else.
std::optional<float> FloatOf(const std::string& text) {
    std::string_view t = text;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be consumed, which rejects "30%". The finite check is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

// ---- catalog and custom data ----

int PlayerData::GetCatalogCustomDataInt(const std::string& itemid, const std::string& key) const {
    // A missing key, an unreadable text and a stored "0" all give 0, so callers cannot tell them
    // apart.
    auto text = GetCatalogCustomData(itemid, key);
    return text ? IntOf(*text).value_or(0) : 0;
}

float PlayerData::GetCatalogCustomDataFloat(const std::string& itemid,
                                            const std::string& key) const {
    if (itemid.empty() || key.empty()) return 0;
    auto text = GetCatalogCustomData(itemid, key);
    return text ? FloatOf(*text).value_or(0.f) : 0.f;
}

// Several items may share a display name. Those without custom data are passed over, and the first
// remaining one in catalog order decides the answer, even if it lacks the key.
std::string PlayerData::GetCatalogCustomDataByDisplayName(const std::string& displayName,
                                                          const std::string& key) const {
    for (const auto& id : catalogOrder) {
        const auto* item = GetCatalog(id);
        if (!item || item->displayName != displayName || !dicCustomDatas.count(id)) continue;
        return GetCatalogCustomData(id, key).value_or("");
    }
    return {};
}

// When display names repeat, the first item in catalog order wins; an unknown name gives an empty
// id.
std::string PlayerData::GetItemIdByDisplayName(const std::string& displayName) const {
    for (const auto& id : catalogOrder)
        if (const auto* item = GetCatalog(id); item && item->displayName == displayName) return id;
    return {};
}

std::string PlayerData::GetCustomDataKey(const std::string& key) const {
    auto it = dicCustomDataKeys.find(key);
    return it == dicCustomDataKeys.end() ? std::string() : it->second;
}

void PlayerData::AddCustomDataKey(const std::string& key, const std::string& id) {
    // The first id registered for a key stays; adding the same key again changes nothing.
    dicCustomDataKeys.try_emplace(key, id);
}

// Matches a bundle by its first bundled item only. Ids are appended to what the caller passed in,
// without duplicates.
void PlayerData::GetCatalogItemIdToBundleId(std::vector<std::string>& bundleIds,
                                            const std::string& itemid) const {
    for (const auto& id : catalogOrder) {
        const auto* item = GetCatalog(id);
        if (!item || !item->IsBundle() || item->bundle->bundledItems.front() != itemid) continue;
        if (std::find(bundleIds.begin(), bundleIds.end(), id) == bundleIds.end())
            bundleIds.push_back(id);
    }
}

std::optional<std::string> PlayerData::GetImageSprite(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    for (const auto& sprite : ShopImagesList)
        if (sprite == name) return sprite;
    return std::nullopt;
}

// Prefers the text from the LanguageManager and falls back to the fixed English names when there
// is no manager or its text is empty. Grade "t1", an unknown grade and a missing one all end as
// BASIC.
std::string PlayerData::GetCatalogCustomDataGradeString(const std::string& ItemId) const {
    const std::string grade = GetCatalogCustomData(ItemId, "grade").value_or("");
    if (!grade.empty()) {
        if (LanguageManager* texts = LanguageManager::InstanceOrNull()) {
            std::string text = texts->GetItemGrade(grade);
            if (!text.empty()) return text;
        }
    }
    if (grade == "t2") return "RARE";
    if (grade == "t3") return "HERO";
    if (grade == "t4") return "EPIC";
    if (grade == "t5") return "LEGEND";
    return "BASIC";
}

// Color channels run from 0 to 1, hence the divisions by 255. Items without one of the four listed
// grades are white.
Engine::Color PlayerData::GetCatalogCustomDataGradeColor(const std::string& ItemId) const {
    const std::string grade = GetCatalogCustomData(ItemId, "grade").value_or("");
    if (grade == "t2") return {0.f, 252.f / 255.f, 1.f, 1.f};
    if (grade == "t3") return {1.f, 108.f / 255.f, 0.f, 1.f};
    if (grade == "t4") return {1.f, 0.f, 1.f, 1.f};
    if (grade == "t5") return {249.f / 255.f, 211.f / 255.f, 0.f, 1.f};
    return {1.f, 1.f, 1.f, 1.f};
}

// Uses the same grade order as the names and colors, from 0 for the basic grade to 4 for "t5".
int PlayerData::GetCatalogCustomDataGradeIndex(const std::string& ItemId) const {
    const std::string grade = GetCatalogCustomData(ItemId, "grade").value_or("");
    if (grade == "t2") return 1;
    if (grade == "t3") return 2;
    if (grade == "t4") return 3;
    if (grade == "t5") return 4;
    return 0;
}

// Covers the two balls that SetTempCustomItem puts in the catalog and returns their display names;
// other ids give an empty text.
std::string PlayerData::GetFakeCustomDataImageName(const std::string& itemId) {
    if (itemId == "Ball-T1-0001000") return "BALL";
    if (itemId == "Ball-T3-0020004") return "FOCUS";
    return {};
}

// Any non-empty "DT" value counts here, whereas GetDiscountItemID swaps items only for "WR".
bool PlayerData::IsDiscountItemID(const std::string& strItemID) const {
    auto dt = GetCatalogCustomData(strItemID, "DT");
    return dt && !dt->empty();
}

// Counts from SUN as 0 to SAT as 6, the same numbering as weekday::c_encoding, so results can be
// compared with today's number directly.
int PlayerData::GetDayOfWeek(const std::string& strDayOfWeek) const {
    static const char* const kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    for (int i = 0; i < 7; ++i)
        if (strDayOfWeek == kDays[i]) return i;
    // "ALL" resolves to the current day, which makes such an entry match whenever it is compared
    // with today.
    if (strDayOfWeek == "ALL") {
        const std::chrono::weekday today{std::chrono::floor<std::chrono::days>(GetTimerSync())};
        return static_cast<int>(today.c_encoding());
    }
    return 0;
}

// Picks the item that takes this card's place today. The "DV" text holds day and item pairs: with
// "MON:A_TUE:B", a Tuesday skips the first pair and considers B. Without a suitable entry the
// given id comes back unchanged.
std::string PlayerData::GetDiscountItemID(const std::string& strItemID) const {
    if (GetCatalogCustomData(strItemID, "DT").value_or("") != "WR") return strItemID;
    const int today = static_cast<int>(
        std::chrono::weekday{std::chrono::floor<std::chrono::days>(GetTimerSync())}.c_encoding());
    const auto pairsOf = [&](const std::string& id) {
        auto dv = GetCatalogCustomData(id, "DV");
        return dv ? SplitAt(*dv, '_') : std::vector<std::string>{};
    };
    for (const auto& pair : pairsOf(strItemID)) {
        const auto parts = SplitAt(pair, ':');
        // A piece without exactly one colon is ignored.
        if (parts.size() != 2 || GetDayOfWeek(parts[0]) != today) continue;
        const std::string& other = parts[1];
        // The item of today must itself rotate; otherwise the card keeps its own.
        if (GetCatalogCustomData(other, "DT").value_or("") != "WR") return strItemID;
        // The other item is used only if its own list has an entry for today as well; if not, the
        // search moves on to the next pair.
        for (const auto& otherPair : pairsOf(other))
            if (GetDayOfWeek(otherPair.substr(0, otherPair.find(':'))) == today) return other;
    }
    return strItemID;
}

// Stats the item does not define are left out of the map, while a defined but unreadable one is
// stored as 0.
void PlayerData::GetCatalogStats(std::map<std::string, float>& stats,
                                 const std::string& itemid) const {
    stats.clear();
    for (const auto& key : listStats)
        if (auto v = GetCatalogCustomData(itemid, key)) stats[key] = FloatOf(*v).value_or(0.f);
}

// Values follow the order of listStats, but undefined stats leave no gap. If an item has only the
// second stat, its value sits at index 0, so an index does not identify a stat.
void PlayerData::GetCatalogStats(std::vector<float>& stats, const std::string& itemid) const {
    stats.clear();
    for (const auto& key : listStats)
        if (auto v = GetCatalogCustomData(itemid, key)) stats.push_back(FloatOf(*v).value_or(0.f));
}

// Replaces the whole catalog with three built-in items and points the default ball and driver at
// them.
void PlayerData::SetTempCustomItem() {
    dicCatalogs.clear();
    dicCustomDatas.clear();
    catalogOrder.clear();
    // Writes each item to all three containers, because the name lookups walk catalogOrder and
    // then need both the catalog entry and its custom data.
    const auto add = [&](const char* id, const char* name,
                         std::map<std::string, std::string> custom,
                         std::string_view itemClass = ItemDefine::CLASS_BALL,
                         const char* tag = "Ball") {
        Services::CatalogItem item;
        item.itemId = id;
        item.displayName = name;
        item.itemClass = std::string(itemClass);
        item.tags = {"Item", tag};
        dicCatalogs[id] = item;
        catalogOrder.push_back(id);
        dicCustomDatas[id] = std::move(custom);
    };
    add("Ball-T1-0001000", "BALL",
        {{"grade", "t1"}, {"imagename", "GOLFBALL"}, {"DefaultBall", "DefaultBall"}});
    stringDefaultBall = "Ball-T1-0001000";
    add("Ball-T3-0020004", "FOCUS",
        {{"grade", "t3"}, {"imagename", "FOCUS"}, {"CONCENTRATION", "30"}});
    // The driver the server gives a new account, so the tutorial's driver panel shows it.
    add("Driver-T1-0001000", "Rookie",
        {{"grade", "t1"}, {"imagename", "Rookie"}, {"DefaultDriver", "DefaultDriver"}},
        ItemDefine::CLASS_DRIVER, "Driver");
    stringDefaultDriver = "Driver-T1-0001000";
}

// Sets the shop up at once where the store is not iOS. On iOS the purchases are restored first,
// and SetupShop waits for the outcome.
void PlayerData::OnInitializeSucceeded() {
    world().log.Info("OnInitializeSucceeded");
    PlayfabIAP* iap = PlayfabIAP::Instance();
    if (!iap->IsIos()) {
        AccountShop::Of(world()).SetupShop();
        return;
    }
    Engine::Ref<PlayerData> self(this);
    // Earlier handlers are removed first, so a repeated initialization does not run SetupShop
    // twice for one restore.
    iap->RestoreCompleted.Remove(iapRestoreCompleted);
    iap->RestoreFailed.Remove(iapRestoreFailed);
    iapRestoreCompleted = iap->RestoreCompleted.Add([self] {
        if (PlayerData* p = self.Get()) p->OnRestoreCompleted();
    });
    iapRestoreFailed = iap->RestoreFailed.Add([self] {
        if (PlayerData* p = self.Get()) p->OnRestoreFailed();
    });
    // Started after both handlers are in place, so neither outcome can be missed.
    iap->RestorePurchases();
}

void PlayerData::OnRestoreCompleted() {
    world().log.Info("OnRestoreCompleted");
    AccountShop::Of(world()).SetupShop();
}

void PlayerData::OnRestoreFailed() {
    world().log.Info("OnRestoreFailed");
    // A failed restore still sets up the shop, just as a completed one does.
    AccountShop::Of(world()).SetupShop();
}

// ---- equipped items ----

const Services::CatalogItem* PlayerData::GetSelectCatalogItem(ECategory eCategory) const {
    // Gives null for a category that is not tracked and for one whose selection was cleared.
    auto it = selectItemIds.find(eCategory);
    if (it == selectItemIds.end() || it->second.empty()) return nullptr;
    return GetCatalog(it->second);
}

// Finds the category from the item's class, so ids that are empty or not in the catalog are
// ignored.
void PlayerData::SetSelectItemId(const std::string& itemId, bool isSendPacket) {
    if (itemId.empty()) return;
    const Services::CatalogItem* item = GetCatalog(itemId);
    if (!item) return;
    SetSelectItemId(InventoryArchive::GetItemCategory(item->itemClass), itemId, isSendPacket);
}

void PlayerData::SetSelectItemId(ECategory eCategory, const std::string& itemId,
                                 bool isSendPacket) {
    auto it = selectItemIds.find(eCategory);
    // Only categories already present in selectItemIds can be set; this method adds no new ones.
    if (it == selectItemIds.end()) return;
    it->second = itemId;
    if (isSendPacket) SendSelectItemIdUpdate(eCategory);
}

// Saves the selection under the category's name, then reads that key back so the local value
// matches the back-end. Without a back-end the local selection stays and nothing is sent.
void PlayerData::SendSelectItemIdUpdate(ECategory eCategory) {
    if (!backend) return;
    const std::string key(ItemDefine::CategoryName(eCategory));
    std::map<std::string, std::string> data{{key, selectItemIds[eCategory]}};
    std::optional<Services::DataPermission> permission;
    if (eCategory == ECategory::driver) {
        // Other players read the driver and its level (the friends' leaderboard).
        std::string level = "1";
        // The level comes from the held copy of the driver, since upgrades are stored per
        // instance. It stays "1" if the driver is not held or has no level recorded.
        const auto* held = InventoryArchive::Instance()->GetItem(ECategory::driver, data[key]);
        if (held)
            if (auto ul = held->customData.find(std::string(ItemDefine::UPGRADELEVEL));
                ul != held->customData.end())
                level = ul->second;
        data["driverUpgradeLevel"] = level;
        // The permission covers the whole update, so the driver id and its level become public
        // together. Other categories send no permission.
        permission = Services::DataPermission::Public;
    }
    Engine::Ref<PlayerData> self(this);
    auto reportOnly = [self](const Services::BackendError& e) {
        if (PlayerData* p = self.Get()) p->OnPlayFabError(e);
    };
    // Saved, then replaced by what the back-end holds.
    backend->UpdateUserData(
        data, permission,
        [self, key, reportOnly](int64_t) {
            // Both the player and its back-end are checked again, as either may be gone once the
            // save is confirmed.
            PlayerData* p = self.Get();
            if (!p || !p->backend) return;
            p->backend->GetUserData(
                p->PlayfabID(), {key},
                [self](const Services::UserDataResult& reply) {
                    if (PlayerData* q = self.Get()) q->OnCompleteSelectItemIdGetUserData(reply);
                },
                reportOnly);
        },
        reportOnly);
}

// An untracked category yields the default ball, but a cleared one yields an empty id.
std::string PlayerData::GetSelectItemId(ECategory eCategory) const {
    auto it = selectItemIds.find(eCategory);
    return it == selectItemIds.end() ? stringDefaultBall : it->second;
}

// The result tells whether the category is tracked, not whether something was selected.
bool PlayerData::ClearSelectItemId(ECategory eCategory) {
    auto it = selectItemIds.find(eCategory);
    if (it == selectItemIds.end()) return false;
    it->second.clear();
    return true;
}

// Clears the first category holding this id and sends nothing. The check for an empty id keeps it
// from matching a slot that is already cleared.
bool PlayerData::ClearSelectItemId(const std::string& itemId) {
    for (auto& [category, id] : selectItemIds)
        if (!itemId.empty() && id == itemId) {
            id.clear();
            return true;
        }
    return false;
}

void PlayerData::OnCompleteSelectItemIdGetUserData(const Services::UserDataResult& reply) {
    if (reply.data.empty()) return;
    for (ECategory c : kEquipped) {
        auto it = reply.data.find(std::string(ItemDefine::CategoryName(c)));
        // Passing false stops the value just read from being saved again, which would otherwise
        // start another save and read.
        if (it != reply.data.end()) SetSelectItemId(c, it->second.value, false);
    }
}

// ---- bought products ----

void PlayerData::OnCompleteBuyProductGetUserData(const Services::UserDataResult& reply) {
    // A reply without the key leaves the current counts alone; one that has it replaces them all.
    auto it = reply.data.find("BuyProduct");
    if (it == reply.data.end()) return;
    dicBuyProducts.clear();
    for (const auto& piece : SplitAt(it->second.value, ',')) {
        const auto parts = SplitAt(piece, ':');
        // Pieces without exactly one colon are dropped, so an empty text leaves no products. If an
        // id repeats, its first count is kept.
        if (parts.size() == 2) dicBuyProducts.try_emplace(parts[0], parts[1]);
    }
}

bool PlayerData::IsBuyProduct(const std::string& productId) const {
    return dicBuyProducts.count(productId) > 0;
}

// Counts are kept as text; an unknown product or an unreadable count gives 0.
int PlayerData::GetBuyProductCount(const std::string& productId) const {
    auto it = dicBuyProducts.find(productId);
    return it == dicBuyProducts.end() ? 0 : IntOf(it->second).value_or(0);
}

// A product not seen before goes to "1", and a stored "2" becomes "3". Only the local map changes;
// BuyProductUpdateUserData does the saving.
void PlayerData::AddBuyProduct(const std::string& productId) {
    dicBuyProducts[productId] = std::to_string(GetBuyProductCount(productId) + 1);
}

// Writes the counts in the form OnCompleteBuyProductGetUserData reads: two of "a" and one of "b"
// become "a:2,b:1". Without a back-end neither callback runs.
void PlayerData::BuyProductUpdateUserData(std::function<void()> resultCallback,
                                          std::function<void()> errorCallback) {
    std::string text;
    for (const auto& [id, count] : dicBuyProducts) {
        if (!text.empty()) text += ",";
        text += id + ":" + count;
    }
    if (!backend) return;
    Engine::Ref<PlayerData> self(this);
    backend->UpdateUserData(
        {{"BuyProduct", text}}, std::nullopt,
        [self, resultCallback](int64_t) {
            // The callback is skipped if the player no longer exists when the save is confirmed.
            if (self.Get() && resultCallback) resultCallback();
        },
        [self, errorCallback](const Services::BackendError& e) {
            if (PlayerData* p = self.Get()) p->OnPlayFabError(e);
            // The player is tested a second time, after OnPlayFabError has run.
            if (self.Get() && errorCallback) errorCallback();
        });
}

// ---- wallet ----

void PlayerData::AddCoin(int value) {
    SetCoin(Coin + value);
}

void PlayerData::AddJewelry(int value) {
    SetJewelry(Jewelry + value);
}

namespace {
// Checks a single currency. An item without a price in that currency passes, so one sold only for
// "GC" also passes the "GJ" check; a null item fails.
bool CanPay(const Services::CatalogItem* item, const char* code, int balance) {
    if (!item) return false;
    auto price = item->virtualCurrencyPrices.find(code);
    if (price == item->virtualCurrencyPrices.end()) return true;
    // Both sides are widened to 64 bits so that the comparison stays signed.
    return static_cast<int64_t>(balance) >= static_cast<int64_t>(price->second);
}
}  // namespace

bool PlayerData::CheckBuyCoinVirtualCurrency(const Services::CatalogItem* item) const {
    return CanPay(item, "GC", Coin);
}

bool PlayerData::CheckBuyJewelryVirtualCurrency(const Services::CatalogItem* item) const {
    return CanPay(item, "GJ", Jewelry);
}

// Having a "GJ" price is enough, whatever its amount and whether or not other prices exist.
bool PlayerData::IsJewelryProduct(const Services::CatalogItem* item) {
    return item && item->virtualCurrencyPrices.count("GJ") > 0;
}

// Takes the reply as the complete inventory. Badges come first, then the archive is rebuilt, the
// balances are set and the shop is refreshed.
void PlayerData::OnCompleteGetUserInventory(const Services::InventoryResult& reply) {
    InventoryArchive* archive = InventoryArchive::Instance();
    if (isFirstInventory) {
        // Every inventory after the start-up one badges what is new.
        for (const auto& inst : reply.inventory) {
            // Compares with the archive as it was before this reply, so the loop has to run ahead
            // of ClearAll.
            if (archive->IsAllItemCheck(inst)) continue;
            const bool bundle = InventoryArchive::IsBundleContents(&inst);
            // Ordinary items get a badge unless they are currency. Bundle contents get one only
            // when IsBundleTimeCatalog accepts their id.
            if ((!bundle && inst.itemClass != ItemDefine::CLASS_CURRENCY) ||
                (bundle && archive->IsBundleTimeCatalog(inst.itemId)))
                archive->AddBadge(inst);
        }
        UpdateBadge();
    }
    // Clearing first drops items the reply no longer lists and keeps the rest from being added
    // twice.
    archive->ClearAll();
    for (const auto& inst : reply.inventory) archive->AddItem(inst);
    // Balances are set, never added.
    if (auto gj = reply.virtualCurrency.find("GJ"); gj != reply.virtualCurrency.end())
        SetJewelry(gj->second);
    // A currency absent from the reply keeps its present balance.
    if (auto gc = reply.virtualCurrency.find("GC"); gc != reply.virtualCurrency.end())
        SetCoin(gc->second);
    AccountShop& shop = AccountShop::Of(world());
    // The cards and the bag are refreshed last, once the archive and both balances are up to date.
    shop.UpdateShopCards();
    shop.UpdateBag();
}
