/*
 * Converts between time points and ISO 8601 style text, always written in UTC with milliseconds.
 * Format and Parse share one calendar calculation, run in opposite directions, that counts days
 * from 1970-01-01. Parse walks the text with a position that ReadDigits and Expect advance only on
 * a match, and returns nullopt for text it cannot read to the end.
 */
#include "services/backend/TimeText.h"

#include <cctype>
#include <cstdio>

namespace Services {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of a year. For 1970-01-01, y
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reads exactly count digits; on failure neither pos nor out changes.
bool ReadDigits(std::string_view s, size_t& pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

// A mismatch leaves pos alone, so Parse can also use this to test for optional parts.
bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

std::string TimeText::Format(TimePoint t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds down for times before 1970 so that rem is never negative: ms = -1 gives day -1 and
    // rem 86399999, which is 1969-12-31T23:59:59.999Z.
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rem = ms - days * 86400000;
    // Civil date from days (inverse of DaysFromCivil).
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp is the month counted from March as 0, so 10 is January and 11 is February; those two
    // belong to the next calendar year, which y += m <= 2 restores.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<long long>(y), m, d, static_cast<long long>(rem / 3600000),
                  static_cast<long long>(rem / 60000 % 60), static_cast<long long>(rem / 1000 % 60),
                  static_cast<long long>(rem % 1000));
    return buf;
}

std::optional<TimePoint> TimeText::Parse(std::string_view text) {
    return Parse(text, nullptr);
}

// Text without a zone is taken as UTC; hadZone lets the caller tell the two apart and is set only
// on success.
std::optional<TimePoint> TimeText::Parse(std::string_view s, bool* hadZone) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
    if (!ReadDigits(s, pos, 4, year) || !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, month) ||
        !Expect(s, pos, '-') || !ReadDigits(s, pos, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    // The time is optional, and a date alone means midnight.
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) {
        ++pos;
        if (!ReadDigits(s, pos, 2, hour) || !Expect(s, pos, ':') || !ReadDigits(s, pos, 2, minute))
            return std::nullopt;
        // Seconds may be left out, but a colon after the minutes must be followed by two digits.
        if (Expect(s, pos, ':') && !ReadDigits(s, pos, 2, second)) return std::nullopt;
        if (Expect(s, pos, '.')) {
            // Any number of fraction digits; milliseconds kept.
            int digits = 0;
            millis = 0;
            while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
                if (digits < 3) millis = millis * 10 + (s[pos] - '0');
                ++digits;
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales short fractions to milliseconds: ".5" reads 5, then becomes 500, while
            // ".1234567" stays 123.
            for (int i = digits; i < 3; ++i) millis *= 10;
        }
        // Second 60 admits a leap second, which the sum below carries into the next minute.
        if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
    }
    int offsetMinutes = 0;
    bool zone = false;
    if (pos < s.size()) {
        if (s[pos] == 'Z' || s[pos] == 'z') {
            ++pos;
            zone = true;
        } else if (s[pos] == '+' || s[pos] == '-') {
            const int sign = s[pos] == '-' ? -1 : 1;
            ++pos;
            int oh, om = 0;
            if (!ReadDigits(s, pos, 2, oh)) return std::nullopt;
            // The colon is optional, and so are the offset's minutes: +09:00, +0900 and +09 all
            // give 540.
            Expect(s, pos, ':');
            if (pos < s.size() && !ReadDigits(s, pos, 2, om)) return std::nullopt;
            offsetMinutes = sign * (oh * 60 + om);
            zone = true;
        }
    }
    // Leftover text refuses the whole value.
    if (pos != s.size()) return std::nullopt;
    if (hadZone) *hadZone = zone;
    using namespace std::chrono;
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The offset is subtracted to reach UTC: 09:00+09:00 becomes 00:00.
    const int64_t ms =
        ((days * 24 + hour) * 60 + minute - offsetMinutes) * 60000LL + second * 1000LL + millis;
    return TimePoint(duration_cast<TimePoint::duration>(milliseconds(ms)));
}

}  // namespace Services
