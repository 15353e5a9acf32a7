#include "app/golf/LobbyAccount.h"

LobbyAccount::LobbyAccount(std::string name, int score, std::string mapName,
                           std::string sceneName, std::string matchVersion)
    : matchVersion_(std::move(matchVersion)) {
    profile_.name = name;
    // The relay names a friend match after it; a guest of the app has no account id.
    profile_.playfabId = std::move(name);
    profile_.score = score;
    row_.name = mapName;
    row_.enterTeeName = std::move(mapName);
    row_.enterSceneName = std::move(sceneName);
}
