/*
 * Plays the computer opponent's turn as a chain of coroutines, one for each step of the shot.
 * Setup must run first, as it collects the distance markers and the balls the later steps choose
 * from. StartTurn wakes the golfer, and after a pause OnUpdate steps the current state routine by
 * hand and waits on its behalf. The states run from choosing a target and ball, through turning
 * the camera and showing the ball list, to pulling and releasing. They pass their results on
 * through members such as originTargetPos, selectedBallId and the weights, and hand over through
 * OnChangeState.
 */
#include "game/core/AIGolfer.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/CameraController.h"
#include "game/core/ComputerOpponent.h"
#include "game/core/FMath.h"
#include "game/core/FieldDefine.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/InputControl.h"
#include "game/core/MatchAccount.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchInventory.h"
#include "game/core/MatchParticipant.h"
#include "game/core/MatchScreens.h"
#include "game/core/StatDefine.h"
#include "game/core/MatchBallList.h"
#include "game/core/UIController.h"

namespace Vantor {

using Engine::Vector2;
using Engine::Vector3;

namespace {

// A marker's name read as a number ("250", "252.5"); none for other names.
bool MarkerDistance(const std::string& name, float& out) {
    // The classic locale keeps the point as the decimal sign whatever the global locale is.
    // Reading stops at the first character that does not fit, so "250 (1)" also gives 250.
    std::istringstream in(name);
    in.imbue(std::locale::classic());
    float v = 0;
    in >> v;
    if (in.fail()) return false;
    out = v;
    return true;
}

float MarkerDistanceOr0(const Engine::GameObject* marker) {
    float d = 0;
    if (marker) MarkerDistance(marker->name, d);
    return d;
}

// Sign with 0 counting as positive.
float SignOf(float v) {
    return v >= 0 ? 1.f : -1.f;
}

}  // namespace

// --- the hand-stepped state routine -------------------------------------------------

bool AIGolfer::StateRoutine::MoveNext() {
    // Returns true only while the routine is paused at a wait. An empty handle and a finished
    // routine both give false, so the turn loop can call this without testing for either.
    if (!h_ || h_.done()) return false;
    h_.resume();
    // An exception in a state routine is kept in its promise; rethrowing it here carries it into
    // the turn loop instead of losing it.
    if (h_.promise().error) std::rethrow_exception(h_.promise().error);
    return !h_.done();
}

AIGolfer::~AIGolfer() = default;

// --- the golfer's virtual steps -------------------------------------------------------

void AIGolfer::Start() {
    // Taking over a dropped human in a running game: the manager lists this
    // golfer in the human's place already.
    GameManager* gm = GameManager::Instance();
    if (gm && gm->IsGameplaying()) return;
    Golfer::Start();
}

void AIGolfer::Setup(Engine::GameObject* startTr) {
    if (!isInitialize && golferId >= 0) Initialize();
    GolfTeeManager::Instance()->SetupGolfTee(golferId, SelectedGolfTeeID());

    gameManagerInst = GameManager::Instance();
    const MatchScreens& screens = MatchScreens::Of(world());
    controllerUI = screens.Screen<UI::UIController>(UI::UIController::Id);
    ballListUI = screens.Screen<UI::MatchBallList>("ballList");

    const MatchConnection& connection = MatchConnection::Of(world());
    if (auto* ai = dynamic_cast<const ComputerOpponent*>(connection.OtherParticipant())) {
        if (!hasItemInfo) {
            // Without item info there is no avatar or tee to carry over, so the match ends with a
            // notice and the setup stops before any ball is spawned.
            ShowPopupAndDisconnect(true, "DISCONNECT_YOUR_PLAYER");
            return;
        }
        // Avatar and tee stay as they were; the driver and its level are replaced by those of the
        // computer opponent.
        hasItemInfo = HasItemInfo(hasItemInfo->_avatarId, ai->GetDriverID(),
                                  std::to_string(ai->GetUsedDriverLevel()), hasItemInfo->_teeId);
        level = ai->Level();
    }

    SetupFieldGuideList();

    listBallId =
        ballListUI ? ballListUI->GetListOtherItemId() : std::vector<std::string>{};
    // This is the ball OnSelectItem compares the choice with, so the ball list is not opened on
    // the first turn if the default ball is chosen.
    selectedItemId = MatchAccount::Of(world()).GetDefaultBallId();
    state = EState::Ready;
    SpawnGolfBalls(startTr);
}

void AIGolfer::ResetControl() {
    Golfer::ResetControl();
    // WakeUp ignores a turn start in any other state, so Ready has to be restored between turns.
    state = EState::Ready;
}

void AIGolfer::StartTurn() {
    Golfer::StartTurn();
    WakeUp();
}

void AIGolfer::ShowPopupAndDisconnect(bool notice, const std::string& key) {
    // Captures nothing and looks the world up when it runs, because the popup may call it after
    // this golfer is gone.
    auto disconnect = [] {
        if (Engine::World* w = Engine::World::CurrentOrNull()) MatchConnection::Of(*w).Disconnect();
    };
    MatchScreens& screens = MatchScreens::Of(world());
    if (notice) {
        std::string text = screens.PopupText(key);
        if (text.empty()) text = key;
        screens.ShowNotice(text, disconnect);
        return;
    }
    // When no error popup could be shown, nothing would call the callback later, so the disconnect
    // happens at once.
    if (!screens.ShowError(key, disconnect)) disconnect();
}

// --- markers -----------------------------------------------------------------------------

void AIGolfer::SetupFieldGuideList() {
    GolfTeeManager* tees = GolfTeeManager::Instance();
    if (!tees->FieldGuide) tees->SetupFieldGuide();
    Engine::GameObject* guide = tees->FieldGuide.Get();
    if (!guide) {
        ShowPopupAndDisconnect(false, "Failed setup game");
        return;
    }
    guideTrList.clear();
    std::vector<Engine::GameObject*> all;
    guide->ForEachInHierarchy([&](Engine::GameObject& g) { all.push_back(&g); });

    int driverLevel = 1;
    // stoi throws on empty text, text without a leading number and values out of range; all of
    // these fall back to level 1.
    try {
        driverLevel = std::stoi(selectedDriverLevel());
    } catch (...) {
        driverLevel = 1;
    }
    driverDist =
        MatchInventory::Of(world()).GetItemUpgradeLevelDistance(SelectedDriverID(), driverLevel) *
        1.2f;
    baseDriverDist = driverDist;

    // The markers from the second to the last but one, within 100 of the target.
    for (size_t i = 1; i + 1 < all.size(); ++i) {
        float d = MarkerDistanceOr0(all[i]);
        // Stopping here relies on the markers being listed by rising distance. With an upgrade
        // distance of 200, driverDist is 240 and the markers from 140 to 340 are kept.
        if (d > driverDist + 100) break;
        if (d >= driverDist - 100) guideTrList.emplace_back(all[i]);
    }
    // With no marker in range, up to four entries after the first are taken, so the golfer still
    // has something to aim at unless the guide holds a single object.
    if (guideTrList.empty())
        for (size_t i = 1; i <= 4 && i < all.size(); ++i) guideTrList.emplace_back(all[i]);
}

// Compares the distances in the markers' names, not their positions. On a tie the earlier marker
// wins, and with no live marker the result is null.
Engine::GameObject* AIGolfer::GetNearestGuideTr(float dist) const {
    Engine::GameObject* best = nullptr;
    float bestGap = std::numeric_limits<float>::infinity();
    for (const auto& m : guideTrList) {
        if (!m) continue;
        float gap = std::fabs(MarkerDistanceOr0(m.Get()) - dist);
        if (gap < bestGap) {
            bestGap = gap;
            best = m.Get();
        }
    }
    return best;
}

Engine::GameObject* AIGolfer::GetNearestSecondGuideTr(float dist) const {
    if (guideTrList.empty()) return nullptr;
    const std::string targetName = targetGuideTr ? targetGuideTr->name : std::string();
    int j = 0;
    for (size_t i = 0; i < guideTrList.size(); ++i)
        if (guideTrList[i] && guideTrList[i]->name.find(targetName) != std::string::npos) {
            j = static_cast<int>(i);
            break;
        }
    // Picks the target's neighbour on the side where dist lies. With markers 200, 220 and 240,
    // target 220 and dist 226, the index goes from 1 to 2 and gives 240; a dist of 220 or less
    // gives 200.
    j += MarkerDistanceOr0(targetGuideTr.Get()) < dist ? 1 : -1;
    // At either end of the list the clamp can give back the target itself, and the midpoint taken
    // in OnPregame is then the target's own position.
    j = std::clamp(j, 0, static_cast<int>(guideTrList.size()) - 1);
    return guideTrList[j].Get();
}

Engine::GameObject* AIGolfer::GetNearestGuideTr(Vector3 targetPos) const {
    Engine::GameObject* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    for (const auto& m : guideTrList) {
        if (!m) continue;
        float d = Vector3::Distance(m->transform().position(), targetPos);
        if (d < bestDist) {
            bestDist = d;
            best = m.Get();
        }
    }
    return best;
}

Engine::GameObject* AIGolfer::GetFieldPointIndex() {
    if (guideTrList.empty()) return nullptr;
    targetGuideIndex = world().random.Range(0, static_cast<int>(guideTrList.size()));
    return guideTrList[targetGuideIndex].Get();
}

// The ray goes straight down, so the point must lie above the ground to be judged. Hitting nothing
// counts as no fairway.
bool AIGolfer::IsHitFairway(Vector3 p) const {
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(p, Vector3::down(), hit)) return false;
    return hit.layer == FieldDefine::FAIRWAY || hit.layer == FieldDefine::FAIRWAY2;
}

