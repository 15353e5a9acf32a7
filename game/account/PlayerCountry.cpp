/*
 * Turns country codes into PlayerCountry values and back through one table, with BASIC standing
 * for a code or value the table does not hold.
 */
#include "game/account/PlayerCountry.h"

#include <array>

namespace {

// The position in the table is the enum value: a code found at i is cast to PlayerCountry, and
// ToString reads the other way. Entries must keep the enum's order, and a new country goes into
// both at the same place.
constexpr std::array<const char*, 175> kNames = {
    "AE", "AG", "AI", "AL", "AM", "AN", "AO", "AR", "AT",    "AU", "AW", "AZ", "BA", "BB", "BD",
    "BE", "BF", "BG", "BH", "BJ", "BM", "BN", "BO", "BR",    "BS", "BT", "BW", "BY", "BZ", "CA",
    "CG", "CH", "CI", "CL", "CM", "CN", "CO", "CR", "CU",    "CV", "CY", "CZ", "DE", "DK", "DM",
    "DO", "DZ", "EC", "EE", "EG", "ES", "FI", "FM", "FR",    "GA", "UK", "GD", "GH", "GM", "GR",
    "GT", "GW", "GY", "HK", "HN", "HR", "HT", "HU", "ID",    "IE", "IL", "IN", "IQ", "IR", "IS",
    "IT", "JM", "JO", "JP", "KE", "KG", "KH", "KN", "KR",    "KW", "KY", "KZ", "LA", "LB", "LC",
    "LI", "LK", "LR", "LT", "LU", "LV", "MA", "MD", "MG",    "MK", "ML", "MM", "MN", "MO", "MR",
    "MS", "MT", "MU", "MW", "MX", "MZ", "NA", "NE", "NG",    "NI", "NL", "NO", "NP", "NZ", "OM",
    "PA", "PE", "PG", "PH", "PJ", "PK", "PL", "PT", "PW",    "PY", "QA", "RO", "RS", "RU", "RW",
    "SA", "SB", "SC", "SD", "SE", "SG", "SI", "SK", "SL",    "SN", "SR", "ST", "SV", "SZ", "TC",
    "TD", "TG", "TH", "TJ", "TM", "TN", "TR", "TT", "TW",    "TZ", "UA", "UG", "US", "UY", "UZ",
    "VC", "VE", "VG", "VN", "YE", "ZA", "ZM", "ZW", "BASIC", "MY",
};
constexpr int kBasic = static_cast<int>(PlayerCountry::BASIC);

}  // namespace

PlayerCountry PlayerCountryOfName(std::string_view code) {
    // BASIC is a flag, not a code a server sends.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (static_cast<int>(i) != kBasic && code == kNames[i])
            return static_cast<PlayerCountry>(i);
    return PlayerCountry::BASIC;
}

PlayerCountry GetPlayerCountry(std::string_view code) {
    // The table holds "UK" and no "GB", so this code would otherwise end as BASIC.
    if (code == "GB") return PlayerCountry::UK;
    if (code == "AF") return PlayerCountry::BR;
    return PlayerCountryOfName(code);
}

const char* ToString(PlayerCountry country) {
    const auto i = static_cast<size_t>(country);
    // A value cast from a number outside the table gives "BASIC" instead of reading past its end.
    return i < kNames.size() ? kNames[i] : "BASIC";
}
