#pragma once
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class World;
}

// What the match core asks of the account mirror (PlayerData). The account
// layer sets its own implementation on each World; until then this one knows
// no catalog, no equipped items and no sign-in.
class PlayerDataSeam {
public:
    virtual ~PlayerDataSeam() = default;

    // PlayerData.GetCatalog(itemId).DisplayName; nothing for an unknown item.
    virtual std::optional<std::string> GetCatalogDisplayName(const std::string& itemId) const;
    // PlayerData.GetSelectCatalogItem(category): the equipped item's id in a
    // category (avatar 1, driver 3, golf tee 5); empty when none is equipped.
    virtual std::string GetSelectCatalogItem(int category) const;
    // PlayerData.GetCatalogCustomDataFloat(itemId, key): 0 when missing.
    virtual float GetCatalogCustomDataFloat(const std::string& itemId,
                                            const std::string& key) const;
    // PlayerData.GetEntryFee(mapName).
    virtual int GetEntryFee(const std::string& mapName) const;
    // The back-end client's signed-in state.
    virtual bool IsLogined() const;

    static PlayerDataSeam& Get(Engine::World& world);
    static void Set(Engine::World& world, std::unique_ptr<PlayerDataSeam> seam);
};
