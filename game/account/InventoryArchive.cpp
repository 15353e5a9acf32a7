/*
 * Mirrors the player's items in sorted lists: held items by category and running time bundles by
 * category. AddItem sorts an instance into one of them, and lookups return pointers into the
 * lists, which hold only until the list next changes. Screens call GetAllTypeItemCount, which
 * fills display buffers, and then read entries by index. Consuming sends a request to the
 * back-end, and its reply updates the uses, runs the stored callback and removes a used-up item.
 * Catalog texts from PlayerData decide which bundles are timed and what they grant.
 */
#include "game/account/InventoryArchive.h"

#include <algorithm>

#include "game/account/AchievManager.h"
#include "game/account/PlayerData.h"
#include "game/account/ReplyReader.h"

namespace {

// The stable sort keeps instances with the same itemId in the order they were added.
void SortByItemId(std::vector<Services::ItemInstance>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.itemId < b.itemId; });
}

// The first instance of a list whose field has the value; none for no list.
const Services::ItemInstance* FindBy(const std::vector<Services::ItemInstance>* list,
                                     std::string Services::ItemInstance::*field,
                                     const std::string& value) {
    // Categories without a list pass null here, so lookups for them find nothing instead of
    // failing.
    if (!list) return nullptr;
    for (const auto& inst : *list)
        if (inst.*field == value) return &inst;
    return nullptr;
}

// A missing list, a negative index or one past the end gives null, so callers can ask without
// checking the count first.
const Services::ItemInstance* At(const std::vector<Services::ItemInstance>* list, int index) {
    if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
    return &(*list)[static_cast<size_t>(index)];
}

// Replaces the entry with the same instance and item id, so adding an instance twice does not
// duplicate it. Its place stays right because the sort key is unchanged; only a new entry needs
// the sort.
void PutSorted(std::vector<Services::ItemInstance>& list, const Services::ItemInstance& inst) {
    for (auto& held : list) {
        if (held.itemInstanceId == inst.itemInstanceId && held.itemId == inst.itemId) {
            held = inst;
            return;
        }
    }
    list.push_back(inst);
    SortByItemId(list);
}

}  // namespace

void InventoryArchive::Awake() {
    SingletonComponent<InventoryArchive>::Awake();
    if (isInstance) return;
    // A clock set before Awake is kept; the expiry checks read the time through it.
    if (!utcNow) utcNow = [] { return std::chrono::system_clock::now(); };
    world().DontDestroyOnLoad(&gameObject());
}

// ---- classification ----

ItemDefine::ECategory InventoryArchive::GetItemCategory(const std::string& c) {
    using E = ItemDefine::ECategory;
    // The class text must match exactly. Anything else becomes none, which has no list, so such an
    // item is not stored. The category time is not returned here; it exists for counts and
    // display.
    if (c == ItemDefine::CLASS_AVATAR) return E::avatar;
    if (c == ItemDefine::CLASS_BALL) return E::ball;
    if (c == ItemDefine::CLASS_DRIVER) return E::driver;
    if (c == ItemDefine::CLASS_CURRENCY) return E::currency;
    if (c == ItemDefine::CLASS_GOLFTEE) return E::golftee;
    if (c == ItemDefine::CLASS_DROP) return E::drop;
    return E::none;
}

std::string InventoryArchive::GetItemCategoryUI(const std::string& c) {
    switch (GetItemCategory(c)) {
        case ECategory::avatar:
            return "CADDIE";
        case ECategory::ball:
            return "BALL";
        case ECategory::driver:
            return "DRIVER";
        case ECategory::golftee:
            return "GOLFTEE";
        default:
            return {};
    }
}

bool InventoryArchive::IsBundleContents(const ItemInstance* instance) {
    return instance && !instance->bundleContents.empty();
}

namespace {
// Gives nothing when there is no PlayerData, so callers treat that like an item without the text.
std::optional<std::string> CatalogText(const std::string& itemId, const char* key) {
    PlayerData* pd = PlayerData::InstanceOrNull();
    if (!pd) return std::nullopt;
    return pd->GetCatalogCustomData(itemId, key);
}
// An empty text counts as missing, so a key without a value does not mark an item.
bool HasCatalogText(const std::string& itemId, const char* key) {
    auto v = CatalogText(itemId, key);
    return v && !v->empty();
}
}  // namespace

