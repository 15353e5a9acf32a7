/*
 * Checks a received profile record field by field and gives the first reason to refuse it, so a
 * record with several faults reports just one.
 */
#include "game/net/ProfileSnapshot.h"

#include <algorithm>
#include <cctype>

namespace Vantor {

// An empty name passes, since all_of holds for an empty range; 99 bytes pass and 100 do not.
bool ProfileSnapshot::IsMapName(const std::string& s) {
    return s.size() < 100 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '_' || c == '-' || c == ' ';
           });
}

std::optional<std::string> ProfileSnapshot::Refusal() const {
    if (score < 0 || coin < 0 || gradeRankNumber < 0)
        return "a negative rating, coin count or rank";
    if (name.size() > MaxNameBytes || playfabId.size() > MaxIdBytes ||
        pictureURL.size() > MaxUrlBytes)
        return "an oversized name, account id or picture address";
    // isalpha is undefined for negative values, hence the casts to unsigned char.
    if (!countryCode.empty() &&
        (countryCode.size() != 2 || !std::isalpha(static_cast<unsigned char>(countryCode[0])) ||
         !std::isalpha(static_cast<unsigned char>(countryCode[1]))))
        return "a country code that is not two letters";
    if (!IsMapName(mapName) || !IsMapName(sceneName))
        return "a map or scene name with characters no map has";
    return std::nullopt;
}

}  // namespace Vantor
