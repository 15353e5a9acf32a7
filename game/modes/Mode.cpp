/*
 * Carries a turn from its end to the opening of the next one for the modes built on top. OnTurnEnd
 * records the landing flag, passes the scored distance to the rule and refreshes the distance
 * display; a time-out takes the same road with distance 0. A derived mode then sets currentGolfer
 * and starts SetupNextTurn, which waits, clears that golfer's shot and changes the turn.
 * OpenNextTurn finally sets the game ready. Most steps tolerate a missing manager, display or
 * golfer by skipping their part.
 */
#include "game/modes/Mode.h"

#include <cmath>
#include <string>

#include "engine/scene/World.h"
#include "game/core/CameraController.h"
#include "game/core/DrawBallPath.h"
#include "game/core/MatchAvatar.h"
#include "game/core/MatchHUD.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/MatchAccount.h"
#include "game/core/Golfer.h"
#include "game/core/MatchConnection.h"
#include "game/core/SoundManager.h"
#include "game/core/TurnInfo.h"
#include "game/core/UIWind.h"
#include "game/modes/Rule.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIPopup.h"

namespace Vantor {

ERuleType Mode::RuleType() const {
    // The match is on the exact name of the rule's scene object; any other name gives AddOn, just
    // as a missing rule does.
    if (rule && rule->gameObject().name == ToString(ERuleType::LongHit)) return ERuleType::LongHit;
    return ERuleType::AddOn;
}

bool Mode::IsFieldIn(EFieldType type) {
    switch (type) {
        case EFieldType::Fairway:
        case EFieldType::Fairway2:
        case EFieldType::Rough:
        case EFieldType::Road:
        case EFieldType::Bunker:
        case EFieldType::Rock:
            return true;
        default:
            return false;
    }
}

float Mode::GetDistanceByField(EFieldType type, float dist) {
    return IsFieldIn(type) ? dist : 0.f;
}

// In the default rounding mode 250.5 becomes "250 YARD" and 251.5 becomes "252 YARD".
std::string Mode::DistanceText(float dist) {
    // Rounded as the turn record counts it (halves to even), so the popup and
    // the total agree.
    return std::to_string(static_cast<long long>(std::nearbyint(dist))) + " YARD";
}

void Mode::Initialize(GameManager* newGameManager, UI::MatchHUD* newGameInfo) {
    currentTurnCount = 0;
    gameManager = newGameManager;
    gameHUD = newGameInfo;
    if (drawPathObj) {
        Engine::GameObject* copy = world().Instantiate(drawPathObj->gameObject());
        drawPath = copy ? copy->GetComponent<DrawBallPath>() : nullptr;
        if (gameManager && drawPath) {
            // The reset callback keeps a Ref and asks it again on each call, so a replay object
            // that no longer resolves is skipped.
            Engine::Ref<DrawBallPath> path = drawPath;
            gameManager->onReset.Add([path] {
                if (DrawBallPath* p = path.Get()) p->Reset();
            });
        }
    }
    if (auto* im = InterfaceManager::Instance()) distancePopup = im->GetPopup("distance");
}

void Mode::Reset() {
    currentTurnCount = 0;
    if (!gameManager) return;
    int count = MatchConnection::Of(world()).ConnectPlayerCount();
    const auto& golfers = gameManager->GolferList();
    // Bounded by both the connected count and the list: two connected players with one golfer in
    // the list reset only id 0.
    for (int id = 0; id < count && id < static_cast<int>(golfers.size()); ++id)
        if (Golfer* g = golfers[static_cast<size_t>(id)].Get()) g->ResetTurn();
}

void Mode::OnStartGame(std::function<void()>) {
    if (gameHUD && gameHUD->WindComp) gameHUD->WindComp->SetActiveArrow(true);
    if (gameManager) gameManager->SetGameReady();
}

void Mode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType fieldType, bool isTimeOut) {
    // Without a golfer nothing is recorded, so a derived mode that continues after this call must
    // check the pointer itself.
    if (!golfer) return;
    ::TurnInfo& info = golfer->TurnInfo();
    bool fieldIn = IsFieldIn(fieldType);
    // The flag is pushed for misses and time-outs too, which keeps one entry per ended turn;
    // derived modes use size minus one as the shot's index.
    info.IsFields.push_back(fieldIn);
    // A 240-yard drive that ends outside the field is passed on as 0, so the rule still sees the
    // shot but gains no distance from it.
    float scored = GetDistanceByField(fieldType, ballDist);
    if (fieldType == EFieldType::Fairway || fieldType == EFieldType::Fairway2)
        ++info.inFairwayCount;
    if (fieldIn && !isTimeOut && distancePopup)
        distancePopup->ShowAndHide(1.5f, DistanceText(scored), true, false);
    if (auto* r = dynamic_cast<Rule*>(rule.Get()))
        r->SetVantor(info, scored);
    else
        info.SetTotalDistance(scored);  // a scene without rule objects adds the drives up
    // Slot 0 is the golfer this device plays, slot 1 the other one.
    const bool own = gameManager && golfer == gameManager->GetOwnerGolfer();
    if (gameHUD)
        gameHUD->OnUpdateDistanceUI(own ? 0 : 1, std::to_string(info.bestDistance),
                                    std::to_string(info.totalDistance));
    // The distance boards keep this device's player's drives of 1-vs-1 and computer games;
    // the other golfer's device (or nobody, for the computer) reports the other's.
    const MatchConnection& net = MatchConnection::Of(world());
    if (own && !net.IsSinglePlay() && !net.IsTestPlay())
        MatchAccount::Of(world()).UpdateDistanceLeaderboard(net.MatchRuleType(),
                                                            static_cast<float>(info.bestDistance),
                                                            static_cast<float>(info.totalDistance));
}

