#pragma once
#include <string>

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
