/*
 * Runs the turns of a two-golfer match and its ending on each device. OnTurnEnd scores the shot
 * and starts a wait; the server then opens the next turn and announces it, while a pure client
 * opens only on that word. hostOpenedRound and openedRound are compared with the round count so
 * that a turn opens once, whichever signal comes first. GameEnd starts two independent tracks, the
 * reward request and the path replay, and the result screen appears when both have finished.
 */
#include "game/modes/MultiplayMode.h"

#include "engine/scene/World.h"
#include "game/core/DrawBallPath.h"
#include "game/core/EffectManager.h"
#include "game/core/GameManager.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchAvatar.h"
#include "game/core/MatchHUD.h"
#include "game/core/TurnInfo.h"
#include "game/core/UIWind.h"
#include "game/modes/TestMode.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIRewardScreen.h"

namespace Vantor {

namespace {

// A missing language manager and an empty translation both lead to the fallback.
std::string PopupText(const char* key, const char* fallback) {
    std::string text;
    if (auto* lang = LanguageManager::InstanceOrNull()) text = lang->GetPopupText(key);
    return text.empty() ? fallback : text;
}

// Only the first occurrence is replaced: "{0}'s Turn" with "Ann" gives "Ann's Turn". Text without
// the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

const char* MultiplayMode::LandingEffect(EFieldType fieldType) {
    // Test play's effects, and the road and rock ones of their own.
    if (fieldType == EFieldType::Road) return "road";
    if (fieldType == EFieldType::Rock) return "rock";
    return TestMode::LandingEffect(fieldType);
}

// The lookup needs the exact map name, including case and apostrophe.
std::string MultiplayMode::MapAchievement(const std::string& mapName) {
    static const std::map<std::string, std::string> byMap = {
        {"Climber's Cliff", "ClimbersCliff10Wins"}, {"Middle Water", "MiddleWater10Wins"},
        {"Surfin USA", "SurfinUSA10Wins"},          {"Royal Creek", "RoyalCreek10Wins"},
        {"Angel Mounds", "AngelMounds10Wins"},      {"Palm Point", "PalmPoint10Wins"},
        {"Discovery", "Discovery10Wins"},
    };
    auto it = byMap.find(mapName);
    return it == byMap.end() ? std::string() : it->second;
}

void MultiplayMode::Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) {
    Mode::Initialize(newGameManager, newGameInfo);
    if (auto* im = InterfaceManager::Instance()) {
        rewardScreen = im->GetUIComponent<UI::UIRewardScreen>("reward");
        currentTunrPlayerPopup = im->GetPopup("turn");
    }
    playerTurnContext = PopupText("PLAYER_TURN", "{0}'s Turn");
}

void MultiplayMode::Reset() {
    Mode::Reset();
    // The wind threshold and both round marks must start afresh; marks left from the last game
    // could match a round of the new one and open or block its turn.
    changeTurnInfoCount = 2;
    hostOpenedRound = -1;
    openedRound = -1;
}

void MultiplayMode::OnStartGame(std::function<void()> onStart) {
    isMyWin = false;
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(1);
    if (rewardScreen) rewardScreen->gameObject().SetActive(false);
    ShowTurnPlayerName();
    Mode::OnStartGame(std::move(onStart));
}

void MultiplayMode::ShowTurnPlayerName() {
    if (!gameManager || !currentTunrPlayerPopup) return;
    auto* player = dynamic_cast<Player*>(gameManager->GetCurrentPlayer());
    if (!player) return;
    currentTunrPlayerPopup->ShowAndHide(playerNamePopupDuration,
                                        Replace(playerTurnContext, "{0}", player->Info().name),
                                        false, false);
}

void MultiplayMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType,
                              bool isTimeOut) {
    if (!isTimeOut)
        if (EffectManager* effects = EffectManager::Instance())
            effects->Show(LandingEffect(fieldType));
    Mode::OnTurnEnd(golfer, ballDist, fieldType, isTimeOut);
    currentGolfer = golfer;
    bool fieldIn = IsFieldIn(fieldType);
    if (gameHUD && golfer) {
        int slot = gameManager && golfer == gameManager->GetOwnerGolfer() ? 0 : 1;
        gameHUD->DrawBallCountIndex(slot, static_cast<int>(golfer->TurnInfo().IsFields.size()) - 1,
                                    fieldIn);
    }
    if (gameManager) {
        gameManager->SetBallCountStatus(fieldIn);
        // Each device reports only for its own turn, so one long drive is not reported by both.
        if (gameManager->IsMyTurn()) {
            gameManager->OnFairway(fieldIn);
            // The measured drive counts, whatever the surface makes of it.
            if (ballDist > LongDriveYards)
                MatchAccount::Of(world()).ReportAchievement("LongDrive", 1);
        }
    }
    if (currentTurnCount < maxTurnCount) {
        // The wind of the next shot is drawn now rather than when its turn
        // opens, so the host's draw reaches the other device during the wait
        // and both show the same wind from the turn's start.
        if (gameManager && currentTurnCount >= changeTurnInfoCount) {
            // With maxTurnCount 4, count 2 draws a wind and moves the threshold to 4, count 3
            // draws none, and count 4 ends the game without reaching this step.
            changeTurnInfoCount += 2;
            gameManager->UpdateWindInfo();
        }
        float wait = waitNextTurnTime;
        Engine::Ref<MultiplayMode> self(this);
        // The round is noted now and handed to the wait, which lets OnNextTurnDue recognise a wait
        // that has gone stale.
        const int round = gameManager ? gameManager->RoundCount() : 0;
        // The host opened the next turn before this device saw this one end.
        if (WaitsForHostTurn() && hostOpenedRound == round) {
            OnHostOpenedTurn(round);
            return;
        }
        // The lambda captures nothing and takes its data as parameters, because those are copied
        // into the coroutine frame; captures would die with the temporary lambda while the routine
        // is still waiting.
        StartCoroutine([](Engine::Ref<MultiplayMode> mode, float seconds,
                          int ended) -> Engine::Routine {
            co_await Engine::WaitForSeconds{seconds};
            if (MultiplayMode* m = mode.Get()) m->OnNextTurnDue(ended);
        }(self, wait, round));
    } else {
        GameEnd();
    }
}

