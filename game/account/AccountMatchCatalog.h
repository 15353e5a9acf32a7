#pragma once
#include "game/core/MatchCatalog.h"

// The match's view of the account's catalog and equipped items (PlayerData).
class AccountMatchCatalog : public MatchCatalog {
public:
    std::optional<std::string> GetCatalogDisplayName(const std::string& itemId) const override;
    std::string GetSelectCatalogItem(int category) const override;
    std::string GetCatalogCustomData(const std::string& itemId,
                                     const std::string& key) const override;
    float GetCatalogCustomDataFloat(const std::string& itemId,
                                    const std::string& key) const override;
    bool IsLogined() const override;
    // The fee of the map's row (0 for a map without one).
    int GetEntryFee(const std::string& mapName) const override;
    void SetSelectItemId(const std::string& itemId, bool isSendPacket) override;
    std::string GetPictureFrame(int gradeRankNumber) const override;
    std::string GetFlagSprite(const std::string& countryCode) const override;
};
