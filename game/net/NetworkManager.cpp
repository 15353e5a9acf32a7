#include "game/net/NetworkManager.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/net/Player.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor {

namespace {

struct Registration {
    Engine::Ref<NetworkManager> instance;
};

}  // namespace

NetworkManager* NetworkManager::Instance() {
    Engine::World* w = Engine::World::CurrentOrNull();
    return w ? w->Statics<Registration>().instance.Get() : nullptr;
}

void NetworkManager::Awake() {
    auto& reg = world().Statics<Registration>();
    world().DontDestroyOnLoad(&gameObject());
    if (reg.instance && reg.instance.Get() != this) {
        isDuplicate = true;
        world().Destroy(&gameObject());
        return;
    }
    reg.instance = this;
    MatchConnection::Register(world(), *this);
    sceneHandler_ = world().sceneManager().activeSceneChanged.Add(
        [this](Engine::Scene&, Engine::Scene& now) { OnActiveSceneChanged(now); });
}

void NetworkManager::OnDestroy() {
    if (!isDuplicate) {
        world().sceneManager().activeSceneChanged.Remove(sceneHandler_);
        MatchConnection::Unregister(world(), *this);
    }
    NetworkSession::OnDestroy();
}

void NetworkManager::SetPlayerPrefab(const std::string& assetId, Factory factory) {
    RegisterPrefab(assetId, std::move(factory));
    playerPrefab = assetId;
}

void NetworkManager::SetGolferPrefab(const std::string& assetId, Factory factory) {
    golferFactory_ = factory;
    RegisterPrefab(assetId, std::move(factory));
}

void NetworkManager::SetTutorialGolferPrefab(const std::string& assetId, Factory factory) {
    tutorialGolferFactory_ = factory;
    RegisterPrefab(assetId, std::move(factory));
}

Engine::GameObject* NetworkManager::CreateGolfer(bool tutorial) {
    const Factory& f = tutorial && tutorialGolferFactory_ ? tutorialGolferFactory_ : golferFactory_;
    return f ? f(world()) : nullptr;
}

Player* NetworkManager::GetPlayerByID(int id) const {
    Player* p = id >= 0 && id < ConnectPlayerCount() ? connectedPlayers[id].Get() : nullptr;
    if (!p) world().log.Error("Connected Player " + std::to_string(id) + " is Null");
    return p;
}

Player* NetworkManager::GetOwnerPlayer() const {
    for (const auto& p : connectedPlayers)
        if (p && p->hasAuthority()) return p.Get();
    return nullptr;
}

Player* NetworkManager::GetOtherPlayer() const {
    for (const auto& p : connectedPlayers)
        if (p && !p->hasAuthority()) return p.Get();
    return nullptr;
}

MatchParticipant* NetworkManager::ConnectedParticipant(int index) const {
    return index >= 0 && index < ConnectPlayerCount() ? connectedPlayers[index].Get() : nullptr;
}

MatchParticipant* NetworkManager::ParticipantByID(int id) const {
    return GetPlayerByID(id);
}

MatchParticipant* NetworkManager::OwnParticipant() const {
    return GetOwnerPlayer();
}

MatchParticipant* NetworkManager::OtherParticipant() const {
    return GetOtherPlayer();
}

bool NetworkManager::IsAllPlayerReady() const {
    int listed = 0;
    for (const auto& p : connectedPlayers) {
        if (!p) continue;
        ++listed;
        if (!p->Ready()) return false;
    }
    return listed > 0;
}

bool NetworkManager::IsAllPlayerRematchReady() const {
    int listed = 0;
    for (const auto& p : connectedPlayers) {
        if (!p) continue;
        ++listed;
        if (!p->RematchReady()) return false;
    }
    return listed > 0;
}

void NetworkManager::SetOwnerPlayerReady() {
    if (Player* p = GetOwnerPlayer()) p->CmdSetReady();
}

void NetworkManager::RegisterPlayer(Player* player) {
    std::erase_if(connectedPlayers, [](const auto& p) { return !p; });
    for (const auto& p : connectedPlayers)
        if (p.Get() == player) return;
    if (connectedPlayers.size() < 2) {
        connectedPlayers.emplace_back(player);
    } else if (!IsServer()) {
        // A third participant: this device is in the wrong game.
        Disconnect();
    }
    if (courseActive) player->OnEnterScene();
    if (connectedPlayers.size() == 2) networkState = ENetworkState::Matched;
}

