/*
 * Runs one player's part of a match: it binds the golfer to its participant, camera and input,
 * deals out a ball per turn, turns touches into shots and keeps the two devices in step.
 * Initialize comes first, Setup then creates the balls and SetupTurn takes the next one from the
 * list. A local shot goes from UpdateInput through StartShooting to the ball, while the other
 * device's shot arrives in a Cmd or Rpc body and is checked before the ball flies. For a resync,
 * one device stores its game state and tells the other to load it, and position snapshots are
 * applied only while isSyncData is set.
 */
#include "game/core/Golfer.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "game/core/BallAbility.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/InputControl.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchParticipant.h"
#include "game/core/MatchScreens.h"
#include "game/core/ShotFlow.h"
#include "game/core/MatchBallList.h"

namespace Vantor {

const Engine::Net::MessageTable& Golfer::Messages() const {
    return kMessages.Table(NetworkBehaviour::Messages());
}

void Golfer::RegisterSyncVars(Engine::Net::SyncVarList& vars) {
    // A received id is stored and the golfer binds itself; the full state is
    // stored without binding (OnStartClient does that).
    vars.Add(golferId, [this](const int& id) {
        golferId = id;
        Initialize();
    });
}

void Golfer::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->AddGolfer(this);
    syncData.ballItemId = MatchAccount::Of(world()).GetDefaultBallId();
}

void Golfer::OnStartClient() {
    if (!isInitialize && golferId >= 0) Initialize();
}

// Reached from the id's sync hook, OnStartClient, Setup and SetupChanged; only the first call does
// the work. The flag is set even when golferId is still negative, and a later call would then not
// bind the participant, which is why OnStartClient and Setup test the id first.
void Golfer::Initialize() {
    if (isInitialize) return;
    isInitialize = true;
    MatchScreens& screens = MatchScreens::Of(world());
    ballItemList = screens.Screen<UI::MatchBallList>();
    camCtrl = world().FindObjectOfType<CameraController>();
    // Both golfers exist on each device of an online game, and the camera belongs to the one
    // controlled here.
    if (hasAuthority()) {
        if (camCtrl)
            camCtrl->ownerGolfer = this;
        else
            world().log.Error("CamCtrl is Null");
    }
    inputCtrl = GetComponent<InputControl>();
    if (inputCtrl)
        inputCtrl->Initialize(this);
    else
        world().log.Error("inputCtrl is Null");
    if (golferId < 0) return;

    if (MatchParticipant* player = MatchConnection::Of(world()).ParticipantByID(golferId)) {
        SetOwnerPlayer(player);
        player->SetReadyInGameScene(this);
        return;
    }
    std::string text = screens.PopupText("DISCONNECT_YOUR_PLAYER");
    if (text.empty()) text = "DISCONNECT_YOUR_PLAYER";
    // The callback captures nothing and looks the world up when it runs, so it does not depend on
    // this golfer still existing when the notice is closed.
    screens.ShowNotice(text, [] {
        if (Engine::World* w = Engine::World::CurrentOrNull()) MatchConnection::Of(*w).Disconnect();
    });
}

void Golfer::Setup(Engine::GameObject* startTr) {
    if (!isInitialize && golferId >= 0) Initialize();
    if (camCtrl) camCtrl->SetupLocation();
    if (inputCtrl) inputCtrl->Setup();
    GolfTeeManager::Instance()->SetupGolfTee(golferId, SelectedGolfTeeID());
    if (hasAuthority() && !SelectedGolfTeeID().empty())
        MatchAccount::Of(world()).ReportAchievement("StartWithGolfTee", 1);
    SpawnGolfBalls(startTr);
}