// --- the turn's reading ---------------------------------------------------------------------

float AIGolfer::BallStat(const char* key) const {
    return MatchCatalog::Of(world()).GetCatalogCustomDataFloat(selectedBallId, key);
}

// Judges how the course bends beyond the target, from up to three markers after it, and how strong
// the side wind is. OnSelectedItem and the pull compare the two results, so this must run once the
// target is set.
void AIGolfer::SetEnviormentWeight() {
    distanceWeight = directionWeight = windWeight = 0;
    if (targetGuideTr) {
        int i = 0;
        for (size_t k = 0; k < guideTrList.size(); ++k)
            if (guideTrList[k] && guideTrList[k]->name == targetGuideTr->name) {
                i = static_cast<int>(k);
                break;
            }
        ++i;
        const float targetX = targetGuideTr->transform().position().x;
        for (int round = 0; round < 3; ++round) {
            if (i >= static_cast<int>(guideTrList.size()) || !guideTrList[i]) continue;
            float dx = guideTrList[i]->transform().position().x - targetX;
            directionWeight += SignOf(dx);
            // Sideways shifts under 50 add to the weight and larger ones take away. Shifts of 10,
            // 20 and -80 give 10 + 20 - 80 = -50, and a direction weight of 1 + 1 - 1 = 1.
            distanceWeight += std::fabs(dx) < 50 ? std::fabs(dx) : -std::fabs(dx);
            ++i;
        }
    }
    GameManager* gm = gameManagerInst ? gameManagerInst.Get() : GameManager::Instance();
    Vector3 wind = gm ? gm->WindVector() : Vector3{};
    // Zero when the wind has no sideways part, which makes the ball scoring ignore the wind stat.
    // A wind with x 0.5 and y 4 gives 20.
    windWeight = std::fabs(wind.x) * wind.y * 10;
}

