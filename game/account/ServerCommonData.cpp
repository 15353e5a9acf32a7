/*
 * Reads the shared switches out of JSON text: text that is no object gives nothing, while false or
 * zero is passed as the fallback for the single members.
 */
#include "game/account/ServerCommonData.h"

#include "engine/json/JsonValue.h"

std::optional<ServerCommonData> ServerCommonData::Parse(std::string_view json) {
    auto v = Engine::JsonValue::Parse(json);
    if (!v || !v->IsObject()) return std::nullopt;
    ServerCommonData d;
    d.canFacebookLogined = v->Get("canFacebookLogined").AsBool(false);
    d.isBannedCheck = v->Get("isBannedCheck").AsBool(false);
    d.matchSearchIntervalTime = v->Get("matchSearchIntervalTime").AsFloat(0.f);
    d.aiMatchCount = v->Get("aiMatchCount").AsInt(0);
    return d;
}
