#pragma once
#include <coroutine>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/EAILevel.h"
#include "game/core/Golfer.h"

namespace Vantor {

class GameManager;
namespace UI {
class UIController;
class MatchBallList;
struct BallScroller;
}  // namespace UI

// The computer opponent's golfer. It plays through the same paths as a
// human: it reads the markers and the wind, picks a ball in the opponent's
// ball list, turns the shot camera, drags the swing controller's ball with a
// virtual finger and releases while the arrow swings, at a moment its level
// decides. Runs on the host as a chain of routines, one state at a time.
class AIGolfer : public Engine::Cloneable<AIGolfer, Golfer> {
public:
    enum class EState : int32_t {
        None = 0,
        Ready = 1,
        Idle = 2,
        Pregame = 3,
        Focus = 4,
        SelectItem = 5,
        Aim = 6,
        Pull = 7,
        Shooting = 8
    };

    AIGolfer() = default;
    ~AIGolfer() override;

    // Scene-set: the camera-rotation input per frame while turning to the target.
    float targetRotSpeed = 0.2f;

    // Golfer.
    void Start() override;
    void Setup(Engine::GameObject* startTr) override;
    void ResetControl() override;
    void StartTurn() override;

    // Read-outs.
    EState State() const { return state; }
    EState CurrentRoutineState() const { return currentStateKind; }
    EAILevel Level() const { return level; }
    void SetLevel(EAILevel value) { level = value; }
    float DriverDist() const { return driverDist; }
    float BaseDriverDist() const { return baseDriverDist; }
    float DistanceWeight() const { return distanceWeight; }
    float DirectionWeight() const { return directionWeight; }
    float WindWeight() const { return windWeight; }
    const std::string& SelectedItemId() const { return selectedItemId; }
    const std::string& SelectedBallId() const { return selectedBallId; }
    Engine::Vector3 OriginTargetPos() const { return originTargetPos; }
    Engine::Vector2 CurrentPullingPos() const { return currentPullingPos; }
    Engine::Vector2 TargetPullingPos() const { return targetPullingPos; }
    Engine::GameObject* TargetGuideTr() const { return targetGuideTr.Get(); }
    const std::vector<Engine::Ref<Engine::GameObject>>& GuideTrList() const { return guideTrList; }
    const std::vector<std::string>& ListBallId() const { return listBallId; }
    int TargetGuideIndex() const { return targetGuideIndex; }
    // How many state steps the turn loops have run.
    int stateSteps = 0;
    // How many times the camera turn gave up on a target beyond the orbit.
    int focusGiveUps = 0;

    // The turn's reading of the course, the wind and the balls.
    void SetupFieldGuideList();
    void SetEnviormentWeight();
    void OnSelectedItem();
    Engine::GameObject* GetNearestGuideTr(float driverDist) const;
    Engine::GameObject* GetNearestSecondGuideTr(float driverDist) const;
    Engine::GameObject* GetNearestGuideTr(Engine::Vector3 targetPos) const;
    Engine::GameObject* GetFieldPointIndex();
    bool IsHitFairway(Engine::Vector3 targetPosition) const;
    float GetWindLerpPositionX() const;
    float GetTargetAngle(Engine::Vector3 targetPos) const;
    Engine::Vector2 GetTargetPullPoisition() const;
    bool IsShootingReady() const;
    // The release chance of one check at an arrow angle, and the level's
    // bonus inside the perfect zone.
    float GetShootingChance(float aimAngle) const;
    float GetPerfectShootingChance() const;
    // One release check at an arrow angle against a noted cross wind x
    // (draws from the World's random source where the level asks for it).
    bool CheckRelease(float aimAngle, float windX) const;
    void DoShooting();
    void SetSelectedItemList(const std::string& itemId);

    // For the checks: set the wind allowance's inputs without a manager.
    void SetDistanceWeights(float distance, float wind) {
        distanceWeight = distance;
        windWeight = wind;
    }
    void SetSelectedBallId(const std::string& id) { selectedBallId = id; }
    void SetDriverDist(float d) { driverDist = baseDriverDist = d; }
    void SetTargetGuideTr(Engine::GameObject* marker) { targetGuideTr = marker; }
    void SetListBallId(std::vector<std::string> ids) { listBallId = std::move(ids); }
    // The aim point's sideways allowance for a wind (x side, y power) and a
    // ball's "WIND" stat in percent.
    static float WindAllowance(Engine::Vector3 wind, float windStat);

protected:
    // The computer reads no touches.
    void UpdateInput() override {}

private:
    // A state's routine, stepped by hand by the turn loop, which then waits
    // for whatever the step asked for. State routines await only the plain
    // waits (never a nested routine), so one coroutine frame is all there is.
    class StateRoutine {
    public:
        StateRoutine() = default;
        explicit StateRoutine(Engine::Routine r) : h_(r.Release()) {}
        StateRoutine(StateRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
        StateRoutine& operator=(StateRoutine&& o) noexcept {
            if (this != &o) {
                Reset();
                h_ = std::exchange(o.h_, {});
            }
            return *this;
        }
        ~StateRoutine() { Reset(); }
        explicit operator bool() const { return static_cast<bool>(h_); }
        // One step; false once the routine has finished.
        bool MoveNext();
        const Engine::Routine::promise_type& Promise() const { return h_.promise(); }
        void Reset() {
            if (h_) std::exchange(h_, {}).destroy();
        }

    private:
        Engine::Routine::Handle h_;
    };

    void WakeUp();
    Engine::Routine WaitForWakeUp();
    Engine::Routine OnUpdate();
    void OnChangeState(EState newState);
    Engine::Routine MakeStateRoutine(EState s);
    Engine::Routine OnPregame();
    Engine::Routine OnRotateCamera();
    Engine::Routine OnSelectItem();
    Engine::Routine OnPulling();
    Engine::Routine OnShooting();
    float BallStat(const char* key) const;
    void ShowPopupAndDisconnect(bool notice, const std::string& text);

    EState state = EState::None;
    EAILevel level = EAILevel::Rookie;
    Engine::Ref<GameManager> gameManagerInst;
    Engine::Ref<UI::UIController> controllerUI;
    Engine::Ref<UI::MatchBallList> ballListUI;
    Engine::Vector2 currentPullingPos;
    Engine::Vector2 targetPullingPos;
    Engine::Vector3 originTargetPos;
    std::vector<Engine::Ref<Engine::GameObject>> guideTrList;
    Engine::Ref<Engine::GameObject> targetGuideTr;
    int32_t targetGuideIndex = 0;
    std::string selectedItemId;
    std::string selectedBallId;
    float distanceWeight = 0, directionWeight = 0, windWeight = 0;
    float driverDist = 0;
    // The target distance before any ball: each turn builds on it, so the
    // target does not grow from turn to turn.
    float baseDriverDist = 0;
    StateRoutine currentState;
    EState currentStateKind = EState::None;
    // A state asked for while its predecessor runs; taken over after the step.
    StateRoutine pendingState;
    EState pendingStateKind = EState::None;
    bool hasPendingState = false;
    bool stepping = false;
    std::vector<std::string> listBallId;
    Engine::RoutineHandle wakeRoutine{};
    Engine::RoutineHandle loopRoutine{};

public:
    // What a copy made by Instantiate takes over from its template.
    static constexpr auto kSceneFields =
        Engine::SceneFields<AIGolfer>(Golfer::kSceneFields, &AIGolfer::targetRotSpeed);
};

}  // namespace Vantor