// Scores the listed balls by their stats and keeps the best in selectedBallId. The factors apply
// to the running total, not just to the stat at hand, so the order of the keys matters. With
// distance weight 30 and wind weight 20, a ball with wind 10 and distance 5 scores (10 + 5) * 2 =
// 30 when wind comes first, but 5 * 2 + 10 = 20 when distance does.
void AIGolfer::OnSelectedItem() {
    GameManager* gm = gameManagerInst ? gameManagerInst.Get() : GameManager::Instance();
    static const std::vector<std::string> kDefaultKeys{
        StatDefine::STAT_WIND,        StatDefine::STAT_DISTANCE, StatDefine::STAT_CONCENTRATION,
        StatDefine::STAT_COINBONUS,   StatDefine::STAT_TIME,     StatDefine::STAT_BACKSPIN,
        StatDefine::STAT_BUNKERIGNORE};
    const std::vector<std::string>& keys = gm ? gm->descList : kDefaultKeys;
    const MatchCatalog& catalog = MatchCatalog::Of(world());
    float best = 0;
    for (const std::string& id : listBallId) {
        if (id.empty()) continue;
        float s = 0;
        for (const std::string& key : keys) {
            if (key.empty()) continue;
            float v = catalog.GetCatalogCustomDataFloat(id, key);
            if (v == 0) continue;
            if (key == StatDefine::STAT_WIND) {
                if (windWeight != 0) {
                    s += v;
                    if (distanceWeight < windWeight) s *= 1.5f;
                }
            } else if (key == StatDefine::STAT_DISTANCE) {
                s += v;
                if (distanceWeight > windWeight) s *= 2;
            } else if (key == StatDefine::STAT_CONCENTRATION) {
                s += v;
            } else if (key == StatDefine::STAT_BACKSPIN) {
                s += 0.3f * v;
            } else {
                s += 0.5f * v;
            }
        }
        // A ball must score above zero and beat the earlier ones, so ties keep the first. If none
        // scores, the ball chosen before stays.
        if (s > best) {
            best = s;
            selectedBallId = id;
        }
    }
}

