/*
 * Runs the end of a one-golfer challenge as two strands that GameEnd starts together: the account
 * requests and the end routine with its path replay. The lock-time reply leads to AskReward, whose
 * reply fills listRewardItem and sets isReciveRewardComplete. The strands meet in
 * OnDrawPatchComplete, which shows the reward if that flag is set and otherwise polls for it. When
 * no reward screen opens, OnOpenRewardComplete takes over and chooses between the result popup and
 * the main scene. Callbacks hold a Ref to the mode and check it, because a reply can come after
 * the mode is gone.
 */
#include "game/modes/SingleplayMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/scene/World.h"
#include "game/core/DrawBallPath.h"
#include "game/core/EffectManager.h"
#include "game/core/GameManager.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchHUD.h"
#include "game/core/MatchScreens.h"
#include "game/core/TurnInfo.h"
#include "game/core/UIWind.h"
#include "game/modes/SingleplayAccount.h"
#include "game/modes/SingleplayScreens.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"

namespace Vantor {

namespace {

// Serves both as the map name to compare with and as the label sent to the account, so the two
// change together.
constexpr const char* kWarmUp = "EasyWarmUp";
// The challenge achievements by map, and the one of all four.
constexpr const char* kChallengeAchievements[] = {"EasyWarmUp", "MovingBalloon", "DesertHighway",
                                                  "CrossTheRiver"};
constexpr const char* kAllChallenges = "AllChallenges";

void ReturnToMain() {
    if (GameManager* gm = GameManager::Instance()) gm->ReturnToMainScene();
}

}  // namespace

// The labels can't be built by appending "Box" to the map name: "CrossTheRiver" gives
// "CrossingRiverBox". An empty result makes ResetRewardTime ask nothing and makes AskReward show
// an error.
std::string SingleplayMode::RewardLabel(const std::string& mapName) {
    if (mapName == kWarmUp) return kWarmUp;
    if (mapName == "MovingBalloon") return "MovingBalloonBox";
    if (mapName == "CrossTheRiver") return "CrossingRiverBox";
    if (mapName == "DesertHighway") return "DesertHighwayBox";
    return {};
}

// Flags true, false, true give 2. A null golfer counts as 0, which is still a claim for the play's
// reward and not the -1 that restarts the lock time.
int SingleplayMode::SuccessCount(Golfer* golfer) {
    if (!golfer) return 0;
    const auto& fields = golfer->TurnInfo().IsFields;
    return static_cast<int>(std::count(fields.begin(), fields.end(), true));
}

std::string SingleplayMode::MapName() const {
    return MatchConnection::Of(world()).MatchMapName();
}

void SingleplayMode::ShowEffect(const char* id) const {
    if (EffectManager* effects = EffectManager::Instance()) effects->Show(id);
}

void SingleplayMode::ShowError(const std::string& text, std::function<void()> then) {
    // An empty std::function is replaced by the return to the main scene. A caller that wants to
    // stay in the scene has to pass a callable that does nothing, such as `[] {}`.
    if (!then) then = ReturnToMain;
    if (!MatchScreens::Of(world()).ShowError(text, then))
        world().log.Error("[SingleplayMode] " + text + " (no error box to say so)");
}

void SingleplayMode::RecordShot(Golfer* golfer, bool success) {
    if (!golfer) return;
    auto& fields = golfer->TurnInfo().IsFields;
    fields.push_back(success);
    // The flag was just appended, so the dot's index is the size less one: the third shot fills
    // dot 2.
    if (gameHUD) gameHUD->DrawBallCountIndex(0, static_cast<int>(fields.size()) - 1, success);
}

// ---- a play ----

void SingleplayMode::Reset() {
    Mode::Reset();
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(1);
    // A poll or a reply left from the previous play would make the next end screen show the old
    // reward at once. showAdVideoCount is kept on purpose, since it counts across plays.
    StopCoroutine(rewardWait);
    rewardWait = {};
    isReciveRewardComplete = false;
    listRewardItem.clear();
}

// The start callback isn't used: the game becomes ready through the rule popup's button, or
// directly on later plays, with no rule text or with no popup in the scene.
void SingleplayMode::OnStartGame(std::function<void()>) {
    UI::UIPopup* rules = nullptr;
    if (showAdVideoCount == 0 && !ruleContext.empty())
        if (auto* im = InterfaceManager::Instance()) rules = im->GetPopup("shotout");
    if (rules)
        // Its start button sets the game ready.
        rules->Show(true, UI::UIPopup::PopupText(ruleContext));
    else if (gameManager)
        gameManager->SetGameReady();
    // Raised after the check above, so the first play still sees 0. With a maximum of 4, the
    // fourth start makes it 4, and the end of that play offers no further one.
    ++showAdVideoCount;
}

void SingleplayMode::GameEnd() {
    if (!gameManager) return;
    gameManager->SetGameState(EGameState::End);
    if (GolfTeeManager* tees = GolfTeeManager::Instance())
        if (Golfer* own = gameManager->GetOwnerGolfer()) tees->SetActiveTee(own->ID(), true);
    // Asked before the wait starts, so the replies can arrive during the 1.5 seconds and the
    // replay, and the reward is often ready when the replay ends.
    ResetRewardTime();
    StartCoroutine(WaitForGameEnd(1.5f));
}

// ---- the lock time, then the reward ----

void SingleplayMode::ResetRewardTime() {
    const std::string map = MapName();
    const std::string label = RewardLabel(map);
    if (label.empty()) return;
    Engine::Ref<SingleplayMode> self(this);
    SingleplayAccount& account = SingleplayAccount::Of(world());
    if (map == kWarmUp)
        account.GetSingleRewardCoin(label, -1, [self](const std::string& result, int coin) {
            // The type of the second argument picks the overload: an int continues with the coin
            // form, a list of items with the box form.
            if (SingleplayMode* m = self.Get()) m->OnResetRewardTimeComplete(result, coin);
        });
    else
        account.GetChallengeBox(label, -1,
                                [self](const std::string& result, const std::vector<std::string>& items) {
                                    if (SingleplayMode* m = self.Get())
                                        m->OnResetRewardTimeComplete(result, items);
                                });
}

void SingleplayMode::AskReward(int successCount, bool coinForm) {
    const std::string map = MapName();
    // Reported before the reward is checked or asked for, so the achievement doesn't depend on the
    // account's reply.
    SetSinglePlayAchievement(map, successCount);
    // Each form asks only for the reward of its own kind of map.
    if (coinForm != (map == kWarmUp) || RewardLabel(map).empty()) {
        ShowError("Find not reward");
        return;
    }
    Engine::Ref<SingleplayMode> self(this);
    SingleplayAccount& account = SingleplayAccount::Of(world());
    if (coinForm)
        account.GetSingleRewardCoin(kWarmUp, successCount, [self](const std::string& r, int coin) {
            if (SingleplayMode* m = self.Get()) m->OnRewardCoinComplete(r, coin);
        });
    else
        account.GetChallengeBox(RewardLabel(map), successCount,
                                [self](const std::string& r, const std::vector<std::string>& items) {
                                    if (SingleplayMode* m = self.Get()) m->OnRewardBoxComplete(r, items);
                                });
}

// The coin value of this reply isn't read. The overload itself says which kind of reward to ask
// for next.
void SingleplayMode::OnResetRewardTimeComplete(const std::string& result, int) {
    if (result != "ok") ShowError("Reward Failed");
    AskReward(SuccessCount(currentGolfer.Get()), true);
}

void SingleplayMode::OnResetRewardTimeComplete(const std::string& result,
                                               const std::vector<std::string>&) {
    if (result != "ok") ShowError("Reward Failed");
    AskReward(SuccessCount(currentGolfer.Get()), false);
}

void SingleplayMode::OnRewardCoinComplete(const std::string& result, int coin) {
    if (result == "ok") {
        isReciveRewardComplete = true;
        // Stored as decimal text because boxes and coins share one list; GetRewardComplete turns
        // it back into a number.
        listRewardItem.push_back(std::to_string(coin));
    } else if (result == "errortime") {
        ShowError("Your abnormal game play. Return to main scene");
    } else {
        // A refusal is the reply: the flow goes on without a reward.
        isReciveRewardComplete = true;
        // The callable that does nothing keeps the golfer in the scene, where the flag set above
        // lets the end routine go on.
        ShowError("Sorry...\n Reward Failed", [] {});
    }
}

void SingleplayMode::OnRewardBoxComplete(const std::string& result,
                                         const std::vector<std::string>& items) {
    if (result == "ok") {
        isReciveRewardComplete = true;
        // With no items the list stays empty after a Reset, and GetRewardComplete then skips the
        // box screen.
        if (!items.empty()) listRewardItem = items;
    } else if (result == "errortime") {
        ShowError("Your abnormal game play. Return to main scene");
    } else {
        isReciveRewardComplete = true;
        ShowError("Sorry...\n Reward Failed", [] {});
    }
}

void SingleplayMode::SetSinglePlayAchievement(const std::string& mapName, int successCount) {
    // Three successes earn the map's achievement. The map name is also the achievement id, so a
    // map outside the table reports nothing.
    if (successCount < 3) return;
    if (std::none_of(std::begin(kChallengeAchievements), std::end(kChallengeAchievements),
                     [&](const char* a) { return mapName == a; }))
        return;
    MatchAccount::Of(world()).ReportAchievement(mapName, 100);
    OnSingleAchievementComplete(true);
}

void SingleplayMode::OnSingleAchievementComplete(bool) {
    MatchAccount& account = MatchAccount::Of(world());
    // The account is asked about all four after each report, so the order in which the challenges
    // are completed doesn't matter.
    if (std::all_of(std::begin(kChallengeAchievements), std::end(kChallengeAchievements),
                    [&](const char* a) { return account.IsAchievementCompleted(a); }))
        account.ReportAchievement(kAllChallenges, 100);
}

// ---- the end on screen ----

Engine::Routine SingleplayMode::WaitForGameEnd(float waitTime) {
    co_await Mode::WaitForGameEnd(waitTime);
    Engine::Ref<SingleplayMode> self(this);
    // Without a path drawer or a golfer there is no replay to call back, so the next step is
    // called directly.
    if (drawPath && currentGolfer) {
        drawPath->Draw(currentGolfer->TurnInfo().IsFields, [self] {
            if (SingleplayMode* m = self.Get()) m->OnDrawPatchComplete();
        });
    } else {
        OnDrawPatchComplete();
    }
}

void SingleplayMode::OnDrawPatchComplete() {
    if (isReciveRewardComplete) {
        GetRewardComplete();
        return;
    }
    // Stopping an earlier poll first keeps a single one running, whichever way this method was
    // reached.
    StopCoroutine(rewardWait);
    rewardWait = StartCoroutine(WaitForRewardComplete());
}

Engine::Routine SingleplayMode::WaitForRewardComplete() {
    // 20 checks of 0.25 seconds give the reply about five seconds after the replay.
    for (int i = 0; i < RewardChecks; ++i) {
        co_await Engine::WaitForSeconds{RewardCheckSeconds};
        if (isReciveRewardComplete) {
            // The handle is cleared before OnDrawPatchComplete, which stops whatever rewardWait
            // names; otherwise that would be this very routine.
            rewardWait = {};
            OnDrawPatchComplete();
            co_return;
        }
    }
    rewardWait = {};
    Engine::Ref<SingleplayMode> self(this);
    // Moving on gives the reward up: the waiting stops.
    ShowError("Reward Failed", [self] {
        if (SingleplayMode* m = self.Get()) {
            m->StopCoroutine(m->rewardWait);
            m->rewardWait = {};
            m->OnOpenRewardComplete();
        }
    });
    // Polling goes on behind the error box, so a late reply still brings up the reward.
    OnDrawPatchComplete();
}

void SingleplayMode::GetRewardComplete() {
    // Stays hidden until the next play's Reset sets the alpha back to 1.
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(0);
    if (gameHUD && gameHUD->WindComp) gameHUD->WindComp->SetActiveArrow(false);
    SingleplayScreens& screens = SingleplayScreens::Of(world());
    if (MapName() == kWarmUp) {
        int coin = 0;
        if (!listRewardItem.empty()) coin = std::atoi(listRewardItem.front().c_str());
        // A scene without the end popup goes on to the result, so the game never stalls.
        if (!screens.ShowSingleEnd(coin, showAdVideoCount >= maxShowAdVideoCount))
            OnOpenRewardComplete();
        return;
    }
    Engine::Ref<SingleplayMode> self(this);
    // An empty list, or a scene without the box screen, goes straight on. Otherwise closing the
    // screen does.
    if (listRewardItem.empty() || !screens.ShowRewardBox(listRewardItem, [self] {
            if (SingleplayMode* m = self.Get()) m->OnOpenRewardComplete();
        }))
        OnOpenRewardComplete();
}

void SingleplayMode::OnOpenRewardComplete() {
    // Once the plays are used up, the first test decides alone and the result popup isn't opened.
    if (showAdVideoCount >= maxShowAdVideoCount ||
        !SingleplayScreens::Of(world()).ShowShotOutResult(MapName())) {
        if (gameManager) gameManager->ReturnToMainScene();
    }
}

}  // namespace Vantor