bool InventoryArchive::IsBundleTimeCatalog(const std::string& strBundleItemId) const {
    return HasCatalogText(strBundleItemId, "BPT");
}

bool InventoryArchive::IsBundleBuyProductTimeItemIDCatalog(
    const std::string& strBundleItemId) const {
    return HasCatalogText(strBundleItemId, "BPT-ITEMID");
}

// Hands the text on as found, so it can be empty where IsBundleBuyProductTimeItemIDCatalog answers
// false.
std::optional<std::string> InventoryArchive::GetBundleBuyProductTimeItemIDCatalog(
    const std::string& strBundleItemId) const {
    return CatalogText(strBundleItemId, "BPT-ITEMID");
}

std::optional<std::string> InventoryArchive::GetBundleProductID(
    const std::string& strBundleItemId) const {
    return CatalogText(strBundleItemId, "productid");
}

bool InventoryArchive::IsBundleTime(const ItemInstance* instance) const {
    // Both halves are needed: the instance must have bundle contents and its catalog entry a "BPT"
    // text. The first test also covers a null instance, so the order matters.
    return IsBundleContents(instance) && IsBundleTimeCatalog(instance->itemId);
}

// ---- lists ----

std::vector<Services::ItemInstance>* InventoryArchive::HeldList(ItemDefine::ECategory c) {
    // Currency, drop, time and none have no held list and give null, which callers must check.
    switch (c) {
        case ECategory::avatar:
            return &listAvatars;
        case ECategory::ball:
            return &listBalls;
        case ECategory::driver:
            return &listDrivers;
        case ECategory::golftee:
            return &listGolfTees;
        default:
            return nullptr;
    }
}

const std::vector<Services::ItemInstance>* InventoryArchive::HeldList(
    ItemDefine::ECategory c) const {
    // Shares the switch of the other overload. The cast does no harm because that overload changes
    // nothing, and the result is const again.
    return const_cast<InventoryArchive*>(this)->HeldList(c);
}

std::vector<Services::ItemInstance>* InventoryArchive::TimeList(ItemDefine::ECategory c) {
    // Only balls, golf tees and drops have time bundles; avatars and drivers give null.
    switch (c) {
        case ECategory::ball:
            return &listBundleTimeBalls;
        case ECategory::golftee:
            return &listBundleTimeGolfTees;
        case ECategory::drop:
            return &listBundleTimeDrops;
        default:
            return nullptr;
    }
}

const std::vector<Services::ItemInstance>* InventoryArchive::TimeList(
    ItemDefine::ECategory c) const {
    return const_cast<InventoryArchive*>(this)->TimeList(c);
}

// ---- filling ----

bool InventoryArchive::AddBundleTime(const ItemInstance& instance) {
    // A bundle that has run out, or has no expiration, is refused. True means a running time
    // bundle, even if its class has no time list and it was not stored.
    if (!IsBundleTime(&instance) || IsExpireBundleTime(instance)) return false;
    if (auto* list = TimeList(GetItemCategory(instance.itemClass))) PutSorted(*list, instance);
    return true;
}

bool InventoryArchive::AddItem(const ItemInstance& instance) {
    // A running time bundle goes to its time list and answers false here. Other bundles, including
    // expired ones, are stopped by the second test and not kept. True means an ordinary item, even
    // when its class has no held list.
    if (AddBundleTime(instance) || IsBundleContents(&instance)) return false;
    if (auto* list = HeldList(GetItemCategory(instance.itemClass))) PutSorted(*list, instance);
    return true;
}

void InventoryArchive::ClearAll() {
    // Display buffers, badges and pending consumptions are left alone; the buffers are refilled by
    // the next GetAllTypeItemCount.
    for (auto* l : {&listAvatars, &listBalls, &listDrivers, &listGolfTees, &listBundleTimeBalls,
                    &listBundleTimeGolfTees, &listBundleTimeDrops})
        l->clear();
}

