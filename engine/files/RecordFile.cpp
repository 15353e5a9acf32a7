/*
 * Fetches a record's text, leaving the caller's string alone on failure, and logs parse errors;
 * the LoadRecord template calls the two around its own parsing step.
 */
#include "engine/files/RecordFile.h"

#include "engine/core/Log.h"

namespace Engine::RecordFileDetail {

bool ReadRecordText(const DataFolder& folder, std::string_view name, std::string& text) {
    std::optional<std::string> content = folder.ReadText(name);
    if (!content) return false;
    text = std::move(*content);
    return true;
}

void ReportDamaged(Log& log, std::string_view name, const std::string& error) {
    log.Warning("[DataFolder] " + std::string(name) + " is damaged (" + error +
                "); keeping the defaults");
}

}  // namespace Engine::RecordFileDetail
