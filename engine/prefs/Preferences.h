#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class DataFolder;
class Log;

// Stored integer, float and string preferences of one device, kept in the
// data folder as one JSON object ({"Language":10,"Volume":0.5,"Name":"x"}, keys
// sorted; the JSON type of each value is its preference type, floats keep a
// ".0" when whole). Loaded at construction; a damaged file gives a log line and
// empty preferences, and stays on disk until the next save. Changes stay in
// memory until Save (or SaveIfDirty, which the World calls at the end of each
// frame and at quit) writes the file atomically.
//
// A key holds one value of one type: setting it with another type replaces
// it, and reading it as another type answers the default.
class Preferences {
public:
    static constexpr std::string_view DefaultFileName = "/prefs.json";

    Preferences(DataFolder& folder, Log& log, std::string fileName = std::string(DefaultFileName));

    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float def = 0.f) const;
    // NaN and infinities have no stored form; they are refused with a log line.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now. False (with a log line from the folder) when it
    // could not be written; the changes stay pending.
    bool Save();
    // Writes only when something changed since the last save. After a failed
    // write it waits for the next change (or an explicit Save) before trying
    // again, so a full disk does not cost a write every frame.
    bool SaveIfDirty();
    bool IsDirty() const { return dirty_; }

    const std::string& FileName() const { return fileName_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Put(std::string_view key, Value value);

    DataFolder& folder_;
    Log& log_;
    std::string fileName_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    uint64_t changes_ = 0;         // counts every change
    uint64_t failedAtChange_ = 0;  // changes_ when the last write failed
    bool lastSaveFailed_ = false;
};

}  // namespace Engine