// Tells whether the mirror already holds this instance with the same uses. With 3 uses held and 2
// in the given instance the answer is false.
bool InventoryArchive::IsAllItemCheck(const ItemInstance& instance) const {
    const ECategory category = GetItemCategory(instance.itemClass);
    const ItemInstance* found = nullptr;
    if (!IsBundleContents(&instance)) {
        if (!HeldList(category)) return false;
        found = GetItem(category, instance.itemId);
        if (!found) {
            world().log.Info(" ItemId " + instance.itemId + " eCategory " +
                             std::string(ItemDefine::CategoryName(category)));
            return false;
        }
        // An item with the same id but another instance id does not count as the same holding.
        if (found->itemInstanceId != instance.itemInstanceId) return false;
    } else {
        const auto* list = TimeList(category);
        if (!list) return false;
        // Several instances of one bundle can be held, so item id and instance id are compared
        // together rather than taking the first match by item id.
        for (const auto& held : *list)
            if (held.itemId == instance.itemId && held.itemInstanceId == instance.itemInstanceId) {
                found = &held;
                break;
            }
        if (!found) return false;
    }
    return found->remainingUses == instance.remainingUses;
}

bool InventoryArchive::DelItem(const ItemInstance& instance) {
    return DelItem(instance.itemClass, instance.itemId);
}

// Removes the first held entry with this item id, whatever its instance. Time lists are not
// searched, and empty arguments or a class without a list answer false.
bool InventoryArchive::DelItem(const std::string& strItemClass, const std::string& strItemId) {
    if (strItemClass.empty() || strItemId.empty()) return false;
    auto* list = HeldList(GetItemCategory(strItemClass));
    if (!list) return false;
    auto it = std::find_if(list->begin(), list->end(),
                           [&](const ItemInstance& i) { return i.itemId == strItemId; });
    if (it == list->end()) return false;
    list->erase(it);
    return true;
}

// ---- held items ----

const Services::ItemInstance* InventoryArchive::GetItem(ItemDefine::ECategory category,
                                                        const std::string& strItemId) const {
    return FindBy(HeldList(category), &ItemInstance::itemId, strItemId);
}

const Services::ItemInstance* InventoryArchive::GetItem(
    const Services::CatalogItem* catalogItem) const {
    if (!catalogItem) return nullptr;
    return GetItem(GetItemCategory(catalogItem->itemClass), catalogItem->itemId);
}

const Services::ItemInstance* InventoryArchive::GetItem(const std::string& strItemId) const {
    // Looks in avatars, balls, drivers and golf tees in this order, and the first match wins. Time
    // bundles are not searched.
    for (ECategory c : {ECategory::avatar, ECategory::ball, ECategory::driver, ECategory::golftee})
        if (const auto* inst = GetItem(c, strItemId)) return inst;
    return nullptr;
}

const Services::ItemInstance* InventoryArchive::GetItemIndex(ECategory category, int index) const {
    return At(HeldList(category), index);
}

size_t InventoryArchive::GetCount(ItemDefine::ECategory category) const {
    // Time bundles are spread over three lists, so their count is a sum. Drops have no held list
    // and count 0 under their own category; GetBundleTimeCount gives their number.
    if (category == ECategory::time)
        return listBundleTimeBalls.size() + listBundleTimeGolfTees.size() +
               listBundleTimeDrops.size();
    const auto* list = HeldList(category);
    return list ? list->size() : 0;
}

size_t InventoryArchive::GetCount() const {
    return listAvatars.size() + listBalls.size() + listDrivers.size() + listGolfTees.size() +
           GetCount(ECategory::time);
}

const Services::ItemInstance* InventoryArchive::GetBallItemIndex(int index) const {
    return At(&listBalls, index);
}

int InventoryArchive::GetItemUpgradeLevel(const std::string& ItemId) const {
    const ItemInstance* inst = GetItem(ItemId);
    // Level 1 is the answer for an item not held, without a level, or with one that is unreadable.
    if (!inst) return 1;
    auto ul = inst->customData.find(std::string(ItemDefine::UPGRADELEVEL));
    if (ul == inst->customData.end()) return 1;
    auto level = ReplyReader::IntegerOf(ul->second);
    // The range is checked before the cast, so a number too large for int becomes level 1 instead
    // of a wrapped value.
    if (!level || *level > INT32_MAX || *level < INT32_MIN) return 1;
    return static_cast<int>(*level);
}

float InventoryArchive::GetItemUpgradeLevelDistance(const std::string& ItemId) const {
    return GetItemUpgradeLevelDistance(ItemId, GetItemUpgradeLevel(ItemId));
}

