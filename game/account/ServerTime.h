#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// Times as the server writes them into data and replies. Parsed like the
// general date-time parser: a zone designator is honoured, a text without one
// is device local time; the result is UTC.
class ServerTime {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static std::optional<TimePoint> Parse(std::string_view text);
    // The general date-time text the device sends ("clienttime"): UTC with "Z".
    static std::string Format(TimePoint utc);
};
