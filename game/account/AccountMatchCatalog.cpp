/*
 * Gives the match a read view of the catalog and the equipped items, plus one setter for the
 * selection. Almost all of it goes through PlayerData, looked up on each call, and has a neutral
 * answer when there is none. Flags come from FlagSprites and need no account.
 */
#include "game/account/AccountMatchCatalog.h"

#include "game/account/FlagSprites.h"
#include "game/account/PlayerData.h"

// No value means the item or the account is unknown; a known item without a name gives an empty
// string instead.
std::optional<std::string> AccountMatchCatalog::GetCatalogDisplayName(
    const std::string& itemId) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    const Services::CatalogItem* item = pd ? pd->GetCatalog(itemId) : nullptr;
    if (!item) return std::nullopt;
    return item->displayName;
}

std::string AccountMatchCatalog::GetSelectCatalogItem(int category) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    const Services::CatalogItem* item =
        pd ? pd->GetSelectCatalogItem(static_cast<ItemDefine::ECategory>(category)) : nullptr;
    return item ? item->itemId : std::string();
}

// A missing value and a missing account both read as an empty string, so the caller can't tell
// them apart.
std::string AccountMatchCatalog::GetCatalogCustomData(const std::string& itemId,
                                                      const std::string& key) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetCatalogCustomData(itemId, key).value_or("") : std::string();
}

float AccountMatchCatalog::GetCatalogCustomDataFloat(const std::string& itemId,
                                                     const std::string& key) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetCatalogCustomDataFloat(itemId, key) : 0.f;
}

// Needs the account, its backend and a signed-in session; the checks run in that order because
// each guards the next.
bool AccountMatchCatalog::IsLogined() const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd && pd->backend && pd->backend->IsSignedIn();
}

int AccountMatchCatalog::GetEntryFee(const std::string& mapName) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetEntryFee(mapName) : 0;
}

void AccountMatchCatalog::SetSelectItemId(const std::string& itemId, bool isSendPacket) {
    if (PlayerData* pd = PlayerData::InstanceOrNull()) pd->SetSelectItemId(itemId, isSendPacket);
}

// Without an account the base class picks the frame for the grade.
std::string AccountMatchCatalog::GetPictureFrame(int gradeRankNumber) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetPictureFrame(gradeRankNumber) : MatchCatalog::GetPictureFrame(gradeRankNumber);
}

std::string AccountMatchCatalog::GetFlagSprite(const std::string& countryCode) const {
    return FlagSprites::OfCode(countryCode);
}
