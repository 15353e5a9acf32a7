#pragma once
#include <string>
#include <string_view>

#include "engine/files/DataFolder.h"
#include "engine/json/Json.h"

// Records stored as JSON files in the data folder.
namespace Engine {

class Log;

namespace RecordFileDetail {
// Text of a stored record: false for a missing file (quietly) or an unreadable
// one (logged by the folder).
bool ReadRecordText(const DataFolder& folder, std::string_view name, std::string& text);
void ReportDamaged(Log& log, std::string_view name, const std::string& error);
}  // namespace RecordFileDetail

// Reads the file over `record`. A missing file answers false quietly; a file
// that cannot be read or is not a JSON object answers false with a log line
// naming it, and the record keeps the caller's values.
template <Json::Record T>
bool LoadRecord(const DataFolder& folder, std::string_view name, T& record, Log& log) {
    std::string text;
    if (!RecordFileDetail::ReadRecordText(folder, name, text)) return false;
    std::string error;
    if (!Json::FromJsonOverwrite(text, record, &error)) {
        RecordFileDetail::ReportDamaged(log, name, error);
        return false;
    }
    return true;
}

// Writes the record atomically (see DataFolder::WriteText); false with a log
// line when it could not be written.
template <Json::Record T>
bool SaveRecord(DataFolder& folder, std::string_view name, const T& record, Log& log,
                bool pretty = false) {
    (void)log;  // the folder logs failed writes on its own log
    return folder.WriteText(name, Json::ToJson(record, pretty));
}

// The same for a non-const record: its before-write hook runs on the record itself.
template <Json::Record T>
bool SaveRecord(DataFolder& folder, std::string_view name, T& record, Log& log,
                bool pretty = false) {
    (void)log;
    return folder.WriteText(name, Json::ToJson(record, pretty));
}

}  // namespace Engine