// The order matters: the shot is cleared for the golfer who played, then ChangeTurn runs, and only
// after it does CurrentGolfer name the next one.
void MultiplayMode::NextTurnSteps() {
    ClearShot(currentGolfer.Get());
    if (!gameManager) return;
    gameManager->ChangeTurn();
    if (gameHUD) {
        if (UI::MatchAvatar* avatar = gameHUD->Avatar())
            avatar->OnUpdate(EBallFlightType::None, false);
        if (Golfer* next = gameManager->CurrentGolfer()) {
            int slot = next == gameManager->GetOwnerGolfer() ? 0 : 1;
            const auto& fields = next->TurnInfo().IsFields;
            // All earlier marks of the next golfer are redrawn; with two shots taken, indices 0
            // and 1 are filled and the current ball is set to 2.
            for (size_t i = 0; i < fields.size(); ++i)
                gameHUD->DrawBallCountIndex(slot, static_cast<int>(i), fields[i]);
            gameHUD->DrawCurrentBallCount(slot, static_cast<int>(fields.size()));
        }
    }
    ShowTurnPlayerName();
    // The game may have ended in the meantime, and setting it ready would overwrite the End state.
    if (gameManager->GameState() != EGameState::End) gameManager->SetGameReady();
}

// A host is client and server at once, so testing isClient alone would make it wait for itself.
bool MultiplayMode::WaitsForHostTurn() const {
    return gameManager && gameManager->isClient() && !gameManager->isServer();
}

