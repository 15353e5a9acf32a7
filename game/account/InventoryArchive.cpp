#include "game/account/InventoryArchive.h"

#include <algorithm>

#include "game/account/PlayerData.h"

namespace {

void PutSorted(std::vector<Services::ItemInstance>& list, const Services::ItemInstance& inst) {
    for (auto& held : list) {
        if (held.itemInstanceId == inst.itemInstanceId && held.itemId == inst.itemId) {
            held = inst;
            return;
        }
    }
    list.push_back(inst);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.itemId < b.itemId; });
}

}  // namespace

void InventoryArchive::Awake() {
    SingletonComponent<InventoryArchive>::Awake();
    if (isInstance) return;
    if (!utcNow) utcNow = [] { return std::chrono::system_clock::now(); };
    world().DontDestroyOnLoad(&gameObject());
}

ItemDefine::ECategory InventoryArchive::GetItemCategory(const std::string& c) {
    using E = ItemDefine::ECategory;
    if (c == ItemDefine::CLASS_AVATAR) return E::avatar;
    if (c == ItemDefine::CLASS_BALL) return E::ball;
    if (c == ItemDefine::CLASS_DRIVER) return E::driver;
    if (c == ItemDefine::CLASS_CURRENCY) return E::currency;
    if (c == ItemDefine::CLASS_GOLFTEE) return E::golftee;
    if (c == ItemDefine::CLASS_DROP) return E::drop;
    return E::none;
}

bool InventoryArchive::IsBundleContents(const ItemInstance* instance) {
    return instance && !instance->bundleContents.empty();
}

bool InventoryArchive::IsBundleTimeCatalog(const std::string& strBundleItemId) const {
    PlayerData* pd = PlayerData::InstanceOrNull();
    if (!pd) return false;
    auto bpt = pd->GetCatalogCustomData(strBundleItemId, "BPT");
    return bpt && !bpt->empty();
}

bool InventoryArchive::IsBundleTime(const ItemInstance* instance) const {
    return IsBundleContents(instance) && IsBundleTimeCatalog(instance->itemId);
}

bool InventoryArchive::IsExpireBundleTime(const ItemInstance& instance) const {
    if (!instance.expiration) return true;
    return *instance.expiration - utcNow() <= std::chrono::seconds(0);
}

std::vector<Services::ItemInstance>* InventoryArchive::HeldList(ItemDefine::ECategory c) {
    using E = ItemDefine::ECategory;
    switch (c) {
        case E::avatar:
            return &listAvatars;
        case E::ball:
            return &listBalls;
        case E::driver:
            return &listDrivers;
        case E::golftee:
            return &listGolfTees;
        default:
            return nullptr;
    }
}

const std::vector<Services::ItemInstance>* InventoryArchive::HeldList(
    ItemDefine::ECategory c) const {
    return const_cast<InventoryArchive*>(this)->HeldList(c);
}

std::vector<Services::ItemInstance>* InventoryArchive::TimeList(ItemDefine::ECategory c) {
    using E = ItemDefine::ECategory;
    switch (c) {
        case E::ball:
            return &listBundleTimeBalls;
        case E::golftee:
            return &listBundleTimeGolfTees;
        case E::drop:
            return &listBundleTimeDrops;
        default:
            return nullptr;
    }
}

bool InventoryArchive::AddBundleTime(const ItemInstance& instance) {
    if (!IsBundleTime(&instance) || IsExpireBundleTime(instance)) return false;
    if (auto* list = TimeList(GetItemCategory(instance.itemClass))) PutSorted(*list, instance);
    return true;
}

bool InventoryArchive::AddItem(const ItemInstance& instance) {
    if (AddBundleTime(instance) || IsBundleContents(&instance)) return false;
    if (auto* list = HeldList(GetItemCategory(instance.itemClass))) PutSorted(*list, instance);
    return true;
}

void InventoryArchive::ClearAll() {
    for (auto* l : {&listAvatars, &listBalls, &listDrivers, &listGolfTees, &listBundleTimeBalls,
                    &listBundleTimeGolfTees, &listBundleTimeDrops})
        l->clear();
}

const Services::ItemInstance* InventoryArchive::GetItem(ItemDefine::ECategory category,
                                                        const std::string& strItemId) const {
    const auto* list = HeldList(category);
    if (!list) return nullptr;
    for (const auto& inst : *list)
        if (inst.itemId == strItemId) return &inst;
    return nullptr;
}

const Services::ItemInstance* InventoryArchive::GetItem(const std::string& strItemId) const {
    using E = ItemDefine::ECategory;
    for (E c : {E::avatar, E::ball, E::driver, E::golftee})
        if (const auto* inst = GetItem(c, strItemId)) return inst;
    return nullptr;
}

size_t InventoryArchive::GetCount(ItemDefine::ECategory category) const {
    if (category == ItemDefine::ECategory::time)
        return listBundleTimeBalls.size() + listBundleTimeGolfTees.size() +
               listBundleTimeDrops.size();
    const auto* list = HeldList(category);
    return list ? list->size() : 0;
}

std::string InventoryArchive::BadgeKey(const ItemInstance& instance) const {
    return IsBundleTime(&instance) ? instance.itemInstanceId : instance.itemId;
}

void InventoryArchive::AddBadge(const ItemInstance& instance) {
    if (IsBadge(instance)) return;
    // Achievements for a new caddie or a grade "t5" driver are reported by the
    // achievement manager once it exists.
    dicItemBadges[BadgeKey(instance)] = true;
}

bool InventoryArchive::RemoveBadge(const ItemInstance& instance) {
    return dicItemBadges.erase(BadgeKey(instance)) > 0;
}

bool InventoryArchive::IsBadge(const ItemInstance& instance) const {
    return dicItemBadges.count(BadgeKey(instance)) > 0;
}
