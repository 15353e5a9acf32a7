#include "game/account/AccountMatchAccount.h"

#include <memory>

#include "game/account/AccountMatchCatalog.h"
#include "game/account/AccountMatchInventory.h"
#include "game/account/InventoryArchive.h"
#include "game/account/PlayerData.h"

void AccountMatchAccount::Install(Engine::World& world) {
    MatchAccount::Install(world, std::make_unique<AccountMatchAccount>());
    MatchCatalog::Install(world, std::make_unique<AccountMatchCatalog>());
    MatchInventory::Install(world, std::make_unique<AccountMatchInventory>());
}

std::string AccountMatchAccount::GetDefaultBallId() {
    const PlayerData* pd = PlayerData::InstanceOrNull();
    return pd ? pd->stringDefaultBall : std::string();
}

bool AccountMatchAccount::HoldsGolfTee(const std::string& teeId) {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return archive && archive->GetItem(ItemDefine::ECategory::golftee, teeId) != nullptr;
}

bool AccountMatchAccount::IsExpireTimeItem(const std::string& teeId) {
    const InventoryArchive* archive = InventoryArchive::InstanceOrNull();
    return !archive || archive->IsExpireTimeItem(teeId);
}

void AccountMatchAccount::ConsumeItemGolfTee(const std::string& teeId, int count) {
    if (InventoryArchive* archive = InventoryArchive::InstanceOrNull())
        archive->ConsumeItemGolfTee(teeId, count);
}