// ballIndex is the place of the next unused ball. Setup makes three, so the first three turns use
// indexes 0 to 2; on the fourth the index equals the list's size and one more ball is spawned at
// the respawn point.
void Golfer::SetupTurn() {
    GameManager* gm = GameManager::Instance();
    std::erase_if(ballList, [](const auto& b) { return !b; });
    if (ballIndex >= static_cast<int>(ballList.size()))
        SpawnGolfBall(gm ? gm->RespawnTr.Get() : nullptr);
    if (ballIndex >= static_cast<int>(ballList.size())) return;  // no ball template
    Ball = ballList[ballIndex];
    ++ballIndex;
    Ball->gameObject().SetActive(true);

    bool authority = hasAuthority();
    std::string ballId;
    std::string image;
    if (ballItemList) {
        ballItemList->OnUpdateTemplate(authority);
        ballId = ballItemList->GetCurrentItemId(authority);
        image = ballItemList->GetCurrentBallImage(ballId);
    }
    Ball->SetItem(ballId);
    // The ball's stats are this golfer's: driver, caddie, golf tee and the map.
    if (BallAbility* ability = Ball->Ability()) ability->SetItemStat(this);
    if (inputCtrl) {
        inputCtrl->SetControllerByItem(this, image, ballId);
        inputCtrl->ShowBallImage();
    }
    if (camCtrl) camCtrl->SetupTarget(Ball.Get());
}

void Golfer::StartTurn() {
    // UpdateInput ignores touches, releases included, while this is false.
    if (inputCtrl) inputCtrl->bUsable = true;
}

void Golfer::EndTurn() {
    if (inputCtrl) inputCtrl->bUsable = false;
}

void Golfer::ForceInputController() {
    if (inputCtrl) inputCtrl->bUsable = true;
}

void Golfer::ResetControl() {
    if (ballItemList) ballItemList->Hide();
    if (inputCtrl) inputCtrl->Reset(false);
}

// The index has to go back to 0 together with the list. Left at 3 with an empty list, SetupTurn
// would spawn one ball, find 3 still not below 1 and return without a ball.
void Golfer::ResetTurn() {
    turnIno.Reset();
    for (auto& b : ballList)
        if (b) world().Destroy(&b->gameObject());
    ballList.clear();
    Ball.Reset();
    ballIndex = 0;
}

void Golfer::Update() {
    if (!isClient()) {
        world().log.Warning("[Golfer] input read without a client");
        return;
    }
    UpdateInput();
}

Golfer::Touch Golfer::ReadTouch() const {
    const Engine::Input& input = world().GetSystem<Engine::Input>();
    return Touch{input.GetMouseButtonUp(), input.GetMouseButton(), input.mousePosition()};
}

void Golfer::PassInput(Engine::Vector2 pixels) {
    const Engine::Screen& screen = Engine::Screen::Of(world());
    // Pixels become fractions of the screen, so a pull means the same on every resolution: x = 540
    // on a screen 1080 wide gives 0.5.
    inputPosition = {pixels.x / static_cast<float>(screen.width),
                     pixels.y / static_cast<float>(screen.height)};
    inputCtrl->OnInput(inputPosition);
}

void Golfer::UpdateInput() {
    if (!hasAuthority() || !inputCtrl || !inputCtrl->bUsable) return;
    GameManager* gm = GameManager::Instance();
    bool ready = gm && gm->GameState() == EGameState::Ready;
    Touch touch = ReadTouch();
    // A release is handled in every game state, so that an aim begun in Ready does not linger
    // after the state has changed. Holding feeds the controller only in Ready.
    if (touch.released) {
        if (inputCtrl->IsShooting() && ready) {
            // Has to come before the reset, because the shot reads the pull and the arrow angle
            // from the controller.
            StartShooting();
            inputCtrl->Reset(true);
        } else {
            inputCtrl->Reset(false);
        }
    } else if (touch.held && ready) {
        PassInput(touch.position);
    }
}

