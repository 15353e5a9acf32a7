/*
 * Runs a game session from start or pairing through the course scene and back to the main scene.
 * Participants enter connectedPlayers through RegisterPlayer; two of them make the state Matched,
 * and the opponent's profile then leads to OnEnterScene. Network games, local games and computer
 * games share the state in networkState, while sceneHandler holds what the next scene change must
 * do. The handler has to be set before the new scene becomes active. Callbacks that may outlive
 * the manager hold a Ref and test it first.
 */
#include "game/net/NetworkManager.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchMakingAccount.h"
#include "game/core/SoundManager.h"
#include "game/net/MatchMakingScreen.h"
#include "game/net/Player.h"
#include "game/ui/InterfaceManager.h"
#include "services/analytics/Analytics.h"
#include "services/relay/RelayClient.h"

namespace Vantor {

namespace {

// One slot per world, set in Awake and read by Instance, which gives null when no world is current
// or no manager is registered.
struct Registration {
    Engine::Ref<NetworkManager> instance;
};

}  // namespace

MatchMakingScreen* NetworkManager::MatchScreen() {
    InterfaceManager* im = InterfaceManager::InstanceOrNull();
    return im ? im->GetUIComponent<MatchMakingScreen>("match") : nullptr;
}

void NetworkManager::AppEvent(const char* name) {
    Services::Analytics::Of(world()).LogAppEvent(name, "");
}

NetworkManager* NetworkManager::Instance() {
    Engine::World* w = Engine::World::CurrentOrNull();
    return w ? w->Statics<Registration>().instance.Get() : nullptr;
}

// ---- lifetime -------------------------------------------------------------------------

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;

// The object survives scene changes, so loading a scene with its own manager makes a second one.
// The first stays registered; the second marks itself and is destroyed. The mark keeps its Start
// and OnDestroy from touching the first one's registrations.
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
    // The handler captures this object, so OnDestroy must remove it through the saved handle.
    sceneChangedHandle_ = world().sceneManager().activeSceneChanged.Add(
        [this](Engine::Scene&, Engine::Scene& now) { OnActiveSceneChanged(now); });
}

void NetworkManager::Start() {
    if (isDuplicate) return;
    // A course scene opened directly is played on this device alone.
    const std::string& scene = world().sceneManager().GetActiveScene().name();
    // The main scene, and scenes the scene manager does not know, start no game by themselves.
    if (scene == MainSceneName || !world().sceneManager().Has(scene)) return;
    GolfTeeManager* tees = world().FindObjectOfType<GolfTeeManager>();
    if (!tees) return;
    matchGameType = EGameType::Testplay;
    networkState = ENetworkState::None;
    // SetActive comes before the read because the map name is taken from the tee manager's current
    // tee. OnEnterScene is not called, since the course is already the active scene.
    tees->SetActive("");
    matchMapName = tees->CurrentTeeName;
    SelectMapRecord(matchMapName);
    StartHost(nullptr);
}

void NetworkManager::OnDestroy() {
    if (!isDuplicate) {
        world().sceneManager().activeSceneChanged.Remove(sceneChangedHandle_);
        MatchConnection::Unregister(world(), *this);
        matchMaker_.reset();
    }
    NetworkSession::OnDestroy();
}

void NetworkManager::SetPlayerPrefab(const std::string& assetId, Factory factory) {
    RegisterPrefab(assetId, std::move(factory));
    playerPrefab = assetId;
}

void NetworkManager::SetGolferPrefab(const std::string& assetId, Factory factory) {
    // The factory is copied for CreateGolfer before the next line moves it into the registration.
    golferFactory_ = factory;
    RegisterPrefab(assetId, std::move(factory));
}

void NetworkManager::SetTutorialGolferPrefab(const std::string& assetId, Factory factory) {
    tutorialGolferFactory_ = factory;
    RegisterPrefab(assetId, std::move(factory));
}

