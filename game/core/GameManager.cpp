/*
 * Runs a match from entering the course to its end and rematch. The host walks gameState in
 * Update, and the bodies of its Rpc messages set the state that the walk waits for next: Enter,
 * StartUp, Loading, then play. From there ChangeTurn opens a turn, FixedUpdate counts it down, and
 * either OnTimeOut or OnShooting followed by EndOfTurn closes it and hands the outcome to the
 * MatchMode. currentGolferId indexes golferList and has to move together with currentGolfer.
 * Missing golfers or a turn that hangs lead to SetForceGameEnd.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/render/RenderSettings.h"
#include "game/core/MatchHUD.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchMode.h"
#include "game/core/MatchParticipant.h"
#include "game/core/MatchScreens.h"
#include "game/core/MatchShotFlow.h"
#include "game/core/Serialization.h"
#include "game/core/SoundManager.h"
#include "game/core/MatchAvatar.h"
#include "game/core/MatchAvatar.h"
#include "game/core/MatchBallList.h"
#include "game/core/UIWind.h"

namespace Vantor {

namespace {

// Kept per World rather than as globals, and as Refs, which the lookups below test for null.
struct Statics {
    Engine::Ref<GameManager> instance;
    // The mode component of the running game (a MatchMode).
    Engine::Ref<Engine::Component> gameMode;
};

Statics& StaticsOf(Engine::World& w) {
    return w.Statics<Statics>();
}

MatchConnection& Net(Engine::World& w) {
    return MatchConnection::Of(w);
}

MatchScreens& Screens(Engine::World& w) {
    return MatchScreens::Of(w);
}

MatchAccount& Account(Engine::World& w) {
    return MatchAccount::Of(w);
}

// "12.5" and "12" alike; anything else reads as 0.
float ParseDecimal(const std::string& text) {
    std::istringstream in(text);
    // The classic locale fixes the point as decimal mark, matching how UpdatePlayFabSyncData
    // writes the timer. An empty text fails the read and gives 0.
    in.imbue(std::locale::classic());
    float v = 0;
    in >> v;
    return in.fail() ? 0.f : v;
}

// Keeps empty parts, so "True-False-" gives "True", "False" and an empty text; callers have to
// skip the last one.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// Accepts only a text that is a number to its end. "12a" fails the length check, while an empty or
// too large number makes stoi throw; in each case out keeps its old value.
bool ParseInt(const std::string& text, int& out) {
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used != text.size()) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// The two lists run in the same order, with the seconds format at the place of TIME, so a change
// to one needs the same change in the other.
GameManager::GameManager()
    : descList{"WIND", "DISTANCE", "CONCENTRATION", "COINBONUS",
               "TIME", "BACKSPIN", "BUNKERIGNORE"},
      descValueList{"{0} %", "{0} %", "{0} %", "{0} %", "{0} SEC", "{0} %", "{0} %"},
      dicSyncData(NewSyncData()) {}

// An empty text stands for nothing recorded yet; SetSyncData skips such distance and shot records.
std::map<std::string, std::string> GameManager::NewSyncData() {
    return {{"Timer", ""},
            {"MyBallCountStatus", ""},
            {"YourBallCountStatus", ""},
            {"MyDistanceRecord", ""},
            {"YourDistanceRecord", ""}};
}

GameManager* GameManager::Instance() {
    Engine::World* w = Engine::World::CurrentOrNull();
    return w ? StaticsOf(*w).instance.Get() : nullptr;
}

// Null until RpcEnterSceneBody has created a mode, so callers have to check the result.
MatchMode* GameManager::GameMode() {
    Engine::World* w = Engine::World::CurrentOrNull();
    return w ? dynamic_cast<MatchMode*>(StaticsOf(*w).gameMode.Get()) : nullptr;
}

const Engine::Net::MessageTable& GameManager::Messages() const {
    return kMessages.Table(NetworkBehaviour::Messages());
}

void GameManager::RegisterSyncVars(Engine::Net::SyncVarList& vars) {
    vars.Add(timer,
             [this](const float& t) {
                 // The host stores its own value as set (below 0 too); a
                 // received value never shows less than 0.
                 if (!isServer()) timer = std::max(0.f, t);
             })
        .Add(windVector, [this](const Engine::Vector3& v) {
            // Passes a received wind on to the display as well, so that the arrow and the stored
            // vector agree.
            windVector = v;
            if (gameHUD && gameHUD->WindComp) gameHUD->WindComp->SetUIWind(v);
        });
}

// --- lifecycle ----------------------------------------------------------------

void GameManager::Awake() {
    StaticsOf(world()).instance = this;
    world().time.vSyncCount = 0;
    ShotFlow::Install(world(), std::make_unique<MatchShotFlow>());
}

void GameManager::OnDestroy() {
    Statics& s = StaticsOf(world());
    // Cleared only while it still points here; a manager that has registered since then stays
    // reachable.
    if (s.instance.Get() == this) s.instance.Reset();
    NetworkBehaviour::OnDestroy();
}

void GameManager::OnStartClient() {
    MatchScreens& screens = Screens(world());
    if (!gameHUD) gameHUD = screens.Screen<UI::MatchHUD>("gameInfo");
    if (!uIBallList) uIBallList = screens.Screen<UI::MatchBallList>("ballList");
    // Guards against binding the reset handlers again when the client starts a second time, which
    // would run each of them twice per reset.
    if (resetChainBound) return;
    resetChainBound = true;
    onReset.Add([this] { Reset(); });
    onReset.Add([this] {
        if (gameHUD) gameHUD->Reset();
    });
}

void GameManager::Start() {
    Screens(world()).RefreshTexts();
    skyboxMat = &Engine::RenderSettings::Of(world()).skybox;
    IsUsedBall = false;
}

// --- lookups --------------------------------------------------------------------

bool GameManager::IsMyTurn() const {
    return currentGolfer && currentGolfer->hasAuthority();
}

// In AI play the slot decides instead of the authority: golfer 0 is the own one and golfer 1 the
// other. In other games the first golfer with authority is taken, and null means there is none
// yet.
Golfer* GameManager::GetOwnerGolfer() const {
    MatchConnection& net = Net(world());
    if (net.IsAIPlay()) return GetGolferByID(0);
    for (const auto& g : golferList)
        if (g && g->hasAuthority()) return g.Get();
    return nullptr;
}

Golfer* GameManager::GetOtherGolfer() const {
    MatchConnection& net = Net(world());
    if (net.IsAIPlay()) return GetGolferByID(1);
    for (const auto& g : golferList)
        if (g && !g->hasAuthority()) return g.Get();
    return nullptr;
}

// Null for an index out of range as well as for an empty slot, so one check by the caller covers
// both.
Golfer* GameManager::GetGolferByID(int id) const {
    if (id < 0 || id >= static_cast<int>(golferList.size())) return nullptr;
    return golferList[id].Get();
}

MatchParticipant* GameManager::GetCurrentPlayer() const {
    MatchConnection& net = Net(world());
    return net.ParticipantByID(currentGolferId);
}

GolfBall* GameManager::CurrentBall() const {
    return currentGolfer ? currentGolfer->Ball.Get() : nullptr;
}

// The states before play do not count, and neither does None, which the host walk sets between its
// steps.
bool GameManager::IsGameplaying() const {
    return gameState == EGameState::Ready || gameState == EGameState::Shooting ||
           gameState == EGameState::TimesUp || gameState == EGameState::End;
}

// --- small operations -------------------------------------------------------------

void GameManager::SetGameState(EGameState state) {
    gameState = state;
    if (Golfer* own = GetOwnerGolfer()) own->SetGameState(state);
}

// Keeps three copies of the count in step: here, in the mode and in the own golfer.
void GameManager::SetRoundCount(int value) {
    roundCount = value;
    if (MatchMode* mode = GameMode()) mode->SetCurrentTurnCount(value);
    if (Golfer* own = GetOwnerGolfer()) own->SetRound(value);
}

void GameManager::SetEnableControl(bool value) {
    if (!currentGolfer) {
        world().log.Error("[GameManager] Find not current golfer");
        return;
    }
    if (InputControl* input = currentGolfer->InputEvent()) input->bUsable = value;
}

// The position in the list becomes the golfer's id, so the order of these calls decides the order
// of turns.
void GameManager::AddGolfer(Golfer* golfer) {
    golferList.emplace_back(golfer);
}

void GameManager::SetSwitchGolfer(int id, Golfer* golfer) {
    if (id >= 0 && id < static_cast<int>(golferList.size())) golferList[id] = golfer;
}

// Leaves currentGolferId alone; ChangeTurn still goes on from the old id.
void GameManager::SetForceCurrentGolfer(Golfer* golfer) {
    currentGolfer = golfer;
}

// Destroys the object without touching golferList here, so the other ids keep their places.
void GameManager::RemoveOtherGolfer() {
    if (Golfer* other = GetOtherGolfer()) world().Destroy(&other->gameObject());
}

void GameManager::UpdateWindInfo() {
    if (!gameHUD || !gameHUD->WindComp) return;
    windVector = gameHUD->WindComp->CreateWindDirection();
    // The host's draw goes out even when it repeats the last wind, so the
    // other device never keeps a draw of its own.
    if (isServer()) SetDirtyBit(kWindBit);
}

void GameManager::Reset() {
    // Reads the full time of the turn set last; StartNewTurn sets the timer again for the next
    // golfer.
    if (gameHUD) timer = gameHUD->MaxTurnTime;
    UpdateWindInfo();
}

void GameManager::ResetTurn() {
    if (uIBallList) uIBallList->ForceHide();
    if (currentGolfer)
        if (InputControl* input = currentGolfer->InputEvent()) input->SetActiveAll(false);
}

void GameManager::ReturnToMainScene() {
    Screens(world()).ShowLoading();
    Account(world()).SetPlayedGame();
    Net(world()).Disconnect();
}

Engine::Routine GameManager::WaitChangeTurn() {
    // The state is looked at only after the wait. If the next turn has already reached Ready by
    // then, nothing happens.
    co_await Engine::WaitForSeconds{20.f};
    // A turn that neither ends nor times out (a shot that never comes to
    // rest, an answer that never arrives) ends the game rather than the wait.
    if (gameState == EGameState::Shooting || gameState == EGameState::TimesUp) SetForceGameEnd();
}

void GameManager::StartWaitChangeTurn() {
    world().log.Info("Wait Change Turn");
    // The earlier wait is dropped first, so a shot gets its full 20 seconds and no older wait can
    // end the game during it.
    StopCoroutine(waitChangeTurn);
    waitChangeTurn = StartCoroutine(WaitChangeTurn());
}

void GameManager::StopWaitChangeTurn() {
    world().log.Info("Stop Change Turn");
    StopCoroutine(waitChangeTurn);
    waitChangeTurn = {};
}

Engine::Routine GameManager::RetryOwnerPlayerSetup() {
    for (;;) {
        MatchConnection& net = Net(world());
        // Asks four times a second until somebody is connected. The routine then ends, even if the
        // own participant is not found.
        if (net.ConnectPlayerCount() > 0) {
            if (MatchParticipant* own = net.OwnParticipant()) own->CmdSetReady();
            co_return;
        }
        co_await Engine::WaitForSeconds{0.25f};
    }
}

void GameManager::OwnerPlayerSetup() {
    StartCoroutine(RetryOwnerPlayerSetup());
}

// --- host state walk --------------------------------------------------------------

void GameManager::Update() {
    if (isServer()) HostStateWalk();
}

// Each step that sends a message sets the state to None first. Update runs every frame and would
// otherwise send the same message again until its body has set the next state.
void GameManager::HostStateWalk() {
    MatchConnection& net = Net(world());
    switch (gameState) {
        case EGameState::Enter: {
            // Stays in Enter and asks again next frame until all players are ready.
            if (!net.IsAllPlayerReady()) break;
            SetGameState(EGameState::None);
            GolfTeeManager* tees = GolfTeeManager::Instance();
            // The host chooses the tee and sends its name, so the other side looks up the same tee
            // instead of choosing one.
            std::string teeName = tees->GetGolfTeeName(net.MatchMapName());
            net.SetMatchTeeName(teeName);
            RespawnTr = tees->GetRespawnTr(teeName);
            RpcEnterScene(teeName);
            break;
        }
        case EGameState::StartUp:
            SetGameState(EGameState::None);
            RpcOnStartUp(0);
            break;
        case EGameState::Loading:
            if (!net.IsAllPlayerReady()) break;
            SetGameState(EGameState::None);
            RpcOnGameStartRequest();
            break;
        case EGameState::End:
            // Asked every frame while the game is over; the mode starts the rematch once all have
            // agreed.
            if (net.IsAllPlayerRematchReady())
                if (MatchMode* mode = GameMode()) mode->DoRematch();
            break;
        default:
            break;
    }
}

void GameManager::RpcEnterSceneBody(std::string syncTeeName) {
    // Without a tee there is no game. The error popup leads back to the main scene, and if it
    // cannot be shown the return happens at once. The callback looks the manager up again because
    // the popup may outlive this one.
    if (syncTeeName.empty()) {
        if (!Screens(world()).ShowError("Failed Game Setting", [] {
                if (GameManager* gm = GameManager::Instance()) gm->ReturnToMainScene();
            }))
            ReturnToMainScene();
        return;
    }
    MatchConnection& net = Net(world());
    GolfTeeManager* tees = GolfTeeManager::Instance();
    GameSetting* settings = GameSetting::Instance();
    net.SetMatchTeeName(syncTeeName);
    RespawnTr = tees->GetRespawnTr(syncTeeName);
    settings->SetMapDetaile(syncTeeName, net.GameType());
    eventSetupMap.Invoke();

    if (MatchParticipant* own = net.OwnParticipant()) {
        // The ready flags from Enter have to go, or the Loading step would find all players ready
        // before they have set up their first turn.
        own->CmdClearReady();
        own->CmdClearRematchReady();
    }

    // Golfers and mode are set up once. A rematch or restart passes through here again with its
    // mode in place and keeps it.
    if (!GameMode()) {
        for (const auto& g : golferList)
            if (g) g->Setup(RespawnTr.Get());
        EModeType modeType = net.MatchModeType();
        ERuleType ruleType = net.MatchRuleType();
        // A course opened directly plays the test mode.
        EGameType type = net.GameType();
        if (type == EGameType::Testplay || type == EGameType::None) {
            modeType = EModeType::Test;
            ruleType = ERuleType::AddOn;
        }
        Engine::Component* made = settings->CreateGameMode(modeType, ruleType, net.MatchMapName());
        // Only a component that is a MatchMode is stored; for anything else GameMode() stays null.
        if (auto* mode = dynamic_cast<MatchMode*>(made)) {
            StaticsOf(world()).gameMode = made;
            mode->Initialize(this, gameHUD.Get());
        }
    }
    // Lets the host walk go on to its StartUp step.
    SetGameState(EGameState::StartUp);
}

// The index names the golfer whose turn counts as over, because ChangeTurn moves on from it. With
// two golfers, index 0 lets golfer 1 begin; with one golfer the turn comes back to 0. The count
// and the reset come first, so that the turn starts on a clean display.
void GameManager::RpcOnStartUpBody(int disableGolferIndex) {
    SetGameState(EGameState::None);
    SetRoundCount(0);
    onReset.Invoke();
    currentGolferId = disableGolferIndex;
    ChangeTurn();
    if (gameHUD) gameHUD->SetupProfileUI();
    MatchConnection& net = Net(world());
    if (MatchParticipant* own = net.OwnParticipant()) {
        // Loading is entered only with an own participant, since the host waits there for the
        // ready flag sent here.
        own->CmdSetReady();
        SetGameState(EGameState::Loading);
    }
}

void GameManager::RpcOnGameStartRequestBody() {
    // Nothing starts the game without its loading screen.
    Screens(world()).HideLoadingThen([this] {
        SoundManager::Instance()->PlayBGM();
        MatchConnection& net = Net(world());
        // The entry fee and the tee item are charged only in games against an opponent, a person
        // or the computer, and before the mode starts.
        if (net.IsMultiPlay() || net.IsAIPlay()) {
            MatchParticipant* other = net.OtherParticipant();
            Account(world()).OnPayToEntryFee(other ? other->PlayFabID() : std::string(),
                                             net.MatchMapName(), net.IsAllIn());
            net.SetNetworkState(ENetworkState::PlayGame);
            ConsumeGolfTeeItem();
        }
        if (MatchMode* mode = GameMode()) mode->OnStartGame({});
    });
}

void GameManager::ConsumeGolfTeeItem() {
    MatchConnection& net = Net(world());
    if (net.IsSinglePlay() || net.IsTestPlay()) return;
    Golfer* own = GetOwnerGolfer();
    if (!own) return;
    std::string teeId = own->SelectedGolfTeeID();
    MatchAccount& account = Account(world());
    // Takes one unit, and only of a tee that the account holds and reports as an expire-time item;
    // other tees stay untouched.
    if (!teeId.empty() && account.HoldsGolfTee(teeId) && account.IsExpireTimeItem(teeId))
        account.ConsumeItemGolfTee(teeId, 1);
}

// --- turns ------------------------------------------------------------------------

void GameManager::ChangeTurn() {
    ResetTurn();
    Golfer* previous = GetGolferByID(currentGolferId);
    // A missing golfer would leave the match without a turn, so the game is ended instead of
    // waiting.
    if (!previous) {
        world().log.Error("golferList is " + std::to_string(currentGolferId) + " Null");
        SetForceGameEnd();
        return;
    }
    if (InputControl* input = previous->InputEvent()) input->bUsable = false;
    GolfTeeManager* tees = GolfTeeManager::Instance();
    tees->SetActiveTee(currentGolferId, false);

    // The turn passes between the game's golfers only, never to an extra one.
    const int golfers = static_cast<int>(std::min<size_t>(golferList.size(), kMaxGolfers));
    // Goes round in a circle: with two golfers 0 becomes 1 and 1 becomes 0. A golfer was found
    // above, so the list is not empty and its size is no zero divisor.
    currentGolferId = (currentGolferId + 1) % golfers;
    Golfer* next = GetGolferByID(currentGolferId);
    if (!next) {
        world().log.Error("golferList is " + std::to_string(currentGolferId) + " Null");
        SetForceGameEnd();
        return;
    }
    StartNewTurn(next);
    if (gameHUD) gameHUD->SetAnimDriverUI(true);
    tees->SetActiveTee(currentGolferId, true);
    // The own golfer is told the new id on every change, also when the turn is not its own.
    if (Golfer* own = GetOwnerGolfer()) own->SetCurrentGolferId(currentGolferId);
    if (uIBallList) uIBallList->ShootShow();
}

// The part of a turn change shared with the resync: the new golfer's turn,
// the HUD profile and a full timer.
void GameManager::StartNewTurn(Golfer* golfer) {
    currentGolfer = golfer;
    golfer->StartTurn();
    golfer->SetupTurn();
    if (gameHUD) {
        // Has to come before the timer is set, because it works out MaxTurnTime with the bonus of
        // this side. Without a display the plain round time is used.
        gameHUD->SetCurrentTurnProfile(golfer->hasAuthority());
        timer = gameHUD->MaxTurnTime;
    } else {
        timer = GameSetting::Instance()->RoundTime();
    }
}

void GameManager::FixedUpdate() {
    if (!isClient()) return;
    MatchConnection& net = Net(world());
    bool tutorial = net.IsTutorial();
    // The clock runs only in Ready, so it stands still during a shot, and the tutorial has no time
    // limit.
    if (gameState == EGameState::Ready && !tutorial) {
        timer = timer - world().time.fixedDeltaTime;
        if (gameHUD) gameHUD->OnUpdateTimer(timer);
        // The turn runs one second past zero before it ends.
        if (timer <= -1.f && gameState == EGameState::Ready) {
            // Leaving Ready at once keeps the next fixed step from ending the turn again while the
            // answer about the opponent is still under way.
            SetGameState(EGameState::TimesUp);
            if (net.IsMultiPlay()) StartWaitChangeTurn();
            // Lifts the value from about -1 back to 0 after the extra second.
            timer = std::max(0.f, timer.Get());
            MatchParticipant* other = net.OtherParticipant();
            if (net.IsMultiPlay()) {
                // The answer may arrive after this object is gone; the Ref then tests false and
                // the answer is dropped.
                Engine::Ref<GameManager> self(this);
                Account(world()).GetPlayerState(other ? other->PlayFabID() : std::string(),
                                                [self](const std::string& state) {
                                                    if (self) self->GetPlayerStateComplete(state);
                                                });
            } else {
                OnTimeOut();
            }
        }
    }

    // The back key closes the top open popup first; with none open it asks the
    // way out of the match. Otherwise it stays latched for the app.
    Engine::Input& input = world().GetSystem<Engine::Input>();
    MatchScreens& screens = Screens(world());
    // The key is taken only when something reacted to it. In the tutorial or after the end it
    // stays pending unless a popup was closed.
    if (input.backKeyPending()) {
        if (screens.CloseTopPopup())
            input.TakeBackKey();
        else if (!tutorial && gameState != EGameState::End && screens.ShowReturnMain())
            input.TakeBackKey();
    }

    // Turns the sky in every state, also outside a turn, and starts again at 0 once it passes 360
    // degrees.
    skyboxRunTime += world().time.fixedDeltaTime * SkyDegreesPerSecond;
    if (skyboxRunTime > 360.f) skyboxRunTime = 0;
    if (skyboxMat) skyboxMat->SetFloat("_Rotation", skyboxRunTime);
}

// Only the exact text "Quit" counts as leaving; any other answer, an empty one included, ends the
// turn as a normal timeout.
void GameManager::GetPlayerStateComplete(const std::string& state) {
    if (state == "Quit")
        OnDropOtherPlayer();
    else
        OnTimeOut();
}

void GameManager::OnTimeOut() {
    if (waitChangeTurn) StopWaitChangeTurn();
    if (gameHUD) gameHUD->HideTimer();
    // Counted up before the mode is told, so the mode already sees the new count, just as in
    // EndOfTurn.
    SetRoundCount(roundCount + 1);
    if (MatchMode* mode = GameMode()) mode->OnTimeOut(currentGolfer.Get());
}

void GameManager::OnShooting(EBallFlightType flightType, bool isPerfectShot) {
    SetGameState(EGameState::Shooting);
    // Starts the 20 seconds anew for the flight of the ball; EndOfTurn stops them when the result
    // is in.
    if (Net(world()).IsMultiPlay()) StartWaitChangeTurn();
    if (uIBallList) uIBallList->ShootHide();
    if (gameHUD) gameHUD->HideTimer();
    if (UI::MatchAvatar* avatar = gameHUD ? gameHUD->Avatar() : nullptr)
        if (avatar->gameObject().activeInHierarchy()) avatar->OnUpdate(flightType, isPerfectShot);
    // The target marker stays hidden during the flight and comes back in EndOfTurn.
    GolfTeeManager::Instance()->SetActiveFieldSpot(false);
    if (MatchMode* mode = GameMode()) mode->OnShooting();
    // Shots of the other golfer do not add to the own perfect count.
    if (IsMyTurn()) OnPerfectShot(isPerfectShot);
}

void GameManager::OnPerfectShot(bool isPerfect) {
    if (!isPerfect) return;
    ++perfectCount;
    // Reports from the third perfect shot on, and again for each later one. A shot that is not
    // perfect leaves the count as it is.
    if (perfectCount > 2) Account(world()).ReportAchievement("ThreePerfectShots", 1);
}

void GameManager::OnFairway(bool isFairway) {
    if (!isFairway) return;
    ++fairwayCount;
    // As with perfect shots, the third one and each later one report. The two named maps report an
    // achievement of their own in addition to the general one.
    if (fairwayCount <= 2) return;
    MatchAccount& account = Account(world());
    account.ReportAchievement("ThreeFieldIn", 1);
    MatchConnection& net = Net(world());
    std::string map = net.MatchMapName();
    if (map == "Palm Point") account.ReportAchievement("ThreeFieldInPalmPoint", 1);
    if (map == "Discovery") account.ReportAchievement("ThreeFieldInDiscovery", 1);
}

void GameManager::CmdSetupNextTurnBody(Engine::Vector3 ballPosition, EFieldType fieldType) {
    world().log.Info("CmdSetupNextTurn");
    // Measured once here and sent as a number, so the receivers score the same distance instead of
    // each measuring its own ball.
    float distance = GolfTeeManager::Instance()->GetDistance(ballPosition);
    RpcSetupNextTurn(distance, fieldType);
}

void GameManager::RpcSetupNextTurnBody(float ballDistance, EFieldType fieldType) {
    EndOfTurn(ballDistance, fieldType);
}

void GameManager::RpcOpenNextTurnBody(int round) {
    if (isServer()) return;  // the host opened it already
    if (MatchMode* mode = GameMode()) mode->OnHostOpenedTurn(round);
}

// Ends the turn on this device alone, with the distance measured here and no message sent.
void GameManager::SetupNextTurnToClient(Engine::Vector3 ballPosition, EFieldType fieldType) {
    EndOfTurn(GolfTeeManager::Instance()->GetDistance(ballPosition), fieldType);
}

// The common end of a turn with a shot. The pending wait is stopped first, so that it cannot end
// the game once the result is known.
void GameManager::EndOfTurn(float distance, EFieldType fieldType) {
    if (waitChangeTurn) StopWaitChangeTurn();
    SetRoundCount(roundCount + 1);
    if (MatchMode* mode = GameMode())
        mode->OnTurnEnd(currentGolfer.Get(), distance, fieldType, false);
    GolfTeeManager::Instance()->SetActiveFieldSpot(true);
}

// Brings this device back in line with a given round and golfer. The round is taken over in any
// case; the turn is opened anew only if the golfer differs. Unlike ChangeTurn it goes straight to
// the given id instead of to the next one.
void GameManager::OnNotMatchRound(int round, int golferId) {
    if (GolfBall* ball = CurrentBall()) ball->gameObject().SetActive(false);
    SetRoundCount(round);
    if (golferId == currentGolferId) return;
    Golfer* next = GetGolferByID(golferId);
    // Checked before currentGolferId changes, so an unknown id leaves the running turn in place.
    if (!next) return;
    if (currentGolfer)
        if (InputControl* input = currentGolfer->InputEvent()) input->bUsable = false;
    currentGolferId = golferId;
    StartNewTurn(next);
    GolfTeeManager::Instance()->SetActiveTee(currentGolferId, true);
    if (Golfer* own = GetOwnerGolfer()) own->SetCurrentGolferId(currentGolferId);
    if (uIBallList) uIBallList->ShootShow();
}

void GameManager::OnDropOtherPlayer() {
    world().log.Info("DropPlayer");
    MatchMode* mode = GameMode();
    // The result already stands after the end, so the player is only told that the opponent has
    // left.
    if (gameState == EGameState::End) {
        Screens(world()).ShowOpponentLeft();
        return;
    }
    if (mode) {
        // Set before GameEnd runs, so that both flags are in place when the mode ends the game.
        IsDropGame = IsDropWin = true;
        mode->GameEnd();
    } else {
        ReturnToMainScene();
    }
}

void GameManager::SetForceGameEnd() {
    MatchMode* mode = GameMode();
    // Before a mode exists there is no game to end, and the call does nothing.
    if (!mode) return;
    IsDropGame = IsDropWin = true;
    // The end can come while the loading screen is still up, for instance from a failed ChangeTurn
    // during start-up.
    Screens(world()).HideLoading();
    mode->GameEnd();
}

// --- rematch and restart ------------------------------------------------------------

void GameManager::RpcStartRematchBody() {
    // Starts from empty records; otherwise SetBallCountStatus would append the new shots to those
    // of the last game.
    dicSyncData = NewSyncData();
    if (MatchMode* mode = GameMode()) mode->Reset();
    SetGameState(EGameState::Enter);
    MatchAccount& account = Account(world());
    account.UpdatePlayerState("PlayGame");
    MatchConnection& net = Net(world());
    if (net.IsMultiPlay()) {
        MatchParticipant* own = net.OwnParticipant();
        // A flag left set would start another rematch as soon as the next game reaches End.
        if (own) own->CmdClearRematchReady();
        MatchParticipant* other = net.OtherParticipant();
        // The own player becomes ready only after the opponent's data has been refreshed, and the
        // host waits for that in Enter.
        account.UpdateOtherPlayerInfo(other ? other->PlayFabID() : std::string(),
                                      other ? other->Score() : 0, net.MatchMapName(), net.IsAllIn(),
                                      [] {
                                          if (Engine::World* w = Engine::World::CurrentOrNull())
                                              MatchConnection::Of(*w).SetOwnerPlayerReady();
                                      });
        return;
    }
    // Without a remote opponent nobody else answers, so every connected participant is marked
    // ready here.
    for (int i = 0; i < net.ConnectPlayerCount(); ++i) {
        MatchParticipant* p = net.ConnectedParticipant(i);
        if (!p) continue;
        p->CmdClearRematchReady();
        p->CmdSetReady();
    }
}

// Resets display, timer and wind first, then the mode, and enters the host walk again at Enter,
// where the existing mode is kept.
void GameManager::OnSingleplayRestart() {
    onReset.Invoke();
    if (MatchMode* mode = GameMode()) mode->Reset();
    SetGameState(EGameState::Enter);
}

// --- match sync data ------------------------------------------------------------------

void GameManager::SetBallCountStatus(bool isSuccess) {
    std::string& status = dicSyncData[IsMyTurn() ? "MyBallCountStatus" : "YourBallCountStatus"];
    // Adds one entry per shot: a hit followed by a miss reads "True-False-", the form that
    // SetSyncData takes apart.
    status += isSuccess ? "True-" : "False-";
}

void GameManager::SetDicSyncData(const std::string& key, const std::string& value) {
    dicSyncData[key] = value;
}

void GameManager::UpdatePlayFabSyncData(std::function<void()> resultCallback) {
    std::ostringstream t;
    t.imbue(std::locale::classic());
    t << timer.Get();
    dicSyncData["Timer"] = t.str();
    dicSyncData["YourBallItemID"] = uIBallList ? uIBallList->GetCurrentItemId(false) : std::string();
    Serialization<std::string, std::string> stored(dicSyncData);
    // Called by hand before the conversion, so that the wrapper is prepared when ToJson reads it.
    stored.OnBeforeSerialize();
    Account(world()).UpdateSyncData(Engine::Json::ToJson(stored), std::move(resultCallback));
}

// Restores timer, distances and shots from stored match data. A missing key reads as an empty
// text, and a golfer without a record keeps its present values.
void GameManager::SetSyncData(const std::map<std::string, std::string>& dicData) {
    auto text = [&](const char* key) {
        auto it = dicData.find(key);
        return it == dicData.end() ? std::string() : it->second;
    };
    timer = ParseDecimal(text("Timer"));

    // The stored data is the opponent's: its "My" is our "Your".
    for (size_t i = 0; i < golferList.size(); ++i) {
        Golfer* g = golferList[i].Get();
        if (!g) continue;
        bool own = g->hasAuthority();
        std::string record = text(own ? "YourDistanceRecord" : "MyDistanceRecord");
        if (record.empty()) continue;
        std::vector<std::string> parts = Split(record, '-');
        // A record holds the best and the total distance, so "250-700" gives 250 and 700; one with
        // fewer parts is skipped whole.
        if (parts.size() < 2) continue;
        if (gameHUD) gameHUD->OnUpdateDistanceUI(own ? 0 : 1, parts[0], parts[1]);
        int best = 0, total = 0;
        if (ParseInt(parts[0], best)) g->TurnInfo().bestDistance = best;
        if (ParseInt(parts[1], total)) g->TurnInfo().totalDistance = total;
    }

    for (size_t i = 0; i < golferList.size(); ++i) {
        Golfer* g = golferList[i].Get();
        if (!g) continue;
        bool own = g->hasAuthority();
        int profile = own ? 0 : 1;
        std::string shots = text(own ? "YourBallCountStatus" : "MyBallCountStatus");
        if (shots.empty()) continue;
        std::vector<bool>& fields = g->TurnInfo().IsFields;
        // The stored shots replace the list instead of adding to it, so applying the data twice
        // does not double them.
        fields.clear();
        std::vector<std::string> parts = Split(shots, '-');
        for (size_t k = 0; k < parts.size(); ++k) {
            // Drops the empty part after the last dash, which would otherwise count as a failed
            // shot.
            if (parts[k] != "True" && parts[k] != "False") continue;
            bool ok = parts[k] == "True";
            fields.push_back(ok);
            if (gameHUD) gameHUD->DrawBallCountIndex(profile, static_cast<int>(k), ok);
        }
        if (g == currentGolfer.Get() && gameHUD)
            gameHUD->DrawCurrentBallCount(profile, static_cast<int>(fields.size()));
    }
}

}  // namespace Vantor
