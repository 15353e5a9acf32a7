#include "engine/scene/World.h"
#include "game/account/PlayerData.h"
#include "game/core/GameSetting.h"

bool PlayerData::IsRematch() const {
    Vantor::GameSetting* settings = Vantor::GameSetting::InstanceOrNull();
    return Coin >= (settings ? settings->EntryFee() : CurrentEntryFee);
}