float AIGolfer::GetWindLerpPositionX() const {
    GameManager* gm = gameManagerInst ? gameManagerInst.Get() : GameManager::Instance();
    Vector3 wind = gm ? gm->WindVector() : Vector3{};
    return WindAllowance(wind, BallStat(StatDefine::STAT_WIND));
}

// The ball's wind stat is a percentage taken off the wind. With x 1, y 5 and a stat of 20, the 5
// shrinks to 4, a is 0.024 and the result is about -22, an aim to the left. A stat of 100 cancels
// the shift.
float AIGolfer::WindAllowance(Vector3 wind, float windStat) {
    // 306 × 3 yards at full strength, against the wind's side.
    float a = wind.x * (wind.y - 0.01f * wind.y * windStat) * 0.006f;
    return -918.f * a;
}

// The result is a sideways distance in the camera's own space, not degrees: positive is to the
// right. Without a camera it is 0, which OnRotateCamera takes as already on target.
float AIGolfer::GetTargetAngle(Vector3 targetPos) const {
    if (!camCtrl) return 0;
    return camCtrl->transform().InverseTransformPoint(targetPos).x;
}

// The pull goes from y 0.5 down to 0. When wind outweighs distance it ends up to 0.1 short of
// that, which varies the shot.
Vector2 AIGolfer::GetTargetPullPoisition() const {
    if (distanceWeight < windWeight) return {0.5f, world().random.Range(0.f, 0.1f)};
    return {0.5f, 0.f};
}

// The pull closes a fraction of the gap in each step and may never land exactly on the target,
// hence the tolerance.
bool AIGolfer::IsShootingReady() const {
    return Vector2::Distance(currentPullingPos, targetPullingPos) <= 0.05f;
}

float AIGolfer::GetPerfectShootingChance() const {
    switch (level) {
        case EAILevel::Rookie:
            return 1;
        case EAILevel::Champion:
            return 20;
        case EAILevel::Pro:
        case EAILevel::None:
        default:
            return 5;
    }
}

// Pro and Champion measure from 15, so their chance is highest at the centre and falls to 0 at the
// edge; the others measure from 5. At an aim of 3, a Pro gets 12 + 5 = 17 and a Rookie 2 + 1 = 3.
float AIGolfer::GetShootingChance(float aim) const {
    const bool skilled = level == EAILevel::Pro || level == EAILevel::Champion;
    const float k = skilled ? 15.f : 5.f;
    float chance = std::fabs(std::fabs(aim) - k);
    if (aim >= -5 && aim <= 5) chance += GetPerfectShootingChance();
    return chance;
}

