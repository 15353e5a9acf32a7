/*
 * Sends app events that carry the player's id and a text, and tells the analytics service when the
 * app becomes active. Activation is reported on Awake and again when a pause ends.
 */
#include "game/account/FaceBookLogManager.h"

#include "game/account/PlayerData.h"
#include "services/analytics/Analytics.h"

const char* FaceBookLogManager::Name(LogState state) {
    switch (state) {
        case LogState::MatchSearch:
            return "MatchSearch";
        case LogState::MatchSearchComplete:
            return "MatchSearchComplete";
        case LogState::MatchPlayUser:
            return "MatchPlayUser";
        case LogState::MatchPlayAi:
            return "MatchPlayAi";
        case LogState::MatchFriend:
            return "MatchFriend";
        case LogState::MatchReSearch:
            return "MatchReSearch";
        case LogState::MatchDrop:
            return "MatchDrop";
        case LogState::MatchEnd:
            return "MatchEnd";
        case LogState::MatchDisconnect:
            return "MatchDisconnect";
        case LogState::SingleGame:
            return "SingleGame";
        case LogState::PlayFabErrorLog:
            return "PlayFabErrorLog";
    }
    // Reached only by a number cast to LogState that matches no enumerator. The switch has no
    // default, so a compiler can warn when a new value lacks its case.
    return "None";
}

void FaceBookLogManager::Awake() {
    SingletonComponent<FaceBookLogManager>::Awake();
    if (isInstance) return;
    world().DontDestroyOnLoad(&gameObject());
    Services::Analytics::Of(world()).ActivateApp();
}

void FaceBookLogManager::OnApplicationPause(bool paused) {
    if (!paused) Services::Analytics::Of(world()).ActivateApp();
}

void FaceBookLogManager::SendFacebookLog(LogState eventType, const std::string& log) {
    // An event may be sent before PlayerData exists; its "Id" is then empty.
    PlayerData* player = PlayerData::InstanceOrNull();
    Services::Analytics::Of(world()).LogAppEvent(
        Name(eventType), {{"Id", player ? player->PlayfabID() : std::string()}, {"Log", log}});
}