float InventoryArchive::GetItemUpgradeLevelDistance(const std::string& itemId,
                                                    int upgradeLevel) const {
    PlayerData* pd = PlayerData::InstanceOrNull();
    if (!pd) return 0;
    // The level is part of the key: level 3 reads the UPGRADELEVELDISTANCE text followed by "-3".
    const std::string key =
        std::string(ItemDefine::UPGRADELEVELDISTANCE) + "-" + std::to_string(upgradeLevel);
    return static_cast<float>(pd->GetCatalogCustomDataInt(itemId, key));
}

// ---- time bundles ----

const Services::ItemInstance* InventoryArchive::GetBundleTime(
    ECategory category, const std::string& strBundleItemId) const {
    return FindBy(TimeList(category), &ItemInstance::itemId, strBundleItemId);
}

const Services::ItemInstance* InventoryArchive::GetBundleTimeItemInstanceId(
    ECategory category, const std::string& BundleItemInstanceId) const {
    return FindBy(TimeList(category), &ItemInstance::itemInstanceId, BundleItemInstanceId);
}

size_t InventoryArchive::GetBundleTimeCount(ECategory category) const {
    const auto* list = TimeList(category);
    return list ? list->size() : 0;
}

const Services::ItemInstance* InventoryArchive::GetBundleTimeIndexItemInstance(ECategory category,
                                                                               int index) const {
    return At(TimeList(category), index);
}

std::string InventoryArchive::GrantedItemId(const ItemInstance& bundle) const {
    // The item a time bundle grants is named in the bundle's catalog entry, not in its instance;
    // empty when there is none.
    return GetBundleBuyProductTimeItemIDCatalog(bundle.itemId).value_or("");
}

std::string InventoryArchive::GetBundleTimeIndexItemID(ECategory category, int index) const {
    const ItemInstance* b = GetBundleTimeIndexItemInstance(category, index);
    if (!b) return {};
    // A drop bundle is shown under its own id, while ball and tee bundles stand for the item they
    // grant.
    if (category == ECategory::drop) return b->itemId;
    return GrantedItemId(*b);
}

bool InventoryArchive::IsExpireBundleTime(const ItemInstance& instance) const {
    // Without an end time a bundle counts as expired, so AddBundleTime does not store it.
    if (!instance.expiration) return true;
    // The end itself is already expired: a bundle ending at 12:00:00 runs at 11:59:59 and is over
    // at 12:00:00.
    return *instance.expiration - utcNow() <= std::chrono::seconds(0);
}

bool InventoryArchive::IsExpireBundleTime(const std::string& strBundleItemId) const {
    // Balls are tried before golf tees, and drops are not searched. A bundle held in neither list
    // counts as expired.
    const ItemInstance* b = GetBundleTime(ECategory::ball, strBundleItemId);
    if (!b) b = GetBundleTime(ECategory::golftee, strBundleItemId);
    return !b || IsExpireBundleTime(*b);
}

bool InventoryArchive::IsExpireTimeItem(const std::string& strItemId) const {
    for (const auto* list : {&listBundleTimeBalls, &listBundleTimeGolfTees})
        for (const auto& b : *list)
            if (GrantedItemId(b) == strItemId) return IsExpireBundleTime(b);
    return true;
}

bool InventoryArchive::IsExpireBundleTimeDropItem(const std::string& strItemId) const {
    auto product = GetBundleProductID(strItemId);
    // An item without a product id answers false, as it is not tied to a timed drop.
    if (!product) return false;
    // Items and drops are matched through their catalog product ids, so the two item ids may
    // differ. With a product id but no matching drop held, the answer is expired.
    for (const auto& b : listBundleTimeDrops)
        if (GetBundleProductID(b.itemId) == product) return IsExpireBundleTime(b);
    return true;
}

// ---- display lists ----

Services::ItemInstance InventoryArchive::TimeDisplayItem(const ItemInstance& bundle) const {
    // Builds a stand-alone entry for the granted item with the bundle's class and end time. The
    // instance id stays unset, so such an entry cannot be consumed as a held instance.
    ItemInstance shown;
    shown.itemId = GrantedItemId(bundle);
    shown.itemClass = bundle.itemClass;
    PlayerData* pd = PlayerData::InstanceOrNull();
    if (const auto* item = pd ? pd->GetCatalog(shown.itemId) : nullptr)
        shown.displayName = item->displayName;
    shown.expiration = bundle.expiration;
    return shown;
}

