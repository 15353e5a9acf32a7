#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/net/MessageId.h"
#include "engine/net/NetworkBehaviour.h"
#include "game/core/EBallFlightType.h"
#include "game/core/EFieldType.h"
#include "game/core/EGameState.h"
#include "game/core/ItemImagesData.h"

namespace Engine {
class Material;
}

namespace Vantor {

class GolfBall;
class Golfer;
class MatchMode;
class MatchParticipant;
namespace UI {
class MatchHUD;
class MatchBallList;
}  // namespace UI

// The match flow of a course scene: the host walks the game states, every
// device changes turns in the same golfer order, counts the shots, runs the
// turn timer and holds the wind. The host's timer and wind prevail.
class GameManager : public Engine::Cloneable<GameManager, Engine::Net::NetworkBehaviour> {
public:
    // Dirty bits of the two synchronised variables.
    static constexpr uint32_t kTimerBit = 1, kWindBit = 2;
    // The sky turns this many degrees per second.
    static constexpr float SkyDegreesPerSecond = 0.45f;
    // A game has at most two golfers: the two participants.
    static constexpr size_t kMaxGolfers = 2;

    GameManager();

    // The manager of the loaded course scene on the current World, or none.
    static GameManager* Instance();
    // The running game's mode; none after the scene is gone.
    static MatchMode* GameMode();

    // Scene-set and public fields.
    Engine::Event<> eventSetupMap;
    Engine::Event<> onReset;
    std::vector<std::string> descList, descValueList;
    std::map<std::string, std::string> dicSyncData;
    Engine::Ref<Engine::GameObject> RespawnTr;
    ItemImagesData itemImageDatas;
    bool IsDropGame = false, IsDropWin = false;
    bool IsUsedBall = false;

    // Lookups.
    bool IsMyTurn() const;
    Golfer* GetOwnerGolfer() const;
    Golfer* GetOtherGolfer() const;
    Golfer* GetGolferByID(int id) const;
    MatchParticipant* GetCurrentPlayer() const;
    GolfBall* CurrentBall() const;
    Golfer* CurrentGolfer() const { return currentGolfer.Get(); }
    const std::vector<Engine::Ref<Golfer>>& GolferList() const { return golferList; }
    EGameState GameState() const { return gameState; }
    bool IsPlayReady() const { return gameState == EGameState::Ready; }
    bool IsGameplaying() const;
    Engine::Vector3 WindVector() const { return windVector; }
    float Timer() const { return timer; }
    int RoundCount() const { return roundCount; }
    int CurrentGolferId() const { return currentGolferId; }
    int PerfectCount() const { return perfectCount; }
    int FairwayCount() const { return fairwayCount; }
    float SkyboxRunTime() const { return skyboxRunTime; }
    UI::MatchHUD* HUD() const { return gameHUD.Get(); }
    UI::MatchBallList* BallList() const { return uIBallList.Get(); }

    // Small operations.
    void SetGameState(EGameState state);
    void SetGameReady() { SetGameState(EGameState::Ready); }
    void SetRoundCount(int value);
    void SetEnableControl(bool value);
    void AddGolfer(Golfer* golfer);
    void SetSwitchGolfer(int id, Golfer* golfer);
    void SetForceCurrentGolfer(Golfer* golfer);
    void RemoveOtherGolfer();
    void UpdateWindInfo();
    void Reset();
    void ResetTurn();
    void ReturnToMainScene();
    void StartWaitChangeTurn();
    void StopWaitChangeTurn();
    void OwnerPlayerSetup();
    void SyncState(EGameState newState) { gameState = newState; }
    void SetTimer(float value) { timer = value; }

    // Turns and the game.
    void ChangeTurn();
    void OnShooting(EBallFlightType flightType, bool isPerfectShot);
    void OnPerfectShot(bool isPerfect);
    void OnFairway(bool isFairway);
    void OnTimeOut();
    void GetPlayerStateComplete(const std::string& state);
    void SetupNextTurnToClient(Engine::Vector3 ballPosition, EFieldType fieldType);
    void OnNotMatchRound(int round, int golferId);
    void OnDropOtherPlayer();
    void SetForceGameEnd();
    void OnSingleplayRestart();
    void ConsumeGolfTeeItem();

