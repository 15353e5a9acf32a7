#pragma once
#include <string>

#include "game/account/PlayerData.h"

// A reward request of the account mirror: its kind (the slot its retry resends), the
// cloud function, an empty argument object to fill and the play-stream event on.
inline PlayerData::CloudRequest RewardRequest(std::string kind, std::string function) {
    PlayerData::CloudRequest r;
    r.kind = std::move(kind);
    r.functionName = std::move(function);
    r.arguments = Engine::JsonValue::MakeObject();
    r.generateEvent = true;
    return r;
}