// Decides a single check of the swinging arrow; OnShooting repeats it until it succeeds. Beyond 15
// to either side no level releases.
bool AIGolfer::CheckRelease(float aim, float windX) const {
    if (aim < -15 || aim > 15) return false;
    const bool perfect = aim >= -5 && aim <= 5;
    if (level != EAILevel::Pro && level != EAILevel::Champion)
        return FMath::GetRandomStatus(15, GetShootingChance(aim));
    // Skilled levels take a centred arrow at once when there is no side wind to allow for.
    if (perfect && windX == 0) return true;
    if (!FMath::GetRandomStatus(15, GetShootingChance(aim))) return false;
    // Off the centre, a skilled golfer accepts only an aim that leans against the wind: with windX
    // 0.4 an aim of -8 passes and one of 8 does not.
    return perfect || (windX != 0 && SignOf(windX) != SignOf(aim));
}

void AIGolfer::DoShooting() {
    StartShooting();
    if (inputCtrl) inputCtrl->Reset(true);
    // Ready stands for no routine at all, so the turn loop only idles after the shot until the
    // turn passes on.
    OnChangeState(EState::Ready);
}

void AIGolfer::SetSelectedItemList(const std::string& itemId) {
    if (ballListUI) ballListUI->SelectOtherBall(itemId);
}

// --- the turn ----------------------------------------------------------------------------------

void AIGolfer::WakeUp() {
    if (state != EState::Ready) return;
    currentPullingPos = {0.5f, 0.5f};
    // When called from within a state step, the running routine must not be reset directly, so the
    // clearing goes through the pending slot.
    if (stepping) {
        OnChangeState(EState::Ready);
    } else {
        currentState.Reset();
        currentStateKind = EState::None;
        pendingState.Reset();
        hasPendingState = false;
    }
    // One turn loop at a time.
    StopCoroutine(loopRoutine);
    StopCoroutine(wakeRoutine);
    wakeRoutine = StartCoroutine(WaitForWakeUp());
}

Engine::Routine AIGolfer::WaitForWakeUp() {
    co_await Engine::WaitForSeconds{world().random.Range(1.f, 2.f)};
    // Only the routine changes: `state` gates the turn start and stays Ready.
    OnChangeState(EState::Pregame);
    loopRoutine = StartCoroutine(OnUpdate());
}

Engine::Routine AIGolfer::MakeStateRoutine(EState s) {
    switch (s) {
        case EState::Pregame:
            return OnPregame();
        case EState::Focus:
            return OnRotateCamera();
        case EState::SelectItem:
            return OnSelectItem();
        case EState::Pull:
            return OnPulling();
        case EState::Shooting:
            return OnShooting();
        default:
            return {};
    }
}

// Swaps the routine and leaves the member state untouched. None, Idle and Aim have no routine and
// are ignored, while Ready removes the current one.
void AIGolfer::OnChangeState(EState s) {
    if (s == EState::None || s == EState::Idle || s == EState::Aim) return;
    StateRoutine next = s == EState::Ready ? StateRoutine() : StateRoutine(MakeStateRoutine(s));
    EState kind = s == EState::Ready ? EState::None : s;
    if (stepping) {
        // The running routine cannot be destroyed from inside itself: the turn
        // loop takes the new one over once this step returns.
        pendingState = std::move(next);
        pendingStateKind = kind;
        hasPendingState = true;
        return;
    }
    currentState = std::move(next);
    currentStateKind = kind;
}

// Drives the state routines by hand, so that a state can be replaced between two steps. It ends as
// soon as the player's turn begins or the game manager is gone, which is checked before each step.
Engine::Routine AIGolfer::OnUpdate() {
    co_await Engine::WaitForSeconds{1.5f};
    for (;;) {
        GameManager* gm = GameManager::Instance();
        if (!gm || gm->IsMyTurn()) co_return;
        using Wait = Engine::Routine::Wait;
        // A frame's wait is the default, so the loop idles instead of spinning when there is no
        // state or the state has just changed.
        Wait wait = Wait::Frame;
        float seconds = 0;
        Engine::WaitCondition condition;
        if (currentState) {
            stepping = true;
            ++stateSteps;
            bool running = currentState.MoveNext();
            stepping = false;
            // A queued state wins over whatever the old routine asked for, so that routine's last
            // wait is dropped. OnPulling depends on this, as its own loop has no exit.
            if (hasPendingState) {
                // A new state starts on the next frame.
                currentState = std::move(pendingState);
                currentStateKind = pendingStateKind;
                hasPendingState = false;
            } else if (!running) {
                currentState.Reset();
                currentStateKind = EState::None;
            } else {
                // The paused routine leaves its wait request in the promise; it is copied here and
                // awaited below, since nothing else resumes that routine.
                const auto& p = currentState.Promise();
                wait = p.wait;
                seconds = p.seconds;
                condition = p.condition;
            }
        }
        switch (wait) {
            case Wait::Seconds:
                co_await Engine::WaitForSeconds{seconds};
                break;
            case Wait::Realtime:
                co_await Engine::WaitForSecondsRealtime{seconds};
                break;
            case Wait::Fixed:
                co_await Engine::WaitForFixedUpdate{};
                break;
            case Wait::Until:
                co_await Engine::WaitUntil{condition};
                break;
            case Wait::While:
                co_await Engine::WaitWhile{condition};
                break;
            default:
                co_await Engine::NextFrame{};
                break;
        }
    }
}