void MultiplayMode::OnNextTurnDue(int round) {
    if (!gameManager) return;
    // The wait of a turn this device has already opened (on the host's word) or left.
    if (round != gameManager->RoundCount() || openedRound == round) return;
    // For round 2 with the host's last word at 1, the client stops here and OnHostOpenedTurn opens
    // the turn later.
    if (WaitsForHostTurn() && hostOpenedRound < round) return;
    // Marked before the steps run, so a later signal for the same round finds it already opened.
    openedRound = round;
    SetupNextTurnToInvoke();
    if (gameManager->isServer() && gameManager->GameState() != EGameState::End)
        gameManager->RpcOpenNextTurn(round);
}

void MultiplayMode::OnHostOpenedTurn(int round) {
    // Stored before the checks because the word may come early: if 3 arrives while this device
    // still counts 2, nothing opens now, but OnTurnEnd finds the 3 when its own count gets there
    // and opens at once.
    hostOpenedRound = round;
    if (!gameManager || round != gameManager->RoundCount() || openedRound == round) return;
    // The host's golfer may drive the moment the host opens: a device whose own wait
    // runs behind (a stall, a slow frame rate) follows at once, so the drive it is
    // told of next counts for the golfer who made it.
    openedRound = round;
    SetupNextTurnToInvoke();
}

void MultiplayMode::SetupNextTurnToInvoke() {
    // A wait or host message can still arrive after GameEnd has set the End state; it must not
    // change the turn any more.
    if (gameManager && gameManager->GameState() == EGameState::End) return;
    NextTurnSteps();
}

// The base routine is not called, since NextTurnSteps already clears the shot and changes the
// turn; running both would change it twice.
Engine::Routine MultiplayMode::SetupNextTurn(float waitTime) {
    co_await Engine::WaitForSeconds{waitTime};
    NextTurnSteps();
}

void MultiplayMode::ShowDisconnectMessage() {
    if (!currentTunrPlayerPopup) return;
    std::string text = PopupText("DISCONNECT_YOUR_PLAYER", "Your opponent has disconnected");
    // A popup already on screen only has its text swapped; otherwise it is opened for 3 seconds.
    if (currentTunrPlayerPopup->IsDisplayed())
        currentTunrPlayerPopup->SetMessage(text);
    else
        currentTunrPlayerPopup->ShowAndHide(3, text, true, true);
}

void MultiplayMode::GameEnd() {
    MatchAccount::Of(world()).UpdatePlayerState("GameResult");
    if (!gameManager) return;
    // The End state is set before the rest, so a next-turn wait that is still pending stops in
    // SetupNextTurnToInvoke.
    gameManager->SetGameState(EGameState::End);
    if (GolfTeeManager* tees = GolfTeeManager::Instance())
        if (Golfer* own = gameManager->GetOwnerGolfer()) tees->SetActiveTee(own->ID(), true);
    if (gameManager->IsDropGame) ShowDisconnectMessage();
    GetReward(gameManager->IsDropGame, gameManager->IsDropWin);
    StartCoroutine(WaitForGameEnd(1.5f));
    // The host clears every ready flag so a rematch waits for both again.
    NetworkManager* net = NetworkManager::Instance();
    if (!net || !net->IsServer()) return;
    for (int i = 0; i < net->ConnectPlayerCount(); ++i)
        if (Player* p = net->GetPlayerByID(i)) {
            world().log.Info("Player Clear");
            p->CmdClearReady();
        }
}

