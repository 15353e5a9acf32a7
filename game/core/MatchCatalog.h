#pragma once
#include <optional>
#include <string>

#include "services/common/Registered.h"

// What the match asks of the account mirror's catalog (PlayerData): item names and stats,
// the equipped items, the entry fees and the sign-in. The account implements it; without
// an account no catalog is known, nothing is equipped and nobody is signed in.
class MatchCatalog : public Services::Registered<MatchCatalog> {
public:
    static constexpr const char* NotAvailable =
        "[MatchCatalog] not available: no catalog, no equipped items, not signed in";
    virtual ~MatchCatalog() = default;

    // The catalog display name of an item; nothing for an unknown item.
    virtual std::optional<std::string> GetCatalogDisplayName(const std::string& itemId) const {
        (void)itemId;
        return std::nullopt;
    }
    // The equipped item's id in a category (avatar 1, ball 2, driver 3, golf tee 5); empty
    // when none.
    virtual std::string GetSelectCatalogItem(int category) const {
        (void)category;
        return {};
    }
    // A text of an item's catalog custom data; empty when missing.
    virtual std::string GetCatalogCustomData(const std::string& itemId,
                                             const std::string& key) const {
        (void)itemId, (void)key;
        return {};
    }
    // A number of an item's catalog custom data; 0 when missing.
    virtual float GetCatalogCustomDataFloat(const std::string& itemId,
                                            const std::string& key) const {
        (void)itemId, (void)key;
        return 0;
    }
    virtual int GetEntryFee(const std::string& mapName) const {
        (void)mapName;
        return 0;
    }
    // The back-end client's signed-in state.
    virtual bool IsLogined() const { return false; }

    // For the in-match screens (HUD, ball list, caddie panel).
    // Equips an item (its category from the catalog), saved to the back-end when asked.
    virtual void SetSelectItemId(const std::string& itemId, bool isSendPacket) {
        (void)itemId, (void)isSendPacket;
    }
    // The picture frame of a grade-ranking place (1 to 3 have their own).
    virtual std::string GetPictureFrame(int gradeRankNumber) const {
        (void)gradeRankNumber;
        return "frame_picture";
    }
    // The flag picture of a two-letter country code; the plain flag for an unknown country.
    virtual std::string GetFlagSprite(const std::string& countryCode) const {
        (void)countryCode;
        return "flag_UN";
    }
};
