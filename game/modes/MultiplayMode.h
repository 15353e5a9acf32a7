#pragma once
#include <map>
#include <string>

#include "engine/routine/Routine.h"
#include "game/modes/Mode.h"

namespace Vantor {

namespace UI {
class UIPopup;
class UIRewardScreen;
}  // namespace UI

// The 1-vs-1 game, against a person or the computer: the golfers shoot in
// turn, the wind changes after every second shot, and after maxTurnCount shots
// the larger total wins (equal totals draw) unless a drop ended it first. Each
// device then asks the back-end for its own reward, replays its drives and
// opens the result screen once both are done.
class MultiplayMode : public Engine::Cloneable<MultiplayMode, Mode> {
public:
    MultiplayMode() = default;
    MultiplayMode(const MultiplayMode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    float waitNextTurnTime = 2;
    float playerNamePopupDuration = 2;
    // Seconds without a reward reply before the disconnect message, and after it
    // until the one resend.
    static constexpr float RewardWait = 15, RewardRetryWait = 3;
    // A measured drive above this many yards counts for the long-drive achievement.
    static constexpr float LongDriveYards = 550;

    Engine::Ref<UI::UIPopup> currentTunrPlayerPopup;
    Engine::Ref<UI::UIRewardScreen> rewardScreen;
    int changeTurnInfoCount = 2;
    bool isDrawPathComplete = false;
    bool isMyWin = false;
    std::string playerTurnContext;

    // The landing effect of a surface.
    static const char* LandingEffect(EFieldType fieldType);
    // The achievement of winning on a map; empty for a map without one.
    static std::string MapAchievement(const std::string& mapName);

    void Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) override;
    void Reset() override;
    void OnStartGame(std::function<void()> onStart) override;
    void OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) override;
    void GameEnd() override;
    void DoRematch() override;
    Engine::Routine SetupNextTurn(float waitTime) override;
    Engine::Routine WaitForGameEnd(float waitTime) override;

    void ShowTurnPlayerName();
    void SetupNextTurnToInvoke();
    void OnHostOpenedTurn(int round) override;
    void GetReward(bool isDrop, bool isWin);
    void OnRewardResult(const std::map<std::string, int>& dicRewardValue);
    void CompleteGame();
    void DoWinningAchievement(bool win);
    void SetMapAchievement(bool success);
    void OnAchievementComplete(bool success);

    // The reward watchdog runs.
    bool IsWaitingReward() const { return IsRunning(getRewardWait); }
    // Rewards requested in this game, resends included.
    int RewardRequests() const { return rewardRequests; }

private:
    void WaitNetworkReward();
    void StopNetworkReward();
    Engine::Routine WaitingGetReward();
    Engine::Routine WaitForRewardScreen(int myScore, int otherScore);
    void ShowDisconnectMessage();
    void SendRewardRequest(bool win);
    void NextTurnSteps();
    // This device's wait after the shots `round` counts is over: the host opens the
    // turn and tells the other device, which opens it on the host's word and never
    // before, so it never takes a shot the host would refuse.
    void OnNextTurnDue(int round);
    bool WaitsForHostTurn() const;

    Engine::RoutineHandle getRewardWait{};
    int rewardRequests = 0;
    // The game's reward reply has been taken: the answer to a resend changes nothing.
    bool rewardTaken = false;
    // The shots ended when the host last opened a turn, and when this device did.
    int hostOpenedRound = -1;
    int openedRound = -1;

public:
    static constexpr auto kSceneFields =
        Engine::SceneFields<MultiplayMode>(Mode::kSceneFields, &MultiplayMode::waitNextTurnTime,
                                           &MultiplayMode::playerNamePopupDuration);
};

}  // namespace Vantor
