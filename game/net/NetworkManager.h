#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetworkSession.h"
#include "game/core/MatchConnection.h"

namespace Vantor {

class Player;

// The connection manager: starts a local game as a host of its own or a
// 1-vs-1 game between two devices, keeps the registry of the (at most two)
// participants, brings the devices into the course scene and back out, and
// answers what kind of game is running.
class NetworkManager : public Engine::Net::NetworkSession, public MatchConnection {
public:
    static constexpr const char* MainSceneName = "MainScene";

    // The manager of the current World; never created on demand.
    static NetworkManager* Instance();

    // The templates: the participant made for every connection, and the
    // golfers the host makes for a participant (the tutorial one in a tutorial).
    void SetPlayerPrefab(const std::string& assetId, Factory factory);
    void SetGolferPrefab(const std::string& assetId, Factory factory);
    void SetTutorialGolferPrefab(const std::string& assetId, Factory factory);
    // Host: a new golfer object for a participant, not yet spawned.
    Engine::GameObject* CreateGolfer(bool tutorial);

    // The current game.
    EGameType GameType() const override { return matchGameType; }
    bool IsServer() const override { return isServerActive(); }
    const std::string& MatchMapName() const override { return matchMapName; }
    EModeType MatchModeType() const override { return matchModeType; }
    ERuleType MatchRuleType() const override { return matchRuleType; }
    bool IsAllIn() const override { return isAllIn; }
    const std::string& MatchTeeName() const { return matchTeeName; }
    void SetMatchTeeName(const std::string& tee) override { matchTeeName = tee; }
    ENetworkState NetworkState() const { return networkState; }
    void SetNetworkState(ENetworkState state) override { networkState = state; }

    // The participants.
    int ConnectPlayerCount() const override { return static_cast<int>(connectedPlayers.size()); }
    Player* GetPlayerByID(int id) const;
    Player* GetOwnerPlayer() const;
    Player* GetOtherPlayer() const;
    MatchParticipant* ConnectedParticipant(int index) const override;
    MatchParticipant* ParticipantByID(int id) const override;
    MatchParticipant* OwnParticipant() const override;
    MatchParticipant* OtherParticipant() const override;
    bool IsAllPlayerReady() const override;
    bool IsAllPlayerRematchReady() const override;
    void SetOwnerPlayerReady() override;
    void RegisterPlayer(Player* player);
    void UnregisterPlayer(Player* player);

    // Starting, entering and leaving.
    bool StartLocalGame(EGameType type, EModeType modeType, const std::string& mapName,
                        const std::string& sceneName);
    bool StartMatchHost(std::unique_ptr<Engine::Net::Transport> transport,
                        const std::string& mapName, const std::string& sceneName);
    bool StartMatchClient(std::unique_ptr<Engine::Net::Transport> transport,
                          const std::string& mapName, const std::string& sceneName);
    // Loads the course scene of the current game. The host marks its
    // clients not ready first; each device reports ready once its course is active.
    void EnterCourse();
    bool IsCourseActive() const { return courseActive; }
    void Disconnect() override;
    void ReturnToMainScene();

    // Lifecycle and networking callbacks.
    void Awake() override;
    void OnDestroy() override;
    void OnServerDisconnect(Engine::Net::NetworkConnection& connection) override;
    void OnClientDisconnect() override;

    EGameType matchGameType = EGameType::None;
    ENetworkState networkState = ENetworkState::None;
    std::vector<Engine::Ref<Player>> connectedPlayers;
    std::string matchTeeName, matchMapName, enterMatchSceneName;
    EModeType matchModeType = EModeType::None;
    ERuleType matchRuleType = ERuleType::None;
    bool isAllIn = false;

private:
    Engine::Routine EnterCourseRoutine();
    void OnActiveSceneChanged(Engine::Scene& scene);
    void OnSceneChanged();
    void SetupGame(EGameType type, EModeType modeType, const std::string& mapName,
                   const std::string& sceneName);

    Factory golferFactory_, tutorialGolferFactory_;
    bool courseActive = false;
    bool isDuplicate = false;
    int sceneHandler_ = 0;
};

}  // namespace Vantor
