#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/NetworkSession.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/core/MatchConnection.h"
#include "game/net/MatchTicket.h"
#include "game/core/PlayerInfo.h"
#include "services/relay/RelayRecords.h"

namespace Engine {
struct AsyncOperation;
class Scene;
}  // namespace Engine
namespace Services {
class IRelayLink;
class RelayClient;
}  // namespace Services

namespace Vantor {

class MatchMakingScreen;
class Player;

// The connection manager: the one object through which every game is started,
// entered and left. It starts the local games (tutorial, single-play, test
// play) as a host of its own, searches and pairs 1-vs-1 games through the relay
// match-making service, keeps the registry of the (at most two) participants,
// brings every device into the course scene through the scene-change handshake
// and back to the main scene, and answers what kind of game is running.
class NetworkManager : public Engine::Net::NetworkSession, public MatchConnection {
public:
    static constexpr const char* MainSceneName = "MainScene";
    // The map names of the quick-match and all-in rows.
    static constexpr const char* QuickMapName = "Quick";
    static constexpr const char* AllInMapName = "All In";

    NetworkManager();
    ~NetworkManager() override;

    // The manager of the current World; never created on demand.
    static NetworkManager* Instance();

    // --- templates and the relay ---------------------------------------------------
    // The participant made for every connection, the computer's participant, and the
    // golfers the host makes for a participant (the tutorial one in a tutorial).
    void SetPlayerPrefab(const std::string& assetId, Factory factory);
    void SetAIPlayerPrefab(Factory factory) { aiPlayerFactory_ = std::move(factory); }
    void SetGolferPrefab(const std::string& assetId, Factory factory);
    void SetTutorialGolferPrefab(const std::string& assetId, Factory factory);
    // Host: a new golfer object for a participant, not yet spawned.
    Engine::GameObject* CreateGolfer(bool tutorial);
    // How this device reaches the relay match-making service: a new link for every
    // start of the match-maker client. Without one every relay request fails.
    using RelayLinkFactory = std::function<std::unique_ptr<Services::IRelayLink>()>;
    void SetRelayLink(RelayLinkFactory factory) { relayLink_ = std::move(factory); }
    Services::RelayClient* MatchMaker() const { return matchMaker_.get(); }

    // --- the current game ------------------------------------------------------------
    EGameType GameType() const override { return matchGameType; }
    bool IsServer() const override { return isServerActive(); }
    bool IsQuickMatch() const { return isQuickMatch; }
    bool IsAllIn() const override { return isAllIn; }
    void SetIsAllIn(bool value) { isAllIn = value; }
    const std::string& MatchMapName() const override { return matchMapName; }
    const std::string& MatchSceneName() const { return enterMatchSceneName; }
    EModeType MatchModeType() const override { return matchModeType; }
    ERuleType MatchRuleType() const override { return matchRuleType; }
    const std::string& MatchTeeName() const { return matchTeeName; }
    void SetMatchTeeName(const std::string& tee) override { matchTeeName = tee; }
    ENetworkState NetworkState() const { return networkState; }
    void SetNetworkState(ENetworkState state) override { networkState = state; }

    // --- the participants ---------------------------------------------------------------
    int ConnectPlayerCount() const override { return static_cast<int>(connectedPlayers.size()); }
    Player* GetPlayerByID(int id) const;
    Player* GetOwnerPlayer() const;
    Player* GetOtherPlayer() const;
    const std::vector<Engine::Ref<Player>>& GetAllConnectedPlayers() const {
        return connectedPlayers;
    }
    Player* GetPlayerForConnection(Engine::Net::NetworkConnection& connection) const;
    MatchParticipant* ConnectedParticipant(int index) const override;
    MatchParticipant* ParticipantByID(int id) const override;
    MatchParticipant* OwnParticipant() const override;
    MatchParticipant* OtherParticipant() const override;
    bool IsAllPlayerReady() const override;
    bool IsAllPlayerRematchReady() const override;
    // True for an empty registry.
    bool IsAllSceneChangeReady() const;
    void SetOwnerPlayerReady() override;
    void OnRemoveConnectPlayerAll();
    void UpdatePlayerId();
    void RegisterPlayer(Player* player);
    void UnregisterPlayer(Player* player);
    // The opponent's profile is complete on this device: the pairing goes on.
    void SetConnectedPlayerProfile(const PlayerInfo& info) override;
    // Fixing the map of a paired game.
    void SetSyncMatchInfo(const std::string& sceneName, const std::string& mapName) override;
    void SetupMatchInfo(const std::string& mapName) override;
    void SetupMatchInfo(int otherScore, int otherCoin) override;