void Golfer::StartShooting() {
    GameManager* gm = GameManager::Instance();
    // Out of time: no shot, and every later release of the turn fails the same way.
    if (!gm || gm->Timer() <= 0 || !Ball || !inputCtrl) return;
    // Relays the shot record in an online game, so it goes ahead of the SetShooting message: the
    // host accepts CmdSetShooting only after a record it has accepted.
    Ball->Shooting(gm->WindVector(), inputCtrl->PullingPower(), inputCtrl->ArrowAngle());
    MatchConnection& net = MatchConnection::Of(world());
    if (!net.IsMultiPlay()) {
        SetShooting();
    } else if (net.IsServer()) {
        // The Rpc body runs on the host as well, which is why other Rpc bodies return early there.
        // A local call beside it would play the effects twice.
        RpcSetShooting();
    } else {
        CmdSetShooting();
        // The Cmd body runs only on the host, so the client plays its own effects here.
        SetShooting();
    }
    if (ballItemList) {
        ballItemList->UseBallItem();
        if (ballItemList->IsDisplayed()) ballItemList->Hide();
    }
}

// Plays what accompanies the shot, the camera, the golf tee and the haptic; the ball's flight is
// started separately.
void Golfer::SetShooting() {
    ++setShootingCount;
    if (camCtrl) camCtrl->ChangeState(ECameraState::Look);
    GolfTeeManager::Instance()->PlayAnimation(golferId);
    ShotFlow::Of(world()).Haptic(true);  // a medium impact at the shot
}

// The host reaches the client by Rpc, the client reaches the host by Cmd. The same choice recurs
// in the resync methods below.
void Golfer::DoShootingBall(const ShootingInfoSnapshot& info) {
    if (isServer())
        RpcDoShootingBall(info);
    else
        CmdDoShootingBall(info);
}

void Golfer::SetHasItemInfo(std::string avatarId, std::string driverId, std::string driverLevel,
                            std::string teeId) {
    hasItemInfo.emplace(std::move(avatarId), std::move(driverId), std::move(driverLevel),
                        std::move(teeId));
}

void Golfer::SpawnGolfBalls(Engine::GameObject* repawnTr) {
    // The balls come out of SpawnGolfBall active and wait switched off until SetupTurn takes them.
    for (int i = 0; i < 3; ++i)
        if (GolfBall* ball = SpawnGolfBall(repawnTr)) ball->gameObject().SetActive(false);
}

GolfBall* Golfer::SpawnGolfBall(Engine::GameObject* repawnTr) {
    if (!golfBallPrefab) {
        world().log.Error("[Golfer] No ball template");
        return nullptr;
    }
    Engine::InstantiateOptions at;
    if (repawnTr) {
        at.position = repawnTr->transform().position();
        at.rotation = repawnTr->transform().rotation();
    }
    // Set explicitly because the template itself may be switched off, as GolfBallTemplate::Build
    // leaves it.
    at.active = true;
    Engine::GameObject* obj = world().Instantiate(*golfBallPrefab, at);
    GolfBall* ball = obj->GetComponent<GolfBall>();
    if (!ball) {
        world().Destroy(obj);
        return nullptr;
    }
    ballList.emplace_back(ball);
    return ball;
}

void Golfer::SetCopyBallList(int index, const std::vector<Engine::Ref<GolfBall>>& copyBallList) {
    ballIndex = index;
    ballList = copyBallList;
}

MatchParticipant* Golfer::OwnerPlayer() const {
    // The owner is stored as a Component, so a run-time cast is needed here and in SetOwnerPlayer.
    // Either one gives null when the object is not both types.
    return dynamic_cast<MatchParticipant*>(ownerPlayer.Get());
}

void Golfer::SetOwnerPlayer(MatchParticipant* player) {
    ownerPlayer = dynamic_cast<Engine::Component*>(player);
}

void Golfer::RegisterGolfBall(GolfBall* ball) {
    ballList.emplace_back(ball);
}

void Golfer::SetDisable() {
    for (auto& b : ballList)
        if (b) b->gameObject().SetActive(false);
}

void Golfer::SetForceBallEnable() {
    SetDisable();
}

void Golfer::SetupChagned() {
    camCtrl = world().FindObjectOfType<CameraController>();
    inputCtrl = GetComponent<InputControl>();
    if (inputCtrl) inputCtrl->Initialize(this);
    if (camCtrl) camCtrl->SetupLocation();
    if (inputCtrl) inputCtrl->Setup();
}

