/*
 * Loads a JSON object into a sorted map once, serves typed reads and writes from that map, and
 * writes the whole map back on Save. Setters go through Put, which, like the deletes, sets dirty_
 * and advances changes_ only when the contents differ afterwards. SaveIfDirty relies on both:
 * dirty_ tells whether there is anything to write, changes_ whether anything is new since a failed
 * write.
 */
#include "engine/prefs/Preferences.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/files/DataFolder.h"
#include "engine/json/JsonValue.h"

namespace Engine {

Preferences::Preferences(DataFolder& folder, Log& log, std::string fileName)
    : folder_(folder), log_(log), fileName_(std::move(fileName)) {
    Load();
}

void Preferences::Load() {
    std::optional<std::string> text = folder_.ReadText(fileName_);
    if (!text) return;  // a first start, or unreadable (the folder logged it)
    std::string error;
    std::optional<JsonValue> doc = JsonValue::Parse(*text, &error);
    // Text that parses but is an array or a number leaves no parse error, so the log line gets its
    // reason here.
    if (doc && !doc->IsObject()) error = "not a JSON object";
    if (!doc || !doc->IsObject()) {
        log_.Warning("[Preferences] " + fileName_ + " is damaged (" + error +
                     "); starting with empty preferences");
        return;
    }
    size_t skipped = 0;
    // Fills values_ directly instead of through Put, so loading does not mark the preferences
    // dirty. Entries skipped here are not in the map, and the next save therefore drops them from
    // the file.
    for (const auto& [key, v] : doc->Members()) {
        if (v.IsInteger()) {
            std::optional<int64_t> i = v.TryInt64();
            // An integer must also fit an int: 3000000000 fits 64 bits but not this range, so it
            // falls through and counts as skipped.
            if (i && *i >= std::numeric_limits<int>::min() &&
                *i <= std::numeric_limits<int>::max()) {
                values_[key] = static_cast<int>(*i);
                continue;
            }
        } else if (v.IsFloating()) {
            if (std::optional<float> f = v.TryFloat()) {
                values_[key] = *f;
                continue;
            }
        } else if (v.IsString()) {
            values_[key] = v.StringRef();
            continue;
        }
        ++skipped;
    }
    if (skipped > 0)
        log_.Warning("[Preferences] " + fileName_ + ": skipped " + std::to_string(skipped) +
                     " value(s) that are not an integer, float or string");
}

void Preferences::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Variants compare their type first, so replacing the int 1 with the float 1.0 is a
        // change, while storing the same int again costs no save.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    dirty_ = true;
    ++changes_;
}

int Preferences::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}

float Preferences::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

void Preferences::SetFloat(std::string_view key, float value) {
    // Besides having no JSON form, NaN is unequal to itself, so Put would count every repeat of it
    // as a change.
    if (!std::isfinite(value)) {
        log_.Warning("[Preferences] Refused a float that is not finite for \"" + std::string(key) +
                     "\"");
        return;
    }
    Put(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
    ++changes_;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
    ++changes_;
}

bool Preferences::Save() {
    JsonValue::Object members;
    members.reserve(values_.size());
    for (const auto& [key, value] : values_)
        members.emplace_back(key, std::visit([](const auto& v) { return JsonValue(v); }, value));
    if (!folder_.WriteText(fileName_, JsonValue(std::move(members)).Dump())) {
        lastSaveFailed_ = true;
        // dirty_ stays set, and the change count marks which state failed to be written.
        failedAtChange_ = changes_;
        return false;
    }
    dirty_ = false;
    lastSaveFailed_ = false;
    return true;
}

bool Preferences::SaveIfDirty() {
    if (!dirty_) return true;
    // If a write failed at change 5, calls return false without touching the file until change 6
    // arrives; a direct Save skips this check.
    if (lastSaveFailed_ && failedAtChange_ == changes_) return false;
    return Save();
}

}  // namespace Engine