// Counting also rebuilds the buffers for balls, golf tees and time, which GetAllTypeItemIndex then
// reads. Call it before reading by index and again after the inventory changes.
size_t InventoryArchive::GetAllTypeItemCount(ECategory category) {
    switch (category) {
        case ECategory::ball:
        case ECategory::golftee: {
            auto& buffer = category == ECategory::ball ? listBufferBalls : listBufferGolfTees;
            // Both categories of this case have a held list and a time list, so neither
            // dereference meets null.
            const auto& held = *HeldList(category);
            buffer = held;
            for (const auto& b : *TimeList(category)) {
                const std::string granted = GrantedItemId(b);
                // An item also held outright is shown once, from the held list. With balls A and B
                // held and running bundles that grant B and C, the buffer becomes A, B, C and the
                // count 3.
                if (GetItem(category, granted) || IsExpireBundleTime(b)) continue;
                ItemInstance shown = TimeDisplayItem(b);
                // A ball of a time bundle shows as one use left; a tee as never used up.
                if (category == ECategory::ball) shown.remainingUses = 1;
                buffer.push_back(std::move(shown));
            }
            SortByItemId(buffer);
            return buffer.size();
        }
        case ECategory::time:
            listBufferTimes.clear();
            for (const auto* list : {&listBundleTimeBalls, &listBundleTimeGolfTees})
                for (const auto& b : *list) {
                    if (IsExpireBundleTime(b)) continue;
                    ItemInstance shown = TimeDisplayItem(b);
                    // The bundle's instance id is kept here, so an entry can be traced back with
                    // GetBundleTimeItemInstanceId.
                    shown.itemInstanceId = b.itemInstanceId;
                    listBufferTimes.push_back(std::move(shown));
                }
            SortByItemId(listBufferTimes);
            return listBufferTimes.size();
        case ECategory::avatar:
        case ECategory::driver:
            return HeldList(category)->size();
        case ECategory::drop:
            return listBundleTimeDrops.size();
        default:
            return 0;
    }
}

const Services::ItemInstance* InventoryArchive::GetAllTypeItemIndex(ECategory category,
                                                                    int index) const {
    // Reads the buffers as the last count left them, without checking expiry again.
    switch (category) {
        case ECategory::avatar:
        case ECategory::driver:
            return At(HeldList(category), index);
        case ECategory::ball:
            return At(&listBufferBalls, index);
        case ECategory::golftee:
            return At(&listBufferGolfTees, index);
        case ECategory::time:
            return At(&listBufferTimes, index);
        case ECategory::drop:
            return At(&listBundleTimeDrops, index);
        default:
            return nullptr;
    }
}

// ---- consumption ----

bool InventoryArchive::ConsumeItemBall(const std::string& strItemId, int ConsumeCount,
                                       ConsumeCallback onCompleteConsumeItem) {
    // The default ball is never used up.
    PlayerData* pd = PlayerData::InstanceOrNull();
    if (pd && !strItemId.empty() && strItemId == pd->stringDefaultBall) {
        // Runs the callback before returning, with no request sent; for other balls it runs when
        // the reply arrives.
        if (onCompleteConsumeItem) onCompleteConsumeItem(strItemId);
        return true;
    }
    return Consume(ECategory::ball, strItemId, ConsumeCount, std::move(onCompleteConsumeItem));
}

bool InventoryArchive::ConsumeItemGolfTee(const std::string& strItemId, int ConsumeCount,
                                          ConsumeCallback onCompleteConsumeItem) {
    return Consume(ECategory::golftee, strItemId, ConsumeCount, std::move(onCompleteConsumeItem));
}

// True means the request was accepted, not that the item was consumed. False means the item is not
// held or already has a request in flight, and the callback is then dropped.
bool InventoryArchive::Consume(ECategory category, const std::string& strItemId, int count,
                               ConsumeCallback callback) {
    const ItemInstance* held = GetItem(category, strItemId);
    if (!held) return false;
    // Copied because the held pointer may no longer be valid when the reply arrives.
    const std::string instanceId = held->itemInstanceId;
    // One request per instance in flight.
    if (dicConsumeItems.count(instanceId)) return false;
    // Stored before the request goes out, so a reply finds its callback however early it comes.
    dicConsumeItems[instanceId] = std::move(callback);
    PlayerData* pd = PlayerData::Instance();
    Engine::Ref<InventoryArchive> self(this);
    auto onError = [self, instanceId](const Services::BackendError& e) {
        if (InventoryArchive* a = self.Get()) a->OnConsumeFailed(instanceId, e);
    };
    if (!pd->backend) {
        auto err = Services::BackendError::Make(Services::BackendErrorCode::ConnectionError,
                                                "no back-end client");
        // Posted instead of called directly, so this failure also reaches the caller after Consume
        // has returned.
        world().dispatcher.Post([onError, err] { onError(err); });
        return true;
    }
    pd->backend->ConsumeItem(
        instanceId, count,
        [self, category](const Services::ConsumeItemResult& r) {
            if (InventoryArchive* a = self.Get()) a->OnConsumed(category, r);
        },
        onError);
    return true;
}