// --- the state routines -----------------------------------------------------------------------

Engine::Routine AIGolfer::OnPregame() {
    // The target is found twice. The first, from the driver alone, feeds the weights that choose
    // the ball; only then is the ball's distance stat known, and the second search uses it.
    targetGuideTr = GetNearestGuideTr(baseDriverDist);
    SetEnviormentWeight();
    OnSelectedItem();
    // Every turn aims from the driver's own distance plus this turn's ball.
    driverDist = (baseDriverDist + BallStat(StatDefine::STAT_DISTANCE)) * 1.2f;
    targetGuideTr = GetNearestGuideTr(driverDist);
    Engine::GameObject* second = GetNearestSecondGuideTr(driverDist);
    // Leaving without a new state ends the routine, and the turn loop then idles with no shot
    // taken.
    if (!targetGuideTr || !second) {
        world().log.Error("[AIGolfer] No marker to aim at");
        co_return;
    }
    const Vector3 targetPos = targetGuideTr->transform().position();
    Vector3 p = (targetPos + second->transform().position()) * 0.5f;
    // Lifted so that the downward rays of the fairway test start above the ground.
    p.y += 10;
    originTargetPos = p;

    int count = 0;
    bool horizontal = true, upper = true, horizontalResult = false;
    bool found = false;
    // Looks for fairway, one try a frame. It first moves x by 20 towards the target up to ten
    // times; if that fails it walks back along z by 30, at most nine steps or 270. Finding fairway
    // there restarts the count and the sideways test.
    while (count < 20) {
        if (horizontal) {
            if (IsHitFairway(p)) {
                horizontal = false;
                horizontalResult = true;
            } else if (count >= 10) {
                horizontal = false;
                horizontalResult = false;
            } else {
                p.x += 20 * SignOf(targetPos.x - p.x);
            }
        } else if (horizontalResult) {
            // From fairway at z 400 it tries 430 first. If that misses, the next round comes back
            // to 400 and accepts it.
            p.z += upper ? 30.f : -30.f;
            if (IsHitFairway(p)) {
                found = true;
                break;
            }
            upper = false;
        } else {
            p.z -= 30;
            if (IsHitFairway(p)) {
                horizontal = true;
                count = 0;
            }
        }
        ++count;
        co_await Engine::NextFrame{};
    }
    (void)found;
    // The flag is still set if the forward try hit or the search ran out before one. Then only the
    // sideways correction is kept, with the midpoint's z; otherwise the whole found point is used.
    if (upper)
        originTargetPos = {p.x, p.y, originTargetPos.z};
    else
        originTargetPos = p;
    // Added after the search, so the fairway is tested where the ball should land and not where
    // the golfer aims.
    originTargetPos.x += GetWindLerpPositionX();
    OnChangeState(EState::Focus);
}

