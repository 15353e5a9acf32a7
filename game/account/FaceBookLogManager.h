#pragma once
#include <string>

#include "game/core/SingletonComponent.h"

// The social network's app events of matches, single-play games and back-end errors.
// Lives for the whole run.
class FaceBookLogManager : public SingletonComponent<FaceBookLogManager> {
public:
    // The app event is named by the value's name.
    enum class LogState {
        MatchSearch = 0,
        MatchSearchComplete = 1,
        MatchPlayUser = 2,
        MatchPlayAi = 3,
        MatchFriend = 4,
        MatchReSearch = 5,
        MatchDrop = 6,
        MatchEnd = 7,
        MatchDisconnect = 8,
        SingleGame = 9,
        PlayFabErrorLog = 10,
    };
    static const char* Name(LogState state);

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // One app event with the player's back-end account id ("Id") and the text ("Log").
    void SendFacebookLog(LogState eventType, const std::string& log);
};
