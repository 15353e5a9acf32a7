#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "services/backend/BackendRecords.h"

namespace Services {

// The back-end's text form of a moment: ISO 8601 in UTC with milliseconds,
// "2024-05-01T09:30:00.000Z". Parse also takes a time-zone offset ("+09:00"),
// no fraction, a blank instead of "T", and no zone at all (read as UTC).
class TimeText {
public:
    static std::string Format(TimePoint t);
    static std::optional<TimePoint> Parse(std::string_view text);
    // Parse, telling whether the text carried a zone designator.
    static std::optional<TimePoint> Parse(std::string_view text, bool* hadZone);
};

}  // namespace Services
