#pragma once
// Helpers of the game's cloud functions: typed reads of the argument object,
// the player's server-kept JSON records and the server day. Internal to
// services_backend.
#include <nlohmann/json.hpp>
#include <string>

#include "services/backend/BackendRecords.h"

namespace Services {

class CloudContext;

namespace CloudArgs {

// A refusal of the function (a forged or malformed argument, a request the player's state
// does not allow): nothing it wrote is kept, the device gets the script error
// "InvalidArguments" with the message and does not retry.
[[noreturn]] void Refuse(const std::string& message);

// Argument reads. A missing or mistyped required member refuses the call.
std::string Text(const nlohmann::json& args, const char* key, bool required = true);
// true/false, or their texts (devices send flags both ways).
bool Flag(const nlohmann::json& args, const char* key);
int64_t Integer(const nlohmann::json& args, const char* key, int64_t fallback);
// A finite number, or its text.
double Number(const nlohmann::json& args, const char* key);

// A JSON object kept in the player's read-only data; null when absent or unreadable.
nlohmann::json Record(CloudContext& ctx, const std::string& key);
void SetRecord(CloudContext& ctx, const std::string& key, const nlohmann::json& value);

// The same in another player's read-only data.
nlohmann::json RecordOf(CloudContext& ctx, const std::string& playerId, const std::string& key);
void SetRecordOf(CloudContext& ctx, const std::string& playerId, const std::string& key,
                 const nlohmann::json& value);

// A player's statistic, 0 when never set.
int Statistic(CloudContext& ctx, const std::string& playerId, const std::string& name);

// The server day (UTC) of a moment, "2024-05-01", and the start of the next one.
std::string DayOf(TimePoint t);
TimePoint NextDayStart(TimePoint t);

int64_t Ms(TimePoint t);

// The user-data echo of records: {"Data": {key: {"Value": ...}}, "DataVersion"}.
nlohmann::json Echo(const std::map<std::string, std::string>& records);

// User-data keys that only the server's functions write (the match figures,
// distances, presence and country that other players read); a device's own
// update of them is refused.
bool ServerKeptUserKey(const std::string& key);

}  // namespace CloudArgs
}  // namespace Services
