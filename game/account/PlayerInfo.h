#pragma once
#include <string>

// The match layer keeps a smaller profile of its own under the same name (game/net): the
// account's record gets a name of its own for the linker, so a program that holds both
// builds two types, not one type with two layouts.
inline namespace account {

// A player's profile: the own one in PlayerData, opponents' and leaderboard rows elsewhere.
// Pictures are named by their sprite key (empty: none).
struct PlayerInfo {
    std::string picture;
    std::string rankSprite;
    std::string name;
    std::string playfabId;
    int score = 0;
    int gradeRankNumber = 0;
    int winCount = 0, loseCount = 0;
    int winningStreakCount = 0, prevWinningStreakCount = 0;
    int bestLongHitDist = 0, bestAddonDist = 0;
    std::string pictureURL;
    std::string countryCode;
};

}  // namespace account
