/*
 * Converts match tickets to JSON text and back, keeping unreadable text apart from a readable
 * null.
 */
#include "game/net/MatchTicket.h"

#include "engine/json/Json.h"

std::string MatchTicket::ConvertMatchTicketToString(const MatchTicket& ticket) {
    return Engine::Json::ToJson(ticket);
}

MatchTicket::Read MatchTicket::ConvertMatchTicket(const std::string& text) {
    Read read;
    std::optional<Engine::JsonValue> value = Engine::JsonValue::Parse(text);
    if (!value) return read;
    read.readable = true;
    if (value->IsNull()) return read;
    // Valid JSON such as 5 or [] still counts as unreadable.
    if (!value->IsObject()) {
        read.readable = false;
        return read;
    }
    read.ticket = Engine::Json::FromValue<MatchTicket>(*value);
    return read;
}
