#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/account/ItemDefine.h"
#include "game/core/SingletonComponent.h"
#include "services/backend/BackendRecords.h"

namespace Services {
struct BackendError;
}

// The player's item instances by category, the live time bundles and the
// new-item badges. Filled by PlayerData from inventory replies and grants.
class InventoryArchive : public SingletonComponent<InventoryArchive> {
public:
    using ItemInstance = Services::ItemInstance;
    using ECategory = ItemDefine::ECategory;
    // Gets the consumed instance's item id once the back-end has answered.
    using ConsumeCallback = std::function<void(const std::string&)>;

    void Awake() override;

    // Classification.
    static ECategory GetItemCategory(const std::string& strItemClass);
    // The shop popup's title key of a class: "CADDIE", "BALL", "DRIVER", "GOLFTEE" or empty.
    static std::string GetItemCategoryUI(const std::string& strItemClass);
    static bool IsBundleContents(const ItemInstance* instance);
    bool IsBundleTime(const ItemInstance* instance) const;
    bool IsBundleTimeCatalog(const std::string& strBundleItemId) const;
    bool IsBundleBuyProductTimeItemIDCatalog(const std::string& strBundleItemId) const;
    std::optional<std::string> GetBundleBuyProductTimeItemIDCatalog(
        const std::string& strBundleItemId) const;
    std::optional<std::string> GetBundleProductID(const std::string& strBundleItemId) const;

    // Filling. AddItem: true when the instance is held (or of a class that is
    // not kept); false for bundles, which are never held, and time bundles.
    bool AddItem(const ItemInstance& instance);
    bool AddBundleTime(const ItemInstance& instance);
    void ClearAll();
    // Whether the archive already holds this very instance with the same remaining uses.
    bool IsAllItemCheck(const ItemInstance& instance) const;
    bool DelItem(const ItemInstance& instance);
    bool DelItem(const std::string& strItemClass, const std::string& strItemId);

    // Held items.
    const ItemInstance* GetItem(ECategory category, const std::string& strItemId) const;
    const ItemInstance* GetItem(const Services::CatalogItem* catalogItem) const;
    // The first match in caddies, balls, drivers, then golf tees.
    const ItemInstance* GetItem(const std::string& strItemId) const;
    const ItemInstance* GetItemIndex(ECategory category, int index) const;
    size_t GetCount(ECategory category) const;
    size_t GetCount() const;
    size_t GetBallCount() const { return listBalls.size(); }
    const ItemInstance* GetBallItemIndex(int index) const;
    // A held driver's level ("ul"); 1 when not held or unreadable.
    int GetItemUpgradeLevel(const std::string& ItemId) const;
    // The catalog distance of the driver at its held level, or at a given level.
    float GetItemUpgradeLevelDistance(const std::string& ItemId) const;
    float GetItemUpgradeLevelDistance(const std::string& itemId, int upgradeLevel) const;

    // Time bundles (ball, golftee and drop lists).
    const ItemInstance* GetBundleTime(ECategory category, const std::string& strBundleItemId) const;
    const ItemInstance* GetBundleTimeItemInstanceId(ECategory category,
                                                    const std::string& BundleItemInstanceId) const;
    size_t GetBundleTimeCount(ECategory category) const;
    const ItemInstance* GetBundleTimeIndexItemInstance(ECategory category, int index) const;
    std::string GetBundleTimeIndexItemID(ECategory category, int index) const;
    // Expired by the plain clock: no time left, or no expiration at all.
    bool IsExpireBundleTime(const ItemInstance& instance) const;
    bool IsExpireBundleTime(const std::string& strBundleItemId) const;
    // True when no live ball or golf-tee time bundle grants the item.
    bool IsExpireTimeItem(const std::string& strItemId) const;
    bool IsExpireBundleTimeDropItem(const std::string& strItemId) const;

    // Display lists: the held items merged with the live time bundles.
    size_t GetAllTypeItemCount(ECategory category);
    const ItemInstance* GetAllTypeItemIndex(ECategory category, int index) const;

    // Consumption on the back-end; false when refused (nothing sent).
    bool ConsumeItemBall(const std::string& strItemId, int ConsumeCount,
                         ConsumeCallback onCompleteConsumeItem = nullptr);
    bool ConsumeItemGolfTee(const std::string& strItemId, int ConsumeCount,
                            ConsumeCallback onCompleteConsumeItem = nullptr);
    void OnCompleteConsumeItemBall(const Services::ConsumeItemResult& consumeItemResult);
    void OnCompleteConsumeItemGolfTee(const Services::ConsumeItemResult& consumeItemResult);
    bool IsConsumePending(const std::string& itemInstanceId) const {
        return dicConsumeItems.count(itemInstanceId) > 0;
    }

    // Badges.
    void AddBadge(const ItemInstance& instance);
    bool RemoveBadge(const ItemInstance& instance);
    bool IsBadge(const ItemInstance& instance) const;
    size_t GetBadgeCount() const { return dicItemBadges.size(); }
    void ClearBadge() { dicItemBadges.clear(); }

    std::vector<ItemInstance> listAvatars, listBalls, listDrivers, listGolfTees;
    std::vector<ItemInstance> listBundleTimeBalls, listBundleTimeGolfTees, listBundleTimeDrops;
    std::vector<ItemInstance> listBufferBalls, listBufferGolfTees, listBufferTimes;
    std::map<std::string, ConsumeCallback> dicConsumeItems;
    std::map<std::string, bool> dicItemBadges;

    // The plain UTC clock; tests replace it.
    std::function<Services::TimePoint()> utcNow;

private:
    std::vector<ItemInstance>* HeldList(ECategory category);
    const std::vector<ItemInstance>* HeldList(ECategory category) const;
    std::vector<ItemInstance>* TimeList(ECategory category);
    const std::vector<ItemInstance>* TimeList(ECategory category) const;
    std::string BadgeKey(const ItemInstance& instance) const;
    // The display instance of a live time bundle's granted item.
    ItemInstance TimeDisplayItem(const ItemInstance& bundle) const;
    std::string GrantedItemId(const ItemInstance& bundle) const;
    bool Consume(ECategory category, const std::string& strItemId, int count,
                 ConsumeCallback callback);
    void OnConsumed(ECategory category, const Services::ConsumeItemResult& reply);
    void OnConsumeFailed(const std::string& itemInstanceId, const Services::BackendError& error);
};
