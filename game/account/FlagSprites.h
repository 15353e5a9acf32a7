#pragma once
#include <string>

// The flag picture of a flag index (PlayerCountry): the resource manager's flag list when
// the scene filled it, else the game's own flag sprites ("flag_KR"), with the plain flag
// for a country that has none.
class FlagSprites {
public:
    static std::string Of(int flagIndex);
    static std::string OfCode(const std::string& countryCode);
};