// Turns the camera a step each frame until the target is within 1 unit of straight ahead. A
// missing camera or input control skips the turning, and the chain goes on in any case.
Engine::Routine AIGolfer::OnRotateCamera() {
    float offset = GetTargetAngle(originTargetPos);
    float lastYaw = camCtrl ? camCtrl->transform().eulerAngles().y : 0.f;
    int stillFrames = 0;
    for (;;) {
        if (offset >= -1 && offset <= 1) break;
        if (!camCtrl || !inputCtrl) break;
        const float before = offset;
        inputCtrl->SetCameraRotate(SignOf(offset) * targetRotSpeed);
        offset = GetTargetAngle(originTargetPos);
        // The orbit stops at its limit, and a turn may step over the narrow
        // window: either way this is as close as the camera gets, so the
        // golfer aims from here instead of waiting for the time-out.
        const float yaw = camCtrl->transform().eulerAngles().y;
        stillFrames =
            std::fabs(Engine::Mathf::DeltaAngle(yaw, lastYaw)) < 1e-4f ? stillFrames + 1 : 0;
        lastYaw = yaw;
        // An offset going from 2.5 to -1.8 has jumped the window, and turning back could swing to
        // and fro without end.
        if (stillFrames >= 3 || SignOf(before) != SignOf(offset)) {
            ++focusGiveUps;
            break;
        }
        co_await Engine::NextFrame{};
    }
    OnChangeState(EState::SelectItem);
}

Engine::Routine AIGolfer::OnSelectItem() {
    // The same ball as last time needs no visit to the list. Otherwise the pauses below add up to
    // between 3.8 and 6.2 seconds before the pull.
    if (selectedItemId == selectedBallId) {
        OnChangeState(EState::Pull);
        co_return;
    }
    selectedItemId = selectedBallId;
    co_await Engine::WaitForSeconds{world().random.Range(1.f, 2.f)};
    if (ballListUI) ballListUI->Show();
    co_await Engine::WaitForSeconds{world().random.Range(2.f, 3.f)};
    SetSelectedItemList(selectedItemId);
    if (ballListUI) ballListUI->Hide();
    co_await Engine::WaitForSeconds{world().random.Range(0.8f, 1.2f)};
    OnChangeState(EState::Pull);
}

Engine::Routine AIGolfer::OnPulling() {
    if (inputCtrl && Ball) inputCtrl->SetBallRotationY(Ball->transform().eulerAngles().y);
    co_await Engine::WaitForSeconds{1.2f};
    if (inputCtrl) inputCtrl->HasBall = true;
    if (controllerUI) controllerUI->SetActiveUI();
    targetPullingPos = GetTargetPullPoisition();
    for (;;) {
        const float dt = Engine::Time::deltaTime();
        // The step scales with the frame time, and y closes its gap twice as fast as x. At 0.02
        // seconds a frame, y goes from 0.5 to 0.48 for a target of 0, and comes within the
        // tolerance after a little over a second.
        currentPullingPos.x = Engine::Mathf::Lerp(currentPullingPos.x, targetPullingPos.x, dt);
        currentPullingPos.y = Engine::Mathf::Lerp(currentPullingPos.y, targetPullingPos.y, dt * 2);
        if (inputCtrl) inputCtrl->OnInput(currentPullingPos);
        GameManager* gm = GameManager::Instance();
        // Changing state does not leave this loop: the new state is queued, and OnUpdate drops
        // this routine once the step returns. When time runs out first, Ready ends the attempt
        // without a shot.
        if (IsShootingReady()) {
            OnChangeState(EState::Shooting);
        } else if (gm && gm->GameState() == EGameState::TimesUp) {
            OnChangeState(EState::Ready);
        }
        co_await Engine::NextFrame{};
    }
}

Engine::Routine AIGolfer::OnShooting() {
    GameManager* gm = GameManager::Instance();
    // Read once before the pause, so all release checks of this shot use the same wind.
    const float windX = gm ? gm->WindVector().x : 0.f;
    co_await Engine::WaitForSeconds{world().random.Range(1.5f, 3.f)};
    for (;;) {
        // The angle the shot flies with: positive leans right, as the wind's x.
        const float aim = inputCtrl ? inputCtrl->ArrowAngle() : 0.f;
        if (CheckRelease(aim, windX)) {
            DoShooting();
            co_return;
        }
        // The arrow is checked about twenty times a second, so even a small chance per check soon
        // leads to a release.
        co_await Engine::WaitForSeconds{0.05f};
    }
}

}  // namespace Vantor
