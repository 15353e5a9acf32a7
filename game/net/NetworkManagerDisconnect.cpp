// The leaving half of the connection manager: every way a game ends early or is left,
// the lost connections, the computer taking over a gone opponent, pause and quit.
#include <chrono>
#include <cmath>

#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchScreens.h"
#include "game/core/UIController.h"
#include "game/net/AIPlayer.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/UIBallList.h"
#include "services/relay/RelayClient.h"

namespace Vantor {

namespace {

// Used for the log lines only. A value outside the enumerators reads as "None".
const char* NameOf(ENetworkState state) {
    switch (state) {
        case ENetworkState::None: return "None";
        case ENetworkState::Pregame: return "Pregame";
        case ENetworkState::Search: return "Search";
        case ENetworkState::Matched: return "Matched";
        case ENetworkState::LoadScene: return "LoadScene";
        case ENetworkState::LoadGame: return "LoadGame";
        case ENetworkState::PlayGame: return "PlayGame";
    }
    return "None";
}

void ShowLoadingOverlay() {
    if (auto* im = InterfaceManager::InstanceOrNull()) im->ShowLoading();
}

// A leaving of this kind reports the leave-a-match achievement.
constexpr const char* kQuitAchievement = "QuitGame";
// Compared with this device's own presence and with the opponent's, so both sides of the takeover
// decision recognise a game that is already decided by the same text.
constexpr const char* kGameResult = "GameResult";

}  // namespace

// Seconds as a fraction-carrying double. Only the difference between two readings is used, at
// pause and at resume, so `localClock` must not be set or removed between the two.
double NetworkManager::LocalNow() const {
    if (localClock) return localClock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// ---- the roads out --------------------------------------------------------------------

void NetworkManager::Disconnect() {
    world().log.Info("Disconnect");
    world().log.Info(std::string("matchGameType : ") + ToString(matchGameType));
    switch (matchGameType) {
        case EGameType::Singleplay:
        case EGameType::Tutorial:
        // A course opened for test play leaves as a local game does.
        case EGameType::Testplay:
            OnStopSinglePlay();
            break;
        case EGameType::Multiplay:
            OnStopMatchGame();
            break;
        case EGameType::AIPlay:
            // A 1-vs-1 game that the computer took over also leaves this way, because
            // DoSwitchAIPlayer changes the game type; the connection state then no longer matters.
            ReturnToMainScene();
            break;
        // EGameType::None ends here. DisconnectToSearch sets that type first, so a second
        // Disconnect while the relay service has yet to answer does nothing.
        default:
            break;
    }
}

// Local games have no relay match to leave, so the host stops at once and no confirmation is
// awaited. Unlike ReturnToMainScene, this leaves `sceneHandler` as it is.
void NetworkManager::OnStopSinglePlay() {
    StopHost();
    ShowLoadingOverlay();
    networkState = ENetworkState::None;
    connectedPlayers.clear();
    courseActive = false;
    world().sceneManager().LoadScene(MainSceneName);
}

void NetworkManager::OnStopMatchGame() {
    world().log.Info("OnStopMatchGame");
    world().log.Info(std::string("networkState : ") + NameOf(networkState));
    // The further the pairing has come, the more must be undone: a search, a pairing and a scene
    // load each have their own way out, while a loaded or running game goes straight back to the
    // main scene. Pregame is left untouched here.
    switch (networkState) {
        case ENetworkState::None:
        case ENetworkState::LoadGame:
        case ENetworkState::PlayGame:
            ReturnToMainScene();
            break;
        case ENetworkState::Search:
            DisconnectToSearch();
            break;
        case ENetworkState::Matched:
            DisconnectToMatched();
            break;
        case ENetworkState::LoadScene:
            DisconnectToLoadScene();
            break;
        case ENetworkState::Pregame:
            break;
    }
}

void NetworkManager::ReturnToMainScene() {
    ShowLoadingOverlay();
    ResetNetwork();
    courseActive = false;
    // Only an idle handler, or the ReturnMain that DisconnectToLoadScene sets, is turned into the
    // main-scene step. Any other pending scene step keeps its place.
    if (sceneHandler == SceneHandler::None || sceneHandler == SceneHandler::ReturnMain)
        sceneHandler = SceneHandler::MainSceneChanged;
    world().sceneManager().LoadScene(MainSceneName);
}

void NetworkManager::DisconnectToSearch() {
    world().log.Info("DisconnectToSearch");
    PublishPresence("Idle");
    // The routine must stop before the match is left, or it could still act on a match this device
    // is giving up.
    StopCoroutine(joinedCheck_);
    joinedCheck_ = {};
    // Cleared before the relay request: OnLostConnection ignores everything but Multiplay, so the
    // drop that follows this leaving cannot start another search.
    matchGameType = EGameType::None;
    // Nothing of the search keeps running once the service has let this device go.
    if (LeaveRelayMatch(&NetworkManager::ResetNetwork)) return;
    // Without a current relay match no confirmation will come, so the reset happens here, along
    // with the state change that OnLeaveRelayMatchComplete makes on the other path.
    ResetNetwork();
    networkState = ENetworkState::None;
}

// Purely informative: without an interface or popup it returns quietly and the callers carry on.
// The English text stands in when the lookup gives an empty string.
void NetworkManager::ShowDisconnectNotice() {
    InterfaceManager* im = InterfaceManager::InstanceOrNull();
    auto* notice = im ? im->GetPopupComponent<UI::NoticePopup>() : nullptr;
    if (!notice) return;
    std::string text = im->PopupText("DISCONNECT_YOUR_PLAYER");
    notice->Show(text.empty() ? "Your opponent has disconnected" : text, 2.f, false);
}

void NetworkManager::DisconnectToMatched() {
    world().log.Info("DisconnectToMatched");
    ShowDisconnectNotice();
    // The server test comes first, so a host sends no relay request here and goes to the main
    // scene. A client searches again once the service has answered; a client without a relay match
    // goes to the main scene too.
    if (!IsServer() && LeaveRelayMatch(&NetworkManager::OnResearchMatch)) return;
    ReturnToMainScene();
}

void NetworkManager::DisconnectToLoadScene() {
    // Stopped first so that the routine cannot go on entering the course while it is being left.
    StopCoroutine(enterScene_);
    enterScene_ = {};
    // With no load under way, or one already finished, there is nothing to wait for and the
    // leaving starts at once.
    if (asyncOper && !asyncOper->isDone) {
        // The held-back course activates and is left once it is the active scene.
        sceneHandler = SceneHandler::ReturnMain;
        asyncOper->allowSceneActivation = true;
        return;
    }
    OnDisconnectToReturnMain();
}

void NetworkManager::OnDisconnectToReturnMain() {
    world().log.Info("OnDisconnectToReturnMain");
    if (LeaveRelayMatch(&NetworkManager::ReturnToMainScene)) return;
    ResetNetwork();
    ReturnToMainScene();
}

bool NetworkManager::LeaveRelayMatch(void (NetworkManager::*then)()) {
    // An empty result, whether from a missing client or from no current match, tells the caller to
    // take its own direct way out.
    auto match = matchMaker_ ? matchMaker_->CurrentMatch() : std::nullopt;
    if (!match) return false;
    Engine::Ref<NetworkManager> self(this);
    // Queued before the request is sent, so even an immediate answer finds it. The reference is
    // checked when the answer arrives, since the manager may be gone by then.
    onDisconnectResult.push_back([self, then] {
        if (NetworkManager* n = self.Get()) (n->*then)();
    });
    // An unanswered request is answered by the client's time-out: the road out goes on.
    if (match->isHost && isServerActive()) {
        // Destroying needs both the host's role in the match and a running server; otherwise only
        // this device's connection is dropped. The error is ignored in both branches, so a refused
        // request continues just like a granted one.
        matchMaker_->DestroyMatch(match->networkId, 0, [self](const Services::RelayError&) {
            if (NetworkManager* n = self.Get()) n->OnLeaveRelayMatchComplete(true);
        });
    } else {
        matchMaker_->DropConnection(match->networkId, match->nodeId, 0,
                                    [self](const Services::RelayError&) {
                                        if (NetworkManager* n = self.Get())
                                            n->OnLeaveRelayMatchComplete(false);
                                    });
    }
    return true;
}

void NetworkManager::OnLeaveRelayMatchComplete(bool destroyed) {
    // Set before the queued steps run, so a step that chooses a new state is not overwritten.
    networkState = ENetworkState::None;
    // The list is emptied before its steps run: a step that leaves another match adds to a fresh
    // list instead of growing the one being walked. If two leavings were queued, the first answer
    // runs both and the second finds nothing.
    auto then = std::move(onDisconnectResult);
    onDisconnectResult.clear();
    for (auto& f : then) f();
    world().log.Info(destroyed ? "Destroy Match Complete" : "Drop Match Complete");
}

// ---- lost connections -----------------------------------------------------------------

void NetworkManager::OnServerDisconnect(Engine::Net::NetworkConnection& connection) {
    world().log.Warning(std::string("Disconnect Client Player : ") + NameOf(networkState));
    world().log.Warning("Disconnect Client Player : " + MatchAccount::Of(world()).PlayerState());
    // During play the gone player's participant stays for the computer to take over.
    if (networkState != ENetworkState::PlayGame && networkState != ENetworkState::None)
        NetworkSession::OnServerDisconnect(connection);
    OnLostConnection();
}

void NetworkManager::OnClientDisconnect() {
    world().log.Warning(std::string("Disconnect Server Player : ") + NameOf(networkState));
    // The same test as on the host. None is included because OnLostConnection treats it as play.
    if (networkState != ENetworkState::PlayGame && networkState != ENetworkState::None)
        NetworkSession::OnClientDisconnect();
    OnLostConnection();
}

void NetworkManager::OnLostConnection() {
    // After a takeover the type is AIPlay and after a cancelled search it is None, so late drops
    // of either kind end here.
    if (matchGameType != EGameType::Multiplay) return;
    const bool host = isServerActive();
    switch (networkState) {
        case ENetworkState::None:
            // The state is stored, not just treated as play, so later pause and quit handling also
            // sees a running game.
            networkState = ENetworkState::PlayGame;
            [[fallthrough]];
        case ENetworkState::PlayGame: {
            isDisconnectPlayer = true;
            GameManager* gm = GameManager::Instance();
            if (MatchAccount::Of(world()).PlayerState() == kGameResult ||
                (gm && gm->GameState() == EGameState::End)) {
                // The result stands; its screen learns that no rematch can come.
                MatchScreens::Of(world()).ShowOpponentLeft();
                return;
            }
            // The fixed text selects the takeover branch without asking for the opponent's
            // presence. With no other participant registered there is nobody to replace, and
            // `isDisconnectPlayer` stays true.
            if (GetOtherPlayer()) OnDisconnectPlayer("PlayGame");
            return;
        }
        // On a host only the flag is set; no new search is started from here.
        case ENetworkState::Search:
            isDisconnectPlayer = true;
            // A joiner whose host went searches again at once, without that match.
            if (!host) StartCoroutine(AfterThisFrame([this] { OnResearchMatch(); }));
            return;
        case ENetworkState::Pregame:
            isDisconnectPlayer = true;
            // The invitation's host has gone: the friend match ends.
            if (!host) StartCoroutine(AfterThisFrame([this] { OnFriendMatchLeft(); }));
            return;
        case ENetworkState::Matched: {
            // The pairing broke: both devices say so and search again, a joiner
            // once the service has let it go from the broken match.
            isDisconnectPlayer = true;
            ShowDisconnectNotice();
            if (!host && LeaveRelayMatch(&NetworkManager::OnResearchMatch)) return;
            StartCoroutine(AfterThisFrame([this] { OnResearchMatch(); }));
            return;
        }
        case ENetworkState::LoadScene:
            isDisconnectPlayer = true;
            // OnStopMatchGame reads the connection state again when it runs, so a state still at
            // LoadScene leads to DisconnectToLoadScene.
            StartCoroutine(AfterThisFrame([this] { OnStopMatchGame(); }));
            return;
        case ENetworkState::LoadGame:
            isDisconnectPlayer = true;
            StartCoroutine(AfterThisFrame([this] { ReturnToMainScene(); }));
            return;
    }
}

// ---- the takeover ---------------------------------------------------------------------

void NetworkManager::OnDisconnectPlayer(const std::string& state) {
    world().log.Info("Disconnect Player");
    // Reached from a lost connection with a fixed "PlayGame", or after a resume with the
    // opponent's presence. An opponent who is playing or paused is replaced, one at the result
    // screen changes nothing, and any other presence, such as "Idle", counts as having dropped
    // out.
    if (state == "PlayGame" || state == "Pause") {
        isDisconnectPlayer = false;
        OnDisconnectAndSwitchAIPlayer();
        return;
    }
    if (state == kGameResult) return;
    isDisconnectPlayer = false;
    if (GameManager* gm = GameManager::Instance())
        gm->OnDropOtherPlayer();
    else
        ReturnToMainScene();
}

void NetworkManager::OnDisconnectAndSwitchAIPlayer() {
    world().log.Info("DisconnectAndSwitchAIPlayer");
    // Once taken over, the game is the computer's: a second notice changes nothing.
    if (matchGameType != EGameType::Multiplay) return;
    StopMatchMaker();
    if (isServerActive()) {
        world().log.Info("Server");
        // This device goes on as a local host with its objects.
        CloseRemoteConnections();
        DoSwitchAIPlayer();
        return;
    }
    world().log.Info("Client");
    // The game ends as a drop win while the host's objects are still here.
    if (GameManager* gm = GameManager::Instance()) gm->SetForceGameEnd();
    // The client role must end before this device can become a host. No transport is passed, since
    // nobody else is to connect.
    StopClient();
    StartHost(nullptr);
}

void NetworkManager::DoSwitchAIPlayer() {
    world().log.Info("Switch AI");
    GameManager* gm = GameManager::Instance();
    InterfaceManager* im = InterfaceManager::InstanceOrNull();
    // Only the opponent's turn passes to the computer, so the aiming controls are put away then.
    // During this player's own turn they stay usable.
    if (gm && !gm->IsMyTurn() && im) {
        if (auto* balls = im->GetUIComponent<UI::UIBallList>("ballList")) balls->Hide();
        if (auto* controller = im->GetUIComponent<UI::UIController>(UI::UIController::Id))
            controller->SetActiveAll(false);
    }
    int slot = -1;
    // Finds the first participant this device does not own, skipping empty entries. With this
    // player at 0 and the opponent at 1, `slot` becomes 1; if it stays -1, nothing is replaced and
    // the game type is unchanged.
    for (int i = 0; i < ConnectPlayerCount() && slot < 0; ++i)
        if (connectedPlayers[i] && !connectedPlayers[i]->hasAuthority()) slot = i;
    if (slot < 0) return;
    Player* gone = connectedPlayers[slot].Get();
    Engine::GameObject* made = aiPlayerFactory_ ? aiPlayerFactory_(world()) : nullptr;
    AIPlayer* ai = made ? made->GetComponent<AIPlayer>() : nullptr;
    // An object without the needed component is destroyed again, and the gone player's entry and
    // the game type stay as they were.
    if (!ai) {
        world().log.Error("[NetworkManager] No computer participant template");
        if (made) world().Destroy(made);
        return;
    }
    // Only this device has it: no other device is left.
    Spawn(made);
    // The computer takes over the same ID, profile and registry slot. Both must be done before the
    // old object is destroyed, because `gone` is read here and the registry must not keep pointing
    // at it.
    ai->SetPlayerInfoCopy(gone->ID(), gone->Info());
    connectedPlayers[slot] = ai;
    world().Destroy(&gone->gameObject());
    ai->SetSwitchGolfer();
    // From here on Disconnect takes the computer-game road, and further connection losses are
    // ignored.
    matchGameType = EGameType::AIPlay;
}

// ---- pause, resume and quit -----------------------------------------------------------

void NetworkManager::OnApplicationPause(bool paused) {
    if (isDuplicate) return;
    MatchAccount& account = MatchAccount::Of(world());
    // Read before any presence is published. A pause at the result screen does not publish
    // "Pause", so the resume still finds the result in place and leaves it alone.
    const bool atResult = account.PlayerState() == kGameResult;
    const bool inMatch =
        networkState == ENetworkState::PlayGame && matchGameType == EGameType::Multiplay;
    if (paused) {
        if (inMatch && !atResult) {
            // The relay connection goes with the pause: the other device loses this one.
            StopMatchMaker();
            pauseTime = LocalNow();
        }
        if (!atResult) PublishPresence("Pause");
        return;
    }
    // A game against the computer counts as outside a match here, as do local games.
    if (!inMatch) {
        PublishPresence("Idle");
        return;
    }
    if (atResult) return;
    // Whole seconds are compared: a pause of 15.9 seconds floors to 15 and the game goes on, while
    // 16.0 exceeds the limit and leaves for the main scene.
    if (std::floor(LocalNow() - pauseTime) > MaxPauseSeconds) {
        if (GameManager* gm = GameManager::Instance())
            gm->ReturnToMainScene();
        else
            ReturnToMainScene();
        return;
    }
    Player* other = GetOtherPlayer();
    if (!other) return;
    Engine::Ref<NetworkManager> self(this);
    // The answer comes through a callback, so the manager is looked up again before the opponent's
    // presence decides how the game continues.
    account.GetPlayerState(other->PlayFabID(), [self](const std::string& state) {
        if (NetworkManager* n = self.Get()) n->OnDisconnectPlayer(state);
    });
}

void NetworkManager::OnApplicationQuit() {
    if (isDuplicate) return;
    PublishPresence("Quit");
    if (networkState != ENetworkState::PlayGame) return;
    // The server is tested first because a host can be an active client as well, and it must be
    // stopped as a host.
    if (isServerActive())
        StopHost();
    else if (isClientActive())
        StopClient();
    StopMatchMaker();
    // Quitting a tutorial, single-play or test game reports nothing.
    if (matchGameType == EGameType::Multiplay || matchGameType == EGameType::AIPlay)
        MatchAccount::Of(world()).ReportAchievement(kQuitAchievement, 1);
}

}  // namespace Vantor
