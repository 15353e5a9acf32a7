#pragma once
#include <string>
#include <vector>

#include "game/core/MatchMakingAccount.h"

// What the app's 1-vs-1 search knows of its player until an account is signed in:
// a rating from the command line, no coins, and the one course it plays as the only
// map row, free and open to every rating.
class LobbyAccount : public MatchMakingAccount {
public:
    LobbyAccount(int score, std::string mapName, std::string sceneName, std::string matchVersion);

    std::string MatchVersion() const override { return matchVersion_; }
    int GetScore() const override { return score_; }
    std::vector<MapUIData> MapUIDatas() const override { return {row_}; }

private:
    int score_ = 0;
    MapUIData row_;
    std::string matchVersion_;
};