// A tutorial game without its own factory uses the ordinary one. The result is null when no
// factory is set, so callers must test it.
Engine::GameObject* NetworkManager::CreateGolfer(bool tutorial) {
    const Factory& f = tutorial && tutorialGolferFactory_ ? tutorialGolferFactory_ : golferFactory_;
    return f ? f(world()) : nullptr;
}

// ---- the participants -----------------------------------------------------------------

Player* NetworkManager::GetPlayerByID(int id) const {
    // An index out of range and an emptied slot are treated alike: an error is logged and null
    // returned. ConnectedParticipant does the same lookup without logging.
    Player* p = id >= 0 && id < ConnectPlayerCount() ? connectedPlayers[id].Get() : nullptr;
    if (!p) world().log.Error("Connected Player " + std::to_string(id) + " is Null");
    return p;
}

Player* NetworkManager::GetOwnerPlayer() const {
    for (const auto& p : connectedPlayers)
        if (p && p->hasAuthority()) return p.Get();
    return nullptr;
}

// Returns the first listed participant this device has no authority over, or null when it plays
// alone.
Player* NetworkManager::GetOtherPlayer() const {
    for (const auto& p : connectedPlayers)
        if (p && !p->hasAuthority()) return p.Get();
    return nullptr;
}

Player* NetworkManager::GetPlayerForConnection(Engine::Net::NetworkConnection& connection) const {
    for (const auto& p : connectedPlayers)
        if (p && p->connectionToClient() == &connection) return p.Get();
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

namespace {
// Empty slots are skipped and at least one participant must be listed. A ready participant beside
// an empty slot gives true, while an empty list gives false, so a game without participants never
// counts as ready.
template <class Flag>
bool AllListed(const std::vector<Engine::Ref<Player>>& players, Flag flag) {
    int listed = 0;
    for (const auto& p : players) {
        if (!p) continue;
        ++listed;
        if (!flag(*p)) return false;
    }
    return listed > 0;
}
}  // namespace

bool NetworkManager::IsAllPlayerReady() const {
    return AllListed(connectedPlayers, [](const Player& p) { return p.Ready(); });
}

bool NetworkManager::IsAllPlayerRematchReady() const {
    return AllListed(connectedPlayers, [](const Player& p) { return p.RematchReady(); });
}

// Unlike the two checks above, this is true for an empty list, so UpdateEnterScene also tests that
// its own participant exists.
bool NetworkManager::IsAllSceneChangeReady() const {
    for (const auto& p : connectedPlayers)
        if (p && !p->IsSceneChangedReady()) return false;
    return true;
}

void NetworkManager::SetOwnerPlayerReady() {
    if (Player* p = GetOwnerPlayer()) p->CmdSetReady();
}

// UnregisterPlayer empties slots without erasing them, so a participant that unregisters while
// being destroyed cannot shift the list under this loop.
void NetworkManager::OnRemoveConnectPlayerAll() {
    for (auto& p : connectedPlayers)
        if (p) world().Destroy(&p->gameObject());
    connectedPlayers.clear();
}

void NetworkManager::UpdatePlayerId() {
    for (int i = 0; i < ConnectPlayerCount(); ++i)
        if (Player* p = connectedPlayers[i].Get()) p->SetPlayerId(i);
}

// Lists a participant once and completes the pairing at two. Emptied slots are dropped first so
// they do not count towards the limit, which means indexes stay fixed only until the next
// registration.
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
    // A participant that arrives after the course scene became active missed the round of
    // OnEnterScene calls in OnSceneChanged and gets its call here.
    if (courseActive) player->OnEnterScene();
    if (connectedPlayers.size() != 2) return;
    // This state is what the match screen's callback tests before it enters the course.
    networkState = ENetworkState::Matched;
    StopCoroutine(joinedCheck_);
    joinedCheck_ = {};
    // The host's participant sends its profile once the second one has started.
    if (IsServer()) UpdatePlayerId();
}