// Camera and input are looked up again here because Initialize does nothing once it has run;
// calling it still binds a golfer that was not initialized yet.
void Golfer::SetupChanged() {
    camCtrl = world().FindObjectOfType<CameraController>();
    inputCtrl = GetComponent<InputControl>();
    if (inputCtrl) inputCtrl->Initialize(this);
    Initialize();
    if (camCtrl) camCtrl->SetupLocation();
    if (inputCtrl) inputCtrl->Setup();
    GolfTeeManager::Instance()->SetupGolfTee(golferId, SelectedGolfTeeID());
}

// Only stored; it travels with the next UpdateSyncData.
void Golfer::SetCameraWantedPosition(Engine::Vector3 p) {
    syncData.camWantedPosX = p.x;
    syncData.camWantedPosY = p.y;
    syncData.camWantedPosZ = p.z;
}

// --- shots from the other device --------------------------------------------

bool Golfer::AcceptsPeerShot(const char* message) const {
    // A shot from the peer counts only in this golfer's turn and while the game is in Ready, so a
    // record that comes after the state has moved on is dropped.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->CurrentGolfer() == this && gm->GameState() == EGameState::Ready) return true;
    world().log.Warning(std::string(message) + " refused: not this golfer's shot");
    return false;
}

void Golfer::CmdDoShootingBallBody(ShootingInfoSnapshot info) {
    if (!AcceptsPeerShot("CmdDoShootingBall")) return;
    // The instance cannot be null here, since AcceptsPeerShot refuses without a game manager.
    GolfBall* ball = GameManager::Instance()->CurrentBall();
    if (!ball || !ball->AcceptsShotRecord(info)) return;
    // Set only for an accepted record; it lets exactly one CmdSetShooting through.
    awaitsSetShooting = true;
    ball->ShootingFromClient(info);
}
void Golfer::RpcDoShootingBallBody(ShootingInfoSnapshot info) {
    if (isServer()) return;  // the host's ball flies already
    GameManager* gm = GameManager::Instance();
    GolfBall* ball = gm ? gm->CurrentBall() : nullptr;
    if (ball && ball->AcceptsShotRecord(info)) ball->ShootingFromClient(info);
}
void Golfer::CmdSetShootingBody() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->CurrentGolfer() != this) {
        world().log.Warning("CmdSetShooting refused: not this golfer's turn");
        return;
    }
    // Sent once right after the shot record; later it would reset the
    // camera mid-flight.
    if (!awaitsSetShooting || gm->GameState() != EGameState::Shooting) {
        world().log.Warning("CmdSetShooting refused: no shot of this golfer awaits it");
        return;
    }
    // Cleared before the effects play, so a repeated message finds nothing waiting and is refused.
    awaitsSetShooting = false;
    SetShooting();
}
void Golfer::RpcSetShootingBody() {
    SetShooting();
}

// --- the peer resync chain ----------------------------------------------------

void Golfer::UpdateSyncData() {
    GameManager* gm = GameManager::Instance();
    if (GolfBall* ball = gm ? gm->CurrentBall() : nullptr) {
        Engine::Vector3 p = ball->transform().position();
        Engine::Vector3 v = ball->Velocity();
        syncData.ballPosX = p.x;
        syncData.ballPosY = p.y;
        syncData.ballPosZ = p.z;
        syncData.velocityX = v.x;
        syncData.velocityY = v.y;
        syncData.velocityZ = v.z;
        syncData.frictionFactor = ball->FrictionFactor();
        if (camCtrl) {
            Engine::Transform& t = camCtrl->transform();
            Engine::Vector3 cp = t.position();
            Engine::Quaternion q = t.rotation();
            syncData.camPosX = cp.x;
            syncData.camPosY = cp.y;
            syncData.camPosZ = cp.z;
            syncData.camRotX = q.x;
            syncData.camRotY = q.y;
            syncData.camRotZ = q.z;
            syncData.camRotW = q.w;
            syncData.camEulerY = camCtrl->EulerY();
        }
    }
    if (isServer())
        RpcUpdateSyncData(syncData);
    else
        CmdUpdateSyncData(syncData);
}