    // --- local games and the course scene ------------------------------------------------
    void StartTutorial();
    void StartSinglePlay(EGameType gameType, EModeType modeType, ERuleType ruleType,
                         const std::string& enterSceneName, const std::string& enterMapName);
    void StartSingleplayGame();
    // A local game with the given type, map and scene at once (no presence, no
    // maintenance check): a course opened for test play and the game against the
    // computer that the app opens directly. False when the host does not start.
    bool StartLocalGame(EGameType type, EModeType modeType, const std::string& mapName,
                        const std::string& sceneName);
    // A 1-vs-1 game over a transport given by the caller (no relay search).
    bool StartMatchHost(std::unique_ptr<Engine::Net::Transport> transport,
                        const std::string& mapName, const std::string& sceneName);
    bool StartMatchClient(std::unique_ptr<Engine::Net::Transport> transport,
                          const std::string& mapName, const std::string& sceneName);
    // Enters the course scene of the current game (the match-making screen calls it
    // once its presentation of the opponent has ended).
    void OnEnterScene();
    void EnterCourse() { OnEnterScene(); }
    // The second half of the scene-change handshake, on every device.
    void ActiveChangedScene() override;
    bool IsCourseActive() const { return courseActive; }
    // --- leaving a game (NetworkManagerDisconnect.cpp) ----------------------------------
    // Leaves the current game as its game type and connection state call for.
    void Disconnect() override;
    void OnStopSinglePlay();
    void OnStopMatchGame();
    void ReturnToMainScene();
    void DisconnectToSearch();
    void DisconnectToMatched();
    void DisconnectToLoadScene();
    void OnDisconnectToReturnMain();
    // The takeover decision, given the opponent's presence by its name.
    void OnDisconnectPlayer(const std::string& state);
    // The opponent is gone during play: the host plays on against the computer, a
    // client wins by drop.
    void OnDisconnectAndSwitchAIPlayer();
    void DoSwitchAIPlayer();
    // The app is paused or resumes, or quits.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    // Whole seconds an app may stay paused during a 1-vs-1 game.
    static constexpr int MaxPauseSeconds = 15;
    // The local clock, in seconds, that a pause is measured on.
    std::function<double()> localClock;

    // --- 1-vs-1 search -------------------------------------------------------------------
    void StartQuickMatch(EGameType gameType, EModeType modeType, ERuleType ruleType);
    void StartMatch(EGameType gameType, EModeType modeType, ERuleType ruleType,
                    const std::string& enterSceneName, const std::string& enterMapName);
    void StartFriendMatch();
    void OnJoinedFriendMatch(const std::string& nameFilter);
    void SetMatchProprtes(int newAiMatchCount, float newSearchTime);
    // The rating window around `eloScore`.
    static bool CheckEloScore(int eloScore, int matchEloScore);
    bool CheckEloScore(int matchEloScore) const { return CheckEloScore(eloScore, matchEloScore); }
    // May this player enter a listed match's map.
    bool CanEnterMap(const std::string& mapName) const;
    // The first listed match this search accepts, or -1; adopts the listed map of
    // a chosen-map match a quick search takes.
    int AcceptListedMatch(const std::vector<Services::RelayMatchInfo>& matches);
    // A failed friend match ends: the match screen goes, nothing is left running.
    void OnHideMatchScreen();
    // The notice that the friend match is gone; its confirmation ends the friend match.
    void OnFriendMatchLeft();
    // A join refused or a drop while pairing: search again.
    void OnResearchMatch();

    // --- lifecycle and networking callbacks --------------------------------------------
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnClientConnect() override;
    void OnStopServer() override;
    void OnStopClient() override;
    void OnServerDisconnect(Engine::Net::NetworkConnection& connection) override;
    void OnClientDisconnect() override;