void NetworkManager::UnregisterPlayer(Player* player) {
    // The slot stays, so the other participant keeps its index.
    for (auto& p : connectedPlayers)
        if (p.Get() == player) p.Reset();
}

// Stores the opponent's record, lets the account process it, then has the match screen show the
// opponent; the screen's callback enters the course. Each stage starts from the callback of the
// one before, and the chain ends quietly if the manager or the screen is gone.
void NetworkManager::SetConnectedPlayerProfile(const PlayerInfo& info) {
    PublishPresence("Matched");
    MatchMakingAccount::Of(world()).StopUpdateSharedGroupData();
    Player* other = GetOtherPlayer();
    if (!other) {
        // The profile may come a frame before its participant is listed here.
        StartCoroutine(WaitForOtherPlayer(info));
        return;
    }
    other->Info() = info;
    Engine::Ref<NetworkManager> self(this);
    MatchAccount::Of(world()).UpdateOtherPlayerInfo(
        info.playfabId, info.score, matchMapName, isAllIn, [self, info] {
            NetworkManager* net = self.Get();
            if (!net) return;
            MatchMakingScreen* screen = MatchScreen();
            if (!screen) return;
            net->AppEvent("MatchSearchComplete");
            screen->SetOtherPlayerProfile(info, [self] {
                // Unless the pairing was left or lost while the screen showed it.
                NetworkManager* n = self.Get();
                if (n && n->networkState == ENetworkState::Matched) n->OnEnterScene();
            });
        });
}

// Looks once per frame for up to 60 frames, then calls SetConnectedPlayerProfile again. The
// profile is taken by value because the caller's reference may be gone after the first wait.
Engine::Routine NetworkManager::WaitForOtherPlayer(PlayerInfo info) {
    for (int frame = 0; frame < 60 && !GetOtherPlayer(); ++frame) co_await Engine::NextFrame{};
    if (GetOtherPlayer())
        SetConnectedPlayerProfile(info);
    else
        world().log.Warning("[NetworkManager] A profile came for a game that did not pair");
}

void NetworkManager::SelectMapRecord(const std::string& mapName) {
    if (GameSetting* settings = GameSetting::Instance())
        settings->SetMapDetaile(mapName, matchGameType);
}

// Takes both names as given, while SetupMatchInfo looks the scene up from the map name.
void NetworkManager::SetSyncMatchInfo(const std::string& sceneName, const std::string& mapName) {
    enterMatchSceneName = sceneName;
    matchMapName = mapName;
    SelectMapRecord(matchMapName);
}

void NetworkManager::SetupMatchInfo(const std::string& mapName) {
    matchMapName = mapName;
    enterMatchSceneName = MatchMakingAccount::Of(world()).GetEnterSceneName(mapName);
    SelectMapRecord(matchMapName);
}

// Chooses a map both sides can enter by using the lower score and the lower coin count. Scores of
// 1200 and 900 with 500 and 800 coins look for a map for score 900 and 500 coins. The own score is
// the one SetupStart stored.
void NetworkManager::SetupMatchInfo(int otherScore, int otherCoin) {
    MatchMakingAccount& account = MatchMakingAccount::Of(world());
    int score = std::min(eloScore, otherScore);
    int coins = std::min(account.GetCoin(), otherCoin);
    Engine::World& w = world();
    std::string map = account.GetEnterTeeName(
        score, coins, [&w](int n) { return w.random.Range(0, n); });
    if (map.empty()) world().log.Warning("[NetworkManager] No map both players may enter");
    SetupMatchInfo(map);
    if (Player* own = GetOwnerPlayer()) own->RpcSetMatchTeeName(matchMapName);
}

// ---- local games ----------------------------------------------------------------------

void NetworkManager::PublishPresence(const char* state) {
    MatchAccount::Of(world()).UpdatePlayerState(state);
}