Engine::Routine Golfer::WaitAndSetSyncFlag(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // Arms ReceiveSyncData for a single snapshot.
    isSyncData = true;
}

void Golfer::SetSyncBall() {
    StartCoroutine(WaitAndSetSyncFlag(0.25f));
}

void Golfer::ReceiveSyncData(const SyncDataSnapshot& data) {
    // Recorded from every snapshot, even one that is not applied, because WaitForOtherReady waits
    // for this value to change.
    otherGameState = data.gameState;
    if (!isSyncData) return;
    // Cleared before the snapshot is applied: for a stopped ball SetSyncGame starts a routine that
    // sets the flag again, and clearing it afterwards could undo that.
    isSyncData = false;
    SetSyncGame(data);
}

Engine::Routine Golfer::WaitForOtherReady() {
    co_await Engine::WaitUntil{[this] { return otherGameState == EGameState::Ready; }};
    isSyncData = true;
}

void Golfer::SetSyncGame(const SyncDataSnapshot& snapshot) {
    // A snapshot of a stopped ball is not applied. The golfer waits until the other device reports
    // Ready and then takes the next snapshot instead.
    if (snapshot.ballState == EBallState::Stop) {
        StartCoroutine(WaitForOtherReady());
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->SetGameState(snapshot.gameState);
    // Has to stay ahead of the CurrentBall calls below, so that they see the game after
    // OnNotMatchRound has received the sender's round and golfer.
    if (gm->RoundCount() != snapshot.round) {
        if (MatchParticipant* own = MatchConnection::Of(world()).OwnParticipant())
            own->DoSyncGameDataRequest();
        if (ballItemList) ballItemList->SetForceOtherPlayerBallId(snapshot.ballItemId);
        gm->OnNotMatchRound(snapshot.round, snapshot.currentGolfId);
    }
    if (GolfBall* ball = gm->CurrentBall())
        ball->SetBallInfo(
            snapshot.ballState, {snapshot.ballPosX, snapshot.ballPosY, snapshot.ballPosZ},
            {snapshot.velocityX, snapshot.velocityY, snapshot.velocityZ}, snapshot.frictionFactor);
    if (camCtrl) {
        Engine::Vector3 camPos{snapshot.camPosX, snapshot.camPosY, snapshot.camPosZ};
        // In Ready the camera starts afresh and needs only its state, position and yaw. In the
        // other states it may be following the ball, so the wanted position, rotation, damping and
        // chase speed are carried over too.
        if (snapshot.gameState == EGameState::Ready) {
            camCtrl->OnReset();
            camCtrl->SetupTarget(gm->CurrentBall());
            camCtrl->SetCameraInfo(snapshot.camState, camPos, snapshot.camEulerY);
        } else {
            camCtrl->SetupTarget(gm->CurrentBall());
            camCtrl->SetCameraInfo(
                snapshot.camState, camPos,
                {snapshot.camWantedPosX, snapshot.camWantedPosY, snapshot.camWantedPosZ},
                {snapshot.camRotX, snapshot.camRotY, snapshot.camRotZ, snapshot.camRotW},
                snapshot.camEulerY, snapshot.camDamping, snapshot.camChaseSpeed);
        }
    }
    MatchAccount::Of(world()).UpdatePlayerState("PlayGame");
}

Engine::Routine Golfer::WaitForReadyThenStore() {
    co_await Engine::WaitUntil{[] {
        GameManager* gm = GameManager::Instance();
        // A missing game manager also ends the wait, since Ready could then never come; it is
        // looked up again afterwards for the same reason.
        return !gm || gm->GameState() == EGameState::Ready;
    }};
    if (GameManager* gm = GameManager::Instance())
        gm->UpdatePlayFabSyncData([this] { DoReciveSyncDataRequest(); });
}

void Golfer::OnSyncDataRequest() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Nothing is left to resync after the end, so the other device is told to return to the main
    // scene instead.
    if (gm->GameState() == EGameState::End) {
        // Answers go out through the golfer controlled on this device; this object may be the
        // other player's, since its Cmd and Rpc bodies run here too.
        Golfer* owner = gm->GetOwnerGolfer();
        if (!owner) return;
        if (owner->isServer())
            owner->RpcSetGameEndReqeust();
        else
            owner->CmdSetGameEndRequest();
        return;
    }
    GolfBall* ball = gm->CurrentBall();
    // A ball in the Land state may still be rolling, so storing waits for the next Ready instead
    // of saving a position that is about to change.
    if (ball && ball->IsLand()) {
        StartCoroutine(WaitForReadyThenStore());
        return;
    }
    gm->UpdatePlayFabSyncData([this] { DoReciveSyncDataRequest(); });
}