// The final call is virtual, so the concrete mode's turn end runs. EFieldType::None is not a field
// surface, which makes the time-out a miss that scores 0.
void Mode::OnTimeOut(Golfer* golfer) {
    if (golfer) {
        golfer->ResetControl();
        if (golfer->Ball) golfer->Ball->gameObject().SetActive(false);
    }
    if (auto* im = InterfaceManager::Instance()) im->ShowAndHidePopup("timeOut", 2, false, false);
    OnTurnEnd(golfer, 0, EFieldType::None, true);
}

// The sound stops even when there is no golfer; only the trail and camera steps need one.
void Mode::ClearShot(Golfer* golfer) {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopSound(true, 1);
    if (!golfer) return;
    if (GolfBall* ball = golfer->Ball.Get()) ball->SetDisableTrail();
    if (CameraController* cam = golfer->CameraCtrl()) cam->SetResetTransform();
}

void Mode::OpenNextTurn(bool newWind) {
    if (!gameManager) return;
    if (newWind) gameManager->UpdateWindInfo();
    if (gameHUD)
        if (UI::MatchAvatar* avatar = gameHUD->Avatar()) avatar->OnUpdate(EBallFlightType::None, false);
    gameManager->SetGameReady();
}

// currentGolfer is read after the wait and cleared before ChangeTurn, so it must still name the
// golfer who has just played.
Engine::Routine Mode::SetupNextTurn(float waitTime) {
    co_await Engine::WaitForSeconds{waitTime};
    ClearShot(currentGolfer.Get());
    if (gameManager) gameManager->ChangeTurn();
}

Engine::Routine Mode::WaitForGameEnd(float waitTime) {
    co_await Engine::WaitForSeconds{waitTime};
    // A game can end before any turn did, which leaves currentGolfer empty; the manager's current
    // golfer then stands in.
    if (!currentGolfer && gameManager) currentGolfer = gameManager->CurrentGolfer();
    ClearShot(currentGolfer.Get());
}

}  // namespace Vantor