// Sets the values the start methods share and clears the tee name left from an earlier game. The
// score is read now so that the map choice can compare it later.
void NetworkManager::SetupStart(EGameType type, EModeType modeType, const std::string& mapName,
                                const std::string& sceneName) {
    matchGameType = type;
    matchModeType = modeType;
    matchRuleType = ERuleType::AddOn;
    matchMapName = mapName;
    enterMatchSceneName = sceneName;
    matchTeeName.clear();
    eloScore = MatchMakingAccount::Of(world()).GetScore();
}

// Starts only from the None state, so a second request during a search or a game does nothing.
void NetworkManager::StartTutorial() {
    if (networkState != ENetworkState::None) return;
    PublishPresence("Matched");
    SetupStart(EGameType::Tutorial, EModeType::Tutorial, "EasyWarmUp", "EasyWarmUp_00");
    StartSingleplayGame();
}

void NetworkManager::StartSinglePlay(EGameType gameType, EModeType modeType, ERuleType,
                                     const std::string& enterSceneName,
                                     const std::string& enterMapName) {
    if (networkState != ENetworkState::None) return;
    PublishPresence("Matched");
    SetupStart(gameType, modeType, enterMapName, enterSceneName);
    isAllIn = enterMapName == AllInMapName;
    // An all-in game has no map yet, so the name is cleared. The record is therefore selected with
    // the argument and not with the member.
    if (isAllIn) matchMapName.clear();
    SelectMapRecord(enterMapName);
    Engine::Ref<NetworkManager> self(this);
    MatchMakingAccount::Of(world()).GetMaintanenceTitleData([self] {
        if (NetworkManager* n = self.Get()) n->StartSingleplayGame();
    });
}

void NetworkManager::StartSingleplayGame() {
    if (auto* im = InterfaceManager::InstanceOrNull()) im->ShowLoading();
    // The state leaves None before the host starts, and goes back to None if that fails; otherwise
    // the next start would be refused.
    networkState = ENetworkState::Search;
    matchRuleType = ERuleType::AddOn;
    if (!StartHost(nullptr)) {
        world().log.Error("[NetworkManager] The local game did not start");
        networkState = ENetworkState::None;
        return;
    }
    OnEnterScene();
}

// StartSingleplayGame returns nothing, so whether the server is running tells the caller if the
// start worked.
bool NetworkManager::StartLocalGame(EGameType type, EModeType modeType, const std::string& mapName,
                                    const std::string& sceneName) {
    SetupStart(type, modeType, mapName, sceneName);
    isAllIn = false;
    connectedPlayers.clear();
    StartSingleplayGame();
    return isServerActive();
}

// Takes ownership of the transport and only opens the game. The course is entered later, after a
// second participant has registered and its profile has been shown.
bool NetworkManager::StartMatchHost(std::unique_ptr<Engine::Net::Transport> transport,
                                    const std::string& mapName, const std::string& sceneName) {
    SetupStart(EGameType::Multiplay, EModeType::Multiplay, mapName, sceneName);
    connectedPlayers.clear();
    networkState = ENetworkState::Search;
    return StartHost(std::move(transport));
}

bool NetworkManager::StartMatchClient(std::unique_ptr<Engine::Net::Transport> transport,
                                      const std::string& mapName, const std::string& sceneName) {
    SetupStart(EGameType::Multiplay, EModeType::Multiplay, mapName, sceneName);
    connectedPlayers.clear();
    networkState = ENetworkState::Search;
    return StartClient(std::move(transport));
}

// ---- the scene change -----------------------------------------------------------------

void NetworkManager::OnEnterScene() {
    // A computer game has no second device to wait for, so it loads after a fixed delay without
    // the ready exchange of UpdateEnterScene.
    if (matchGameType == EGameType::AIPlay) {
        StartCoroutine(WaitForEnterScene());
        return;
    }
    if (matchGameType == EGameType::Multiplay) {
        UnlistMatch();
        enterMatchedInfoList.clear();
    }
    // After a disconnect the course is not loaded; OnMainSceneChanged clears the flag once the
    // player is back.
    if (isDisconnectPlayer) return;
    // An earlier loading routine is stopped first, so repeated calls do not leave two of them
    // running.
    StopCoroutine(enterScene_);
    enterScene_ = StartCoroutine(UpdateEnterScene(enterMatchSceneName));
}