void NetworkManager::UnregisterPlayer(Player* player) {
    // The slot stays, so the other participant keeps its index.
    for (auto& p : connectedPlayers)
        if (p.Get() == player) p.Reset();
}

void NetworkManager::SetupGame(EGameType type, EModeType modeType, const std::string& mapName,
                               const std::string& sceneName) {
    matchGameType = type;
    matchModeType = modeType;
    matchRuleType = ERuleType::AddOn;
    matchMapName = mapName;
    enterMatchSceneName = sceneName;
    networkState = ENetworkState::Search;
    connectedPlayers.clear();
}

bool NetworkManager::StartLocalGame(EGameType type, EModeType modeType, const std::string& mapName,
                                    const std::string& sceneName) {
    SetupGame(type, modeType, mapName, sceneName);
    if (!StartHost(nullptr)) return false;
    EnterCourse();
    return true;
}

bool NetworkManager::StartMatchHost(std::unique_ptr<Engine::Net::Transport> transport,
                                    const std::string& mapName, const std::string& sceneName) {
    SetupGame(EGameType::Multiplay, EModeType::Multiplay, mapName, sceneName);
    return StartHost(std::move(transport));
}

bool NetworkManager::StartMatchClient(std::unique_ptr<Engine::Net::Transport> transport,
                                      const std::string& mapName, const std::string& sceneName) {
    SetupGame(EGameType::Multiplay, EModeType::Multiplay, mapName, sceneName);
    return StartClient(std::move(transport));
}

void NetworkManager::EnterCourse() {
    networkState = ENetworkState::LoadScene;
    StartCoroutine(EnterCourseRoutine());
}

// Every client takes the scene's objects only once its course is loaded:
// the host marks them not ready, and each device loads once it has heard so.
Engine::Routine NetworkManager::EnterCourseRoutine() {
    if (isClientActive()) co_await Engine::WaitUntil{[this] { return isClientConnected(); }};
    if (isServerActive()) SetAllClientsNotReady();
    if (isClientActive()) co_await Engine::WaitUntil{[this] { return !isClientReady(); }};
    world().sceneManager().LoadScene(enterMatchSceneName);
}

void NetworkManager::OnActiveSceneChanged(Engine::Scene& scene) {
    if (scene.name() == MainSceneName) {
        courseActive = false;
        networkState = ENetworkState::None;
        return;
    }
    if (!enterMatchSceneName.empty() && scene.name() == enterMatchSceneName) OnSceneChanged();
}

void NetworkManager::OnSceneChanged() {
    networkState = ENetworkState::LoadGame;
    courseActive = true;
    if (isServerActive()) SpawnSceneObjects();
    if (isClientActive() && !isClientReady()) ClientReady();
    std::erase_if(connectedPlayers, [](const auto& p) { return !p; });
    for (int i = 0; i < ConnectPlayerCount(); ++i) {
        Player* p = connectedPlayers[i].Get();
        p->gameObject().name = "Player_" + std::to_string(i);
        if (isServerActive()) p->SetPlayerId(i);
        p->OnEnterScene();
    }
}

void NetworkManager::Disconnect() {
    world().log.Info("Disconnect " + std::to_string(static_cast<int>(matchGameType)));
    switch (matchGameType) {
        case EGameType::Singleplay:
        case EGameType::Tutorial:
        case EGameType::Testplay:
            StopHost();
            if (auto* im = InterfaceManager::Instance()) im->ShowLoading();
            networkState = ENetworkState::None;
            connectedPlayers.clear();
            courseActive = false;
            world().sceneManager().LoadScene(MainSceneName);
            break;
        case EGameType::Multiplay:
        case EGameType::AIPlay:
            ReturnToMainScene();
            break;
        default:
            break;
    }
}

void NetworkManager::ReturnToMainScene() {
    if (isServerActive())
        StopHost();
    else if (isClientActive())
        StopClient();
    connectedPlayers.clear();
    courseActive = false;
    world().sceneManager().LoadScene(MainSceneName);
}

void NetworkManager::OnServerDisconnect(Engine::Net::NetworkConnection& connection) {
    NetworkSession::OnServerDisconnect(connection);
    if (!courseActive) return;
    if (GameManager* gm = GameManager::Instance()) gm->OnDropOtherPlayer();
}

void NetworkManager::OnClientDisconnect() {
    // The host has gone: the game ends for this device before the objects go.
    if (courseActive && !isServerActive())
        if (GameManager* gm = GameManager::Instance()) gm->OnDropOtherPlayer();
    NetworkSession::OnClientDisconnect();
}

}  // namespace Vantor