    // Match sync data.
    void SetBallCountStatus(bool isSuccess);
    void SetDicSyncData(const std::string& key, const std::string& value);
    void UpdatePlayFabSyncData(std::function<void()> resultCallback);
    void SetSyncData(const std::map<std::string, std::string>& dicData);
    static std::map<std::string, std::string> NewSyncData();

    // Messages.
    void CmdSetupNextTurn(Engine::Vector3 ballPosition, EFieldType fieldType) {
        Send<&GameManager::CmdSetupNextTurnBody>(ballPosition, fieldType);
    }
    void RpcEnterScene(const std::string& syncTeeName) {
        Send<&GameManager::RpcEnterSceneBody>(syncTeeName);
    }
    void RpcOnStartUp(int disableGolferIndex) {
        Send<&GameManager::RpcOnStartUpBody>(disableGolferIndex);
    }
    void RpcOnGameStartRequest() { Send<&GameManager::RpcOnGameStartRequestBody>(); }
    void RpcSetupNextTurn(float ballDistance, EFieldType fieldType) {
        Send<&GameManager::RpcSetupNextTurnBody>(ballDistance, fieldType);
    }
    void RpcStartRematch() { Send<&GameManager::RpcStartRematchBody>(); }
    // The host has opened the turn after `round` ended shots.
    void RpcOpenNextTurn(int round) { Send<&GameManager::RpcOpenNextTurnBody>(round); }

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnStartClient() override;
    const Engine::Net::MessageTable& Messages() const override;

protected:
    void RegisterSyncVars(Engine::Net::SyncVarList& vars) override;

private:
    void HostStateWalk();
    void StartNewTurn(Golfer* golfer);
    void EndOfTurn(float distance, EFieldType fieldType);
    Engine::Routine WaitChangeTurn();
    Engine::Routine RetryOwnerPlayerSetup();

    void CmdSetupNextTurnBody(Engine::Vector3 ballPosition, EFieldType fieldType);
    void RpcEnterSceneBody(std::string syncTeeName);
    void RpcOnStartUpBody(int disableGolferIndex);
    void RpcOnGameStartRequestBody();
    void RpcSetupNextTurnBody(float ballDistance, EFieldType fieldType);
    void RpcStartRematchBody();
    void RpcOpenNextTurnBody(int round);

    Engine::Net::SyncVar<float> timer;
    Engine::Net::SyncVar<Engine::Vector3> windVector;
    EGameState gameState = EGameState::Enter;
    Engine::Ref<UI::MatchHUD> gameHUD;
    Engine::Ref<UI::MatchBallList> uIBallList;
    std::vector<Engine::Ref<Golfer>> golferList;
    int currentGolferId = 0;
    Engine::Ref<Golfer> currentGolfer;
    Engine::Material* skyboxMat = nullptr;  // taken on the first frame
    float skyboxRunTime = 0;
    int roundCount = 0;
    int perfectCount = 0, fairwayCount = 0;
    Engine::RoutineHandle waitChangeTurn{};
    bool resetChainBound = false;

public:
    // Every message once: wire name, listed id, body.
    static constexpr auto kMessages = Engine::Net::DeclareMessages(
        "GameManager",
        Engine::Net::Message<&GameManager::CmdSetupNextTurnBody>("CmdSetupNextTurn", 0x345c2df2u),
        Engine::Net::Message<&GameManager::RpcEnterSceneBody>("RpcEnterScene", 0x92d818c5u),
        Engine::Net::Message<&GameManager::RpcOnStartUpBody>("RpcOnStartUp", 0x7149856du),
        Engine::Net::Message<&GameManager::RpcOnGameStartRequestBody>("RpcOnGameStartRequest",
                                                                      0xce071c0fu),
        Engine::Net::Message<&GameManager::RpcSetupNextTurnBody>("RpcSetupNextTurn", 0xce8575dcu),
        Engine::Net::Message<&GameManager::RpcStartRematchBody>("RpcStartRematch", 0x2aff5ca1u),
        Engine::Net::Message<&GameManager::RpcOpenNextTurnBody>("RpcOpenNextTurn", 0xdb2c966bu));

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields = Engine::SceneFields<GameManager>();
};

}  // namespace Vantor
