#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/account/ItemDefine.h"
#include "game/core/SingletonComponent.h"
#include "services/backend/BackendRecords.h"

// The player's item instances by category, the live time bundles and the
// new-item badges. Filled by PlayerData from inventory replies and grants.
class InventoryArchive : public SingletonComponent<InventoryArchive> {
public:
    using ItemInstance = Services::ItemInstance;

    void Awake() override;

    static ItemDefine::ECategory GetItemCategory(const std::string& strItemClass);
    static bool IsBundleContents(const ItemInstance* instance);
    bool IsBundleTime(const ItemInstance* instance) const;
    bool IsBundleTimeCatalog(const std::string& strBundleItemId) const;
    // Expired by the plain clock: no time left, or no expiration at all.
    bool IsExpireBundleTime(const ItemInstance& instance) const;

    // Adds a held instance (true) or a live time bundle (false); bundles and
    // expired time bundles are not kept.
    bool AddItem(const ItemInstance& instance);
    bool AddBundleTime(const ItemInstance& instance);
    void ClearAll();

    const ItemInstance* GetItem(ItemDefine::ECategory category, const std::string& strItemId) const;
    const ItemInstance* GetItem(const std::string& strItemId) const;
    size_t GetCount(ItemDefine::ECategory category) const;

    void AddBadge(const ItemInstance& instance);
    bool RemoveBadge(const ItemInstance& instance);
    bool IsBadge(const ItemInstance& instance) const;
    size_t GetBadgeCount() const { return dicItemBadges.size(); }
    void ClearBadge() { dicItemBadges.clear(); }

    std::vector<ItemInstance> listAvatars, listBalls, listDrivers, listGolfTees;
    std::vector<ItemInstance> listBundleTimeBalls, listBundleTimeGolfTees, listBundleTimeDrops;
    std::map<std::string, bool> dicItemBadges;

    // The plain UTC clock; tests replace it.
    std::function<Services::TimePoint()> utcNow;

private:
    std::vector<ItemInstance>* HeldList(ItemDefine::ECategory category);
    const std::vector<ItemInstance>* HeldList(ItemDefine::ECategory category) const;
    std::vector<ItemInstance>* TimeList(ItemDefine::ECategory category);
    std::string BadgeKey(const ItemInstance& instance) const;
};