// Loads the course but holds its activation until both sides have loaded it. A client reports
// ready once and ends. The host reports itself, then checks every frame until all listed
// participants are ready and sends the start through its own participant. The scene name is a
// copy, since the routine runs on after the call.
Engine::Routine NetworkManager::UpdateEnterScene(std::string sceneName) {
    networkState = ENetworkState::LoadScene;
    asyncOper = world().sceneManager().LoadSceneAsync(sceneName);
    if (!asyncOper) co_return;
    asyncOper->allowSceneActivation = false;
    for (;;) {
        if (asyncOper->isDone) co_return;
        // While activation is held back, a progress of 0.9 counts as loaded; isDone is not reached
        // until activation is allowed.
        if (asyncOper->progress >= 0.9f) {
            Player* own = GetOwnerPlayer();
            if (IsServer()) {
                if (own && !own->IsSceneChangedReady()) own->CmdSetSceneChangeReady();
                if (own && IsAllSceneChangeReady()) {
                    own->RpcStartSceneChanged();
                    co_return;
                }
            } else if (own) {
                own->CmdSetSceneChangeReady();
                co_return;
            }
        }
        co_await Engine::NextFrame{};
    }
}

void NetworkManager::ActiveChangedScene() {
    // Chosen before WaitForReady releases the scene, because OnActiveSceneChanged reads it as soon
    // as the scene becomes active.
    sceneHandler = isDisconnectPlayer ? SceneHandler::ReturnMain : SceneHandler::SceneChanged;
    StartCoroutine(WaitForReady());
}

// Clients are set not ready before the switch, and activation waits until this device's client has
// seen it. Without that wait OnSceneChanged could still find the client ready and skip ClientReady
// in the new scene.
Engine::Routine NetworkManager::WaitForReady() {
    if (isServerActive()) SetAllClientsNotReady();
    // The host's notice reaches this device's client a frame or more later.
    co_await Engine::WaitWhile{[this] { return isClientActive() && isClientReady(); }};
    co_await Engine::WaitForSeconds{1.f};
    if (asyncOper) asyncOper->allowSceneActivation = true;
}

// Activation is not held back here, so the scene switches as soon as it has loaded. The handler is
// set only when loading has begun, so a failed load leaves none behind for a later scene.
Engine::Routine NetworkManager::WaitForEnterScene() {
    co_await Engine::WaitForSeconds{1.f};
    networkState = ENetworkState::LoadScene;
    asyncOper = world().sceneManager().LoadSceneAsync(enterMatchSceneName);
    if (asyncOper) sceneHandler = SceneHandler::AISceneChanged;
}

void NetworkManager::OnActiveSceneChanged(Engine::Scene& scene) {
    // Each handler runs once: the next one is registered by the one before.
    SceneHandler handler = sceneHandler;
    // Cleared before the handler runs, because the course handlers store the next one; clearing it
    // afterwards would lose the way back.
    sceneHandler = SceneHandler::None;
    switch (handler) {
        case SceneHandler::SceneChanged:
            OnSceneChanged();
            return;
        case SceneHandler::AISceneChanged:
            OnAISeceneChanged();
            return;
        case SceneHandler::MainSceneChanged:
            OnMainSceneChanged();
            return;
        case SceneHandler::ReturnMain:
            OnDisconnectToReturnMain();
            return;
        case SceneHandler::None:
            break;
    }
    // Reached with no handler waiting, for example when the main scene is the first to open.
    if (scene.name() == MainSceneName) {
        courseActive = false;
        networkState = ENetworkState::None;
    }
}