// Handed to UpdatePlayFabSyncData as its callback, then tells the other device to load the stored
// data. Sending the message before the store is done could make it load older data.
void Golfer::DoReciveSyncDataRequest() {
    GameManager* gm = GameManager::Instance();
    Golfer* owner = gm ? gm->GetOwnerGolfer() : nullptr;
    if (!owner) return;
    if (owner->isServer())
        owner->RpcOnLoadPlayFabSyncData();
    else
        owner->CmdOnLoadPlayFabSyncData();
}

void Golfer::LoadOtherSyncData() {
    MatchParticipant* other = MatchConnection::Of(world()).OtherParticipant();
    if (!other) return;
    MatchAccount::Of(world()).GetSyncData(other->PlayFabID(),
                                          [](const MatchAccount::SyncData& data) {
                                              if (GameManager* gm = GameManager::Instance())
                                                  gm->SetSyncData(data);
                                          });
}

bool Golfer::AcceptsPeerRequest(const std::string& message) {
    const double now = world().time.unscaledTime;
    auto [it, first] = peerRequests.try_emplace(message);
    PeerRequestLog& entry = it->second;
    if (!first && now - entry.at < kPeerRequestInterval) {
        // One line per burst, not one per message.
        if (entry.refused++ == 0)
            world().log.Warning(message + " refused: asked again within " +
                                std::to_string(static_cast<int>(kPeerRequestInterval)) + " s");
        return false;
    }
    if (entry.refused > 0)
        world().log.Warning(message + ": " + std::to_string(entry.refused) +
                            " requests refused before this one");
    entry = {now, 0};
    return true;
}

void Golfer::CmdOnSyncDataRequestBody() {
    if (!AcceptsPeerRequest("CmdOnSyncDataRequest")) return;
    OnSyncDataRequest();
}
void Golfer::RpcOnSyncDataRequestBody() {
    if (!isServer()) OnSyncDataRequest();
}
void Golfer::CmdSetGameEndRequestBody() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The peer asks this only once the game is over; before that it would
    // end the host's game with no result.
    if (gm->GameState() != EGameState::End) {
        world().log.Warning("CmdSetGameEndRequest refused: the game is not over");
        return;
    }
    gm->ReturnToMainScene();
}
void Golfer::RpcSetGameEndReqeustBody() {
    if (isServer()) return;
    if (GameManager* gm = GameManager::Instance()) gm->ReturnToMainScene();
}
void Golfer::CmdOnLoadPlayFabSyncDataBody() {
    if (!AcceptsPeerRequest("CmdOnLoadPlayFabSyncData")) return;
    LoadOtherSyncData();
}
void Golfer::RpcOnLoadPlayFabSyncDataBody() {
    if (!isServer()) LoadOtherSyncData();
}
void Golfer::CmdUpdateSyncDataBody(SyncDataSnapshot data) {
    if (!data.IsWellFormed()) {
        world().log.Warning("CmdUpdateSyncData refused: state out of range or not a number");
        return;
    }
    ReceiveSyncData(data);
}
void Golfer::RpcUpdateSyncDataBody(SyncDataSnapshot data) {
    if (isServer()) return;
    if (!data.IsWellFormed()) {
        world().log.Warning("RpcUpdateSyncData refused: state out of range or not a number");
        return;
    }
    ReceiveSyncData(data);
}

}  // namespace Vantor
