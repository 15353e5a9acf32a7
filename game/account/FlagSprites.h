#pragma once
#include <string>
#include <string_view>

// The flag picture of a flag index (PlayerCountry): the resource manager's flag list when
// the scene filled it, else the game's own flag sprites ("flag_KR"), with the neutral flag
// for a country that has none.
class FlagSprites {
public:
    static constexpr std::string_view kNeutral = "flag_UN";

    static std::string Of(int flagIndex);
    // The flag of a two-letter code: its own when drawn, else the table's (Of).
    static std::string OfCode(const std::string& countryCode);
    // Whether a two-letter code ("GB", not the table's "UK") has a flag of its own.
    static bool IsDrawn(std::string_view code);
};
