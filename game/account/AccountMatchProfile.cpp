/*
 * Supplies the profile and item details that the match asks of the account. Profile values come
 * from PlayerData and item data from InventoryArchive, with empty or zero answers when the source
 * is absent.
 */
#include "game/account/AccountMatchAccount.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"

PlayerInfo AccountMatchAccount::GetPlayerInfoData() const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->playerInfoData : PlayerInfo{};
}

int AccountMatchAccount::GetCoin() const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetCoin() : 0;
}

// A negative index, one past the list or a missing account goes to the base class default. With 3
// pictures, indexes 0 to 2 are answered here and 3 is not.
std::string AccountMatchAccount::GetDefaultProfilePicture(int index) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    if (!pd || index < 0 || index >= static_cast<int>(pd->defualtProfilePictures.size()))
        return MatchAccount::GetDefaultProfilePicture(index);
    return pd->defualtProfilePictures[static_cast<size_t>(index)];
}

std::string AccountMatchAccount::GetSelectItemId(int category) const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetSelectItemId(static_cast<ItemDefine::ECategory>(category)) : std::string();
}

std::string AccountMatchAccount::GetDefaultDriverId() const {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->GetDefaultDriver() : std::string();
}

// No value covers three cases: no archive, item not held, or key not set. A key that is set to
// empty text still returns a value.
std::optional<std::string> AccountMatchAccount::GetHeldItemCustomData(
    int category, const std::string& itemId, const std::string& key) const {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    const Services::ItemInstance* item =
        archive ? archive->GetItem(static_cast<ItemDefine::ECategory>(category), itemId) : nullptr;
    if (!item) return std::nullopt;
    auto it = item->customData.find(key);
    if (it == item->customData.end()) return std::nullopt;
    return it->second;
}

// A null ball adds an empty id instead of being skipped, so position i in the result stays ball i
// of the archive.
std::vector<std::string> AccountMatchAccount::GetInventoryBallIds() const {
    std::vector<std::string> ids;
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    if (!archive) return ids;
    for (size_t i = 0; i < archive->GetBallCount(); ++i) {
        const Services::ItemInstance* ball = archive->GetBallItemIndex(static_cast<int>(i));
        ids.push_back(ball ? ball->itemId : std::string());
    }
    return ids;
}
