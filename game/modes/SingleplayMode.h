#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "game/modes/Mode.h"

namespace Vantor {

// The common flow of the one-golfer challenges: the rule text before the first play,
// maxTurnCount shots whose successes the concrete challenge records in the golfer's
// IsFields, then the lock-time restart, the reward for the successes (coins for the
// warm-up, a box for the others), the path replay, the reward on screen and the result
// popup offering another play after a video, at most maxShowAdVideoCount plays in a row.
class SingleplayMode : public Engine::Cloneable<SingleplayMode, Mode> {
public:
    SingleplayMode() = default;
    SingleplayMode(const SingleplayMode& o) : Cloneable(o) { Engine::CopySceneFields(*this, o); }

    // How often and how long the end routine looks for the reward reply before it says
    // the reward failed (and then starts looking again).
    static constexpr float RewardCheckSeconds = 0.25f;
    static constexpr int RewardChecks = 20;

    int maxShowAdVideoCount = 4;
    // Popup text key of the challenge's rules, shown before the first play.
    std::string ruleContext;
    // Plays started with this mode object; never lowered.
    int showAdVideoCount = 0;
    bool isReciveRewardComplete = false;
    // The granted item ids of a box, or the warm-up's coins as decimal text.
    std::vector<std::string> listRewardItem;

    // The back-end's label of a challenge map's reward; empty for any other map.
    static std::string RewardLabel(const std::string& mapName);
    // The successes of a game: the true flags of the golfer's shots.
    static int SuccessCount(Golfer* golfer);

    void Reset() override;
    void OnStartGame(std::function<void()> onStart) override;
    void GameEnd() override;
    Engine::Routine WaitForGameEnd(float waitTime) override;
    // Shows the reward: the warm-up's end popup, or the reward-box screen.
    virtual void GetRewardComplete();

    void ResetRewardTime();
    void OnResetRewardTimeComplete(const std::string& result, int coin);
    void OnResetRewardTimeComplete(const std::string& result, const std::vector<std::string>& items);
    void SetSinglePlayAchievement(const std::string& mapName, int successCount);
    void OnSingleAchievementComplete(bool success);
    void OnDrawPatchComplete();
    void OnRewardCoinComplete(const std::string& result, int coin);
    void OnRewardBoxComplete(const std::string& result, const std::vector<std::string>& items);
    void OnOpenRewardComplete();

    // The end routine waits for the reward reply.
    bool IsWaitingReward() const { return IsRunning(rewardWait); }

protected:
    // The map of the running game, as the connection manager holds it.
    std::string MapName() const;
    // The golfer's shot ends with `success`: its flag and the HUD's dot.
    void RecordShot(Golfer* golfer, bool success);
    void ShowEffect(const char* id) const;
    // The error box; its confirm runs `then` (back to the main scene when none).
    void ShowError(const std::string& text, std::function<void()> then = nullptr);

private:
    void AskReward(int successCount, bool coinForm);
    Engine::Routine WaitForRewardComplete();
    Engine::RoutineHandle rewardWait{};

public:
    static constexpr auto kSceneFields =
        Engine::SceneFields<SingleplayMode>(Mode::kSceneFields, &SingleplayMode::maxShowAdVideoCount,
                                            &SingleplayMode::ruleContext);
};

}  // namespace Vantor
