#pragma once
#include <string>

namespace Vantor::UI {

// The pictures a profile panel shows for a player's country and score.
class ProfileLook {
public:
    // The flag of a two-letter country code; the plain flag for a code without one.
    static std::string FlagSprite(const std::string& countryCode);
    // The rank badge a score has reached.
    static std::string RankSprite(int score);
    // The picture, or the first default picture when the player has none.
    static std::string Picture(const std::string& picture);
};

}  // namespace Vantor::UI