void InventoryArchive::OnCompleteConsumeItemBall(const Services::ConsumeItemResult& r) {
    OnConsumed(ECategory::ball, r);
}

void InventoryArchive::OnCompleteConsumeItemGolfTee(const Services::ConsumeItemResult& r) {
    OnConsumed(ECategory::golftee, r);
}

// Used for balls and golf tees, which have a held list; a category without one would give a null
// list here.
void InventoryArchive::OnConsumed(ECategory category, const Services::ConsumeItemResult& reply) {
    auto* list = HeldList(category);
    auto it = std::find_if(list->begin(), list->end(), [&](const ItemInstance& i) {
        return i.itemInstanceId == reply.itemInstanceId;
    });
    if (it == list->end()) return;
    // Written before the callback runs, so the callback already sees the new number of uses.
    it->remainingUses = reply.remainingUses;
    // Copied first, because the callback may change the list while it still uses this id.
    const std::string itemId = it->itemId;
    if (auto pending = dicConsumeItems.find(reply.itemInstanceId);
        pending != dicConsumeItems.end()) {
        ConsumeCallback callback = std::move(pending->second);
        // The pending entry is removed before the call, so the callback can consume the same
        // instance again without being refused as in flight.
        dicConsumeItems.erase(pending);
        if (callback) callback(itemId);
        // The callback may have changed the list.
        it = std::find_if(list->begin(), list->end(), [&](const ItemInstance& i) {
            return i.itemInstanceId == reply.itemInstanceId;
        });
        if (it == list->end()) return;
    }
    // A used-up item stays in the list during its callback and is removed only afterwards. With 1
    // use left and 1 consumed, the callback still finds it with 0 uses.
    if (reply.remainingUses <= 0) {
        // The badge key is read from the entry, so the badge must go before the entry is erased.
        RemoveBadge(*it);
        list->erase(it);
    }
}

void InventoryArchive::OnConsumeFailed(const std::string& itemInstanceId,
                                       const Services::BackendError& error) {
    // A failed request is over: the instance may be consumed again, and its
    // callback never runs.
    dicConsumeItems.erase(itemInstanceId);
    if (PlayerData* pd = PlayerData::InstanceOrNull()) pd->OnPlayFabError(error);
}

// ---- badges ----

std::string InventoryArchive::BadgeKey(const ItemInstance& instance) const {
    // Two instances of one time bundle have separate badges, while ordinary items share one badge
    // per item id.
    return IsBundleTime(&instance) ? instance.itemInstanceId : instance.itemId;
}

void InventoryArchive::AddBadge(const ItemInstance& instance) {
    // An item that already has its badge stops here, so its achievement is not reported again
    // while the badge stands.
    if (IsBadge(instance)) return;
    // A new caddie, or a driver of the legend grade, completes its achievement.
    const ECategory category = GetItemCategory(instance.itemClass);
    if (category == ECategory::avatar) {
        AchievManager::Instance()->ReportAchievement("LifeCompanion", nullptr);
    } else if (category == ECategory::driver) {
        const PlayerData* player = PlayerData::InstanceOrNull();
        if (player && player->GetCatalogCustomData(instance.itemId, "grade") == "t5")
            AchievManager::Instance()->ReportAchievement("IamLegend", nullptr);
    }
    dicItemBadges[BadgeKey(instance)] = true;
}

bool InventoryArchive::RemoveBadge(const ItemInstance& instance) {
    // True only when there was a badge to remove.
    return dicItemBadges.erase(BadgeKey(instance)) > 0;
}

bool InventoryArchive::IsBadge(const ItemInstance& instance) const {
    // The presence of the key decides; the stored value is not read.
    return dicItemBadges.count(BadgeKey(instance)) > 0;
}