void MultiplayMode::GetReward(bool isDrop, bool isWin) {
    MatchAccount& account = MatchAccount::Of(world());
    // Asks about the streak as it would stand after one more win: a previous streak of 2 is tested
    // as 3. A draw overrides the answer with false.
    bool full = account.IsRewardBoxFull(account.PrevWinningStreakCount() + 1);
    Golfer* own = gameManager ? gameManager->GetOwnerGolfer() : nullptr;
    Golfer* other = gameManager ? gameManager->GetOtherGolfer() : nullptr;
    // After a drop the totals are ignored and the caller's verdict decides.
    if (isDrop) {
        isMyWin = isWin;
        if (rewardScreen) rewardScreen->SetMyWin(isWin, false);
    } else {
        int mine = own ? own->TurnInfo().totalDistance : 0;
        int theirs = other ? other->TurnInfo().totalDistance : 0;
        // Totals of 510 to 480 win and 480 to 510 lose. At 500 each the screen is told of a draw,
        // while the request and the achievements go out with win set to false.
        if (mine == theirs) {
            full = false;
            isMyWin = false;
            if (rewardScreen) rewardScreen->SetMyWin(false, true);
        } else {
            isMyWin = mine > theirs;
            if (rewardScreen) rewardScreen->SetMyWin(isMyWin, false);
        }
    }
    if (rewardScreen) {
        rewardScreen->isRewardFull = full;
        rewardScreen->isRewardShow = isMyWin;
    }
    // Cleared before the request, or the reply to this game would be dropped as already taken.
    rewardTaken = false;
    // The watchdog starts ahead of the request, so even a reply delivered during the call finds it
    // running and can stop it.
    WaitNetworkReward();
    SendRewardRequest(isMyWin);
    DoWinningAchievement(isMyWin);
}

void MultiplayMode::SendRewardRequest(bool win) {
    ++rewardRequests;
    std::string map;
    // The current tee's name takes precedence; the network's map name is used only when that is
    // empty.
    if (GolfTeeManager* tees = GolfTeeManager::Instance()) map = tees->CurrentTeeName;
    if (map.empty())
        if (NetworkManager* net = NetworkManager::Instance()) map = net->MatchMapName();
    bool allIn = NetworkManager::Instance() && NetworkManager::Instance()->IsAllIn();
    // The reply may come after this mode is gone, so the callback holds a Ref and checks it rather
    // than capturing this.
    Engine::Ref<MultiplayMode> self(this);
    MatchAccount::Of(world()).GetReward(win, map, allIn, [self](const auto& values) {
        if (MultiplayMode* m = self.Get()) m->OnRewardResult(values);
    });
}

void MultiplayMode::WaitNetworkReward() {
    world().log.Info("StartRewardCor");
    // Stopping the earlier wait first keeps a single watchdog, and with it a single resend.
    StopCoroutine(getRewardWait);
    getRewardWait = StartCoroutine(WaitingGetReward());
}

void MultiplayMode::StopNetworkReward() {
    if (!IsRunning(getRewardWait)) return;
    world().log.Info("StopRewardCor");
    StopCoroutine(getRewardWait);
    getRewardWait = {};
}

// Without a reply the message appears after 15 seconds and the resend goes out at 18. A reply
// before then stops the routine, and after the resend it ends, so there is no further retry.
Engine::Routine MultiplayMode::WaitingGetReward() {
    co_await Engine::WaitForSeconds{RewardWait};
    ShowDisconnectMessage();
    co_await Engine::WaitForSeconds{RewardRetryWait};
    // The back-end grants the game once, so the resend may claim the win:
    // it only gets back the answer already decided.
    SendRewardRequest(true);
}

void MultiplayMode::OnRewardResult(const std::map<std::string, int>& dicRewardValue) {
    StopNetworkReward();
    // Both the first request and the resend may be answered; the second answer stops here, before
    // points are added or another result screen is queued.
    if (rewardTaken) return;
    rewardTaken = true;
    MatchAccount& account = MatchAccount::Of(world());
    account.StopWaitNetworkCallBack();
    Golfer* own = gameManager ? gameManager->GetOwnerGolfer() : nullptr;
    // The points equal the fairway landings: three of them add 3.
    if (own && own->TurnInfo().inFairwayCount > 0)
        account.AddRewardPoint(own->TurnInfo().inFairwayCount);
    // A key absent from the reply reads as 0.
    auto value = [&](const char* key) {
        auto it = dicRewardValue.find(key);
        return it == dicRewardValue.end() ? 0 : it->second;
    };
    // The scores are passed as plain numbers because the routine outlives this call, and the reply
    // map is only a reference.
    StartCoroutine(WaitForRewardScreen(value("score"), value("otherScore")));
}

