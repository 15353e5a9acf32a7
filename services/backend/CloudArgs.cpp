/*
 * Turns loosely typed JSON arguments into checked values, and reads and writes the JSON records
 * kept in a player's read-only data. Bad input leaves through Refuse, whose exception ends the
 * function, so callers use the results without checking them again. The time helpers work in UTC,
 * so day boundaries don't depend on the machine's time zone.
 */
#include "services/backend/CloudArgs.h"

#include <cmath>
#include <ctime>

#include "services/backend/BackendStore.h"
#include "services/backend/CloudContext.h"

namespace Services::CloudArgs {

using nlohmann::json;

void Refuse(const std::string& message) {
    throw ScriptFailure{"InvalidArguments", message};
}

// JSON null counts as missing. An optional text then reads as empty, but a present value of
// another type is refused even when the text is optional.
std::string Text(const json& args, const char* key, bool required) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) {
        if (required) Refuse(std::string("missing ") + key);
        return {};
    }
    if (!it->is_string()) Refuse(std::string(key) + " must be text");
    return it->get<std::string>();
}

// Only these exact spellings count: "TRUE", "1" or a numeric 1 is refused rather than guessed at.
bool Flag(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) Refuse(std::string("missing ") + key);
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        if (s == "true" || s == "True") return true;
        if (s == "false" || s == "False") return false;
    }
    Refuse(std::string(key) + " must be true or false");
}

// The fallback covers only a missing or null member; a value that is present but malformed is
// refused instead of replaced.
int64_t Integer(const json& args, const char* key, int64_t fallback) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) return fallback;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        const long long v = std::strtoll(s.c_str(), &end, 10);
        // The parse must end at the terminator, so "12" gives 12 while "12x" and "1.5" are
        // refused. Empty text needs its own test because strtoll also stops at the terminator
        // there.
        if (!s.empty() && end && *end == 0) return v;
    }
    Refuse(std::string(key) + " must be a whole number");
}

double Number(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) Refuse(std::string("missing ") + key);
    // NAN marks every failed read, so one check at the end refuses wrong types, bad text, and the
    // "inf" and "nan" that strtod accepts.
    double v = NAN;
    if (it->is_number()) {
        v = it->get<double>();
    } else if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        if (s.empty() || !end || *end != 0) v = NAN;
    }
    if (!std::isfinite(v)) Refuse(std::string(key) + " must be a number");
    return v;
}

json RecordOf(CloudContext& ctx, const std::string& playerId, const std::string& key) {
    auto data = ctx.Store().GetData(playerId, true, {key}, false);
    auto it = data.find(key);
    if (it == data.end()) return nullptr;
    // Parsing without exceptions yields a discarded value for bad text, which is not an object and
    // so becomes null like an absent record.
    json j = json::parse(it->second.value, nullptr, false);
    return j.is_object() ? j : json(nullptr);
}

void SetRecordOf(CloudContext& ctx, const std::string& playerId, const std::string& key,
                 const json& value) {
    ctx.Store().SetData(playerId, true, key, value.dump(), DataPermission::Private, Ms(ctx.Now()));
}

json Record(CloudContext& ctx, const std::string& key) {
    return RecordOf(ctx, ctx.PlayerId(), key);
}

void SetRecord(CloudContext& ctx, const std::string& key, const json& value) {
    SetRecordOf(ctx, ctx.PlayerId(), key, value);
}

int Statistic(CloudContext& ctx, const std::string& playerId, const std::string& name) {
    auto values = ctx.Store().Statistics(playerId, {name});
    return values.empty() ? 0 : values.front().value;
}

std::string DayOf(TimePoint t) {
    const std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

TimePoint NextDayStart(TimePoint t) {
    using namespace std::chrono;
    // Rounds down to midnight and adds a day, so the result is always later than t: midnight on
    // 2024-05-01 itself gives midnight on 2024-05-02.
    const auto day = floor<days>(t);
    return TimePoint(duration_cast<TimePoint::duration>((day + days(1)).time_since_epoch()));
}

int64_t Ms(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

json Echo(const std::map<std::string, std::string>& records) {
    json data = json::object();
    for (const auto& [key, value] : records) data[key] = json{{"Value", value}};
    return json{{"Data", data}, {"DataVersion", 0}};
}

// The comparison is exact and case-sensitive. A function that starts publishing another figure
// under a user-data key needs that key added here, or devices can write it themselves.
bool ServerKeptUserKey(const std::string& key) {
    static const char* const kKeys[] = {"Score",       "Win",       "Lose",        "WinningStreak",
                                        "BestLongHit", "BestAddOn", "PlayerState", "CountryCode"};
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

}  // namespace Services::CloudArgs
