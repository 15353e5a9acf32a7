/*
 * Builds the lobby's single map row, with mapName serving as both name and enterTeeName.
 */
#include "app/golf/LobbyAccount.h"

LobbyAccount::LobbyAccount(int score, std::string mapName, std::string sceneName,
                           std::string matchVersion)
    : score_(score), matchVersion_(std::move(matchVersion)) {
    // Copied, because the next line moves mapName away.
    row_.name = mapName;
    row_.enterTeeName = std::move(mapName);
    row_.enterSceneName = std::move(sceneName);
}
