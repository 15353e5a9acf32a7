/*
 * Converts between date-time text and UTC time points through the shared time parser, adding the
 * device's offset rule for text without a zone.
 */
#include "game/account/ServerTime.h"

#include <ctime>

#include "services/backend/TimeText.h"

namespace {

// Offset of local time from UTC at about the given moment.
std::chrono::seconds LocalOffset(ServerTime::TimePoint at) {
    std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

std::optional<ServerTime::TimePoint> ServerTime::Parse(std::string_view text) {
    bool hadZone = false;
    auto t = Services::TimeText::Parse(text, &hadZone);
    if (!t) return std::nullopt;
    // At UTC+2, a zoneless 12:00 is first read as UTC, then loses 7200 seconds and becomes 10:00
    // UTC.
    if (!hadZone) *t -= LocalOffset(*t);
    return t;
}

std::string ServerTime::Format(TimePoint utc) {
    return Services::TimeText::Format(utc);
}