// Sets up a network or local game in the new course scene. The server spawns the scene's objects
// before its client reports ready. Emptied slots are erased before the loop, so each entry can be
// used without a test and its index serves as the id, which only the server assigns.
void NetworkManager::OnSceneChanged() {
    networkState = ENetworkState::LoadGame;
    courseActive = true;
    PublishPresence("PlayGame");
    sceneHandler = SceneHandler::MainSceneChanged;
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

void NetworkManager::OnAISeceneChanged() {
    networkState = ENetworkState::LoadGame;
    courseActive = true;
    sceneHandler = SceneHandler::MainSceneChanged;
    if (isServerActive()) SpawnSceneObjects();
    // The computer's participant is the second entry, and its object is switched on for the
    // course.
    if (ConnectPlayerCount() == 2 && connectedPlayers[1])
        connectedPlayers[1]->gameObject().SetActive(true);
    if (isClientActive() && !isClientReady()) ClientReady();
    StartCoroutine(WaitForAIPlayerReady());
}

// Gives the scene two seconds, then does for both participants what separate devices would do for
// themselves: assigns ids, enters the scene and reports ready.
Engine::Routine NetworkManager::WaitForAIPlayerReady() {
    co_await Engine::WaitForSeconds{2.f};
    std::erase_if(connectedPlayers, [](const auto& p) { return !p; });
    for (int i = 0; i < ConnectPlayerCount(); ++i) {
        Player* p = connectedPlayers[i].Get();
        p->SetPlayerId(i);
        p->OnEnterScene();
        p->CmdSetReady();
    }
}

// Resets the session state at once, but the home screen, presence and music wait for the title
// data. Without a login the method stops early and offers the login popup instead.
void NetworkManager::OnMainSceneChanged() {
    networkState = ENetworkState::None;
    courseActive = false;
    InterfaceManager* im = InterfaceManager::InstanceOrNull();
    if (im) im->OnSceneChanged();
    GameSetting* settings = GameSetting::Instance();
    if (!settings || !settings->IsLogined()) {
        // The tutorial of a first start ran before sign-in.
        if (im) im->RefreshTexts();
        StartCoroutine(WaitForLoginPopup());
        return;
    }
    Engine::Ref<NetworkManager> self(this);
    MatchMakingAccount::Of(world()).GetMaintanenceTitleData([self] {
        NetworkManager* n = self.Get();
        if (!n) return;
        n->PublishPresence("Idle");
        n->onMainScene.Invoke();
        InterfaceManager* screens = InterfaceManager::InstanceOrNull();
        if (screens) {
            screens->DisplayedScreenName = "home";
            screens->RefreshTexts();
            if (n->isDisconnectPlayer && n->networkState != ENetworkState::None)
                screens->ShowNotice(screens->PopupText("PLAYER_OUT"), nullptr);
        }
        // Cleared last because the notice above depends on it; left set, it would keep
        // OnEnterScene from loading the next course.
        n->isDisconnectPlayer = false;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM();
    });
}

Engine::Routine NetworkManager::WaitForLoginPopup() {
    co_await Engine::WaitForSeconds{1.f};
    if (auto* im = InterfaceManager::InstanceOrNull()) im->ShowPopup("loginPopup", true);
}

// ---- networking callbacks -------------------------------------------------------------

void NetworkManager::OnClientConnect() {
    // A device that restarted itself as a host during play keeps its participants.
    if (networkState != ENetworkState::PlayGame) ClientAddPlayer(0);
}

// A host that stops both its server and its client gets here twice; the second call finds an empty
// list and does nothing.
void NetworkManager::OnStopServer() {
    OnRemoveConnectPlayerAll();
}

void NetworkManager::OnStopClient() {
    OnRemoveConnectPlayerAll();
}

// What a networking callback starts that stops the session runs once the
// session is done with the event.
Engine::Routine NetworkManager::AfterThisFrame(std::function<void()> then) {
    // The function is held by value in the routine, so it is still there a frame later when the
    // caller has returned.
    co_await Engine::NextFrame{};
    then();
}

}  // namespace Vantor