    // --- fields --------------------------------------------------------------------------
    float matchSearchIntervalTime = 4;
    float matchJoinedWaitTime = 8;
    int aiMatchCount = 5;
    // Raised each time the main scene is ready again after a game.
    Engine::Event<> onMainScene;
    EGameType matchGameType = EGameType::None;
    ENetworkState networkState = ENetworkState::None;
    std::vector<Engine::Ref<Player>> connectedPlayers;
    int matchPageSize = 10;
    int matchPageNum = 0;
    std::string matchNameFilter;
    std::string matchTeeName;
    std::string matchMapName;
    int eloScore = 0;
    std::string enterMatchSceneName;
    int matchSearchingCount = 0;
    EModeType matchModeType = EModeType::None;
    ERuleType matchRuleType = ERuleType::None;
    bool isQuickMatch = false;
    bool isDisconnectPlayer = false;
    std::vector<Services::RelayMatchInfo> enterMatchedInfoList;
    std::shared_ptr<Engine::AsyncOperation> asyncOper;
    std::vector<std::function<void()>> onDisconnectResult;
    MatchTicket matchTicket;
    bool isAllIn = false;
    double pauseTime = 0;

private:
    enum class SceneHandler { None, SceneChanged, AISceneChanged, MainSceneChanged, ReturnMain };

    void SetupStart(EGameType type, EModeType modeType, const std::string& mapName,
                    const std::string& sceneName);
    void PublishPresence(const char* state);
    void SelectMapRecord(const std::string& mapName);
    // The search.
    void StartMultyplayGame();
    void ResetNetwork();
    bool StartMatchMaker();
    void StopMatchMaker();
    bool HostsRelayMatch() const;
    bool TriedBefore(uint64_t networkId) const;
    void ListMatches(int pageSize, const std::string& filter);
    void OnSearchListed(const Services::RelayError& error,
                        const std::vector<Services::RelayMatchInfo>& matches);
    void OnFriendListed(const Services::RelayError& error,
                        const std::vector<Services::RelayMatchInfo>& matches);
    void JoinListed(const Services::RelayMatchInfo& match);
    void CreateRelayMatch(bool friendMatch);
    void OnMatchJoined(const Services::RelayError& error);
    void SetupAIPlayer();
    void UnlistMatch();
    void CreateFriendMatchRoom();
    Engine::Routine WaitForResearchMatchList();
    Engine::Routine WaitForCheckRoom();
    Engine::Routine WaitForCreateAIPlayer();
    // The scene change.
    Engine::Routine UpdateEnterScene(std::string sceneName);
    Engine::Routine WaitForReady();
    Engine::Routine WaitForEnterScene();
    Engine::Routine WaitForAIPlayerReady();
    Engine::Routine WaitForLoginPopup();
    void OnActiveSceneChanged(Engine::Scene& scene);
    void OnSceneChanged();
    void OnAISeceneChanged();
    void OnMainSceneChanged();
    // A lost connection of either side, by connection state.
    void OnLostConnection();
    // Asks the relay service to end this device's part in its match (the host destroys
    // it, a client drops its connection) and adds `then` to `onDisconnectResult`, which
    // the confirmation runs. False, adding nothing, without a current relay match.
    bool LeaveRelayMatch(void (NetworkManager::*then)());
    void OnLeaveRelayMatchComplete(bool destroyed);
    void ShowDisconnectNotice();
    double LocalNow() const;
    static MatchMakingScreen* MatchScreen();
    void AppEvent(const char* name);
    Engine::Routine AfterThisFrame(std::function<void()> then);
    Engine::Routine WaitForOtherPlayer(PlayerInfo info);

    Factory golferFactory_, tutorialGolferFactory_, aiPlayerFactory_;
    RelayLinkFactory relayLink_;
    std::unique_ptr<Services::RelayClient> matchMaker_;
    Engine::RoutineHandle joinedCheck_;
    Engine::RoutineHandle enterScene_;
    SceneHandler sceneHandler = SceneHandler::None;
    bool courseActive = false;
    bool isDuplicate = false;
    int sceneChangedHandle_ = 0;
};

}  // namespace Vantor