Engine::Routine MultiplayMode::WaitForGameEnd(float waitTime) {
    co_await Mode::WaitForGameEnd(waitTime);
    // The result is shown with this player's caddie.
    if (UI::MatchAvatar* avatar = gameHUD ? gameHUD->Avatar() : nullptr)
        avatar->SetCurrentAvatar(true);
    Golfer* own = gameManager ? gameManager->GetOwnerGolfer() : nullptr;
    Engine::Ref<MultiplayMode> self(this);
    // The replay reports its end through the callback. Without a golfer or replay object
    // CompleteGame is called directly, as the result screen would otherwise wait for good.
    if (own && drawPath) {
        drawPath->Draw(own->TurnInfo().IsFields, [self] {
            if (MultiplayMode* m = self.Get()) m->CompleteGame();
        });
    } else {
        CompleteGame();
    }
}

void MultiplayMode::CompleteGame() {
    if (gameHUD && gameHUD->WindComp) gameHUD->WindComp->SetActiveArrow(false);
    isDrawPathComplete = true;
}

Engine::Routine MultiplayMode::WaitForRewardScreen(int myScore, int otherScore) {
    // If the replay finished before the reply, the flag is already true and the screen opens
    // without a further wait.
    co_await Engine::WaitUntil{[this] { return isDrawPathComplete; }};
    // Consumed here so that the screen of a rematch waits for its own replay.
    isDrawPathComplete = false;
    if (gameHUD && gameHUD->WindComp) gameHUD->WindComp->SetActiveArrow(false);
    // Hides the interface group behind the result; OnStartGame sets it back to 1.
    if (auto* im = InterfaceManager::Instance()) im->SetGroupAlpha(0);
    if (rewardScreen) {
        rewardScreen->gameObject().SetActive(true);
        rewardScreen->OnUpdateScreen(myScore, otherScore, gameManager && gameManager->IsDropGame);
    }
}

void MultiplayMode::DoRematch() {
    // Only the server may start the rematch, so a request on a pure client does nothing here.
    if (gameManager && gameManager->isServer()) gameManager->RpcStartRematch();
}

void MultiplayMode::DoWinningAchievement(bool win) {
    MatchAccount& account = MatchAccount::Of(world());
    NetworkManager* net = NetworkManager::Instance();
    // An all-in game reports its own win or loss and leaves, so it adds nothing to the 1-vs-1
    // counts or the map achievement.
    if (net && net->IsAllIn()) {
        account.ReportAchievement(win ? "AllInWin" : "AllInLose", 1);
        return;
    }
    account.ReportAchievement("Play1vs1", 1);
    if (!win) {
        account.ReportAchievement("Lose1vs1", 1);
        account.ReportAchievement("Lose1vs1More", 1);
        return;
    }
    account.ReportAchievement("Win1vs1", 1);
    account.ReportAchievement("Win1vs1More", 1);
    account.ReportAchievement("Win1vs1Most", 1);
    // Reported only when the manager's IsUsedBall flag is still false at the end.
    if (gameManager && !gameManager->IsUsedBall) account.ReportAchievement("WinWithoutBallItem", 1);
    SetMapAchievement(true);
}

void MultiplayMode::SetMapAchievement(bool) {
    NetworkManager* net = NetworkManager::Instance();
    std::string role = MapAchievement(net ? net->MatchMapName() : std::string());
    // A map without an achievement, or no network manager to name it, ends here.
    if (role.empty()) return;
    MatchAccount::Of(world()).ReportAchievement(role, 1);
    // Only these two maps count towards the combined achievement, so it is checked after a win on
    // either.
    if (role == "PalmPoint10Wins" || role == "Discovery10Wins") OnAchievementComplete(true);
}

void MultiplayMode::OnAchievementComplete(bool) {
    MatchAccount& account = MatchAccount::Of(world());
    // Both map achievements must be complete; a win on one map alone reports nothing here.
    if (account.IsAchievementCompleted("PalmPoint10Wins") &&
        account.IsAchievementCompleted("Discovery10Wins"))
        account.ReportAchievement("PalmPointAndDiscovery", 100);
}

}  // namespace Vantor
