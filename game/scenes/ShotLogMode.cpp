/*
 * Notes each finished turn in a list kept per World, hands the turn to the base mode, then marks
 * the coming shot of the other golfer on the HUD.
 */
#include "game/scenes/ShotLogMode.h"

#include "engine/scene/World.h"
#include "game/core/AIGolfer.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/MatchHUD.h"

namespace Vantor {

namespace {
struct ShotLog {
    std::vector<ShotLogMode::Shot> shots;
};
}  // namespace

std::vector<ShotLogMode::Shot>& ShotLogMode::Shots(Engine::World& world) {
    return world.Statics<ShotLog>().shots;
}

void ShotLogMode::OnTurnEnd(Golfer* golfer, float ballDist, EFieldType field, bool isTimeOut) {
    GolfBall* ball = golfer ? golfer->Ball.Get() : nullptr;
    // Noted before the base call, so whatever the base does with the ball cannot change what is
    // logged. With no golfer or ball, atRest is false.
    Shots(world()).push_back({dynamic_cast<AIGolfer*>(golfer) != nullptr, ballDist,
                              ball && ball->HasStopped(), isTimeOut, field});
    MultiplayMode::OnTurnEnd(golfer, ballDist, field, isTimeOut);
    // The HUD marks the next golfer's coming shot.
    UI::MatchHUD* hud = gameHUD.Get();
    GameManager* gm = GameManager::Instance();
    if (!hud || !golfer || !gm) return;
    Golfer* own = gm->GetOwnerGolfer();
    Golfer* next = golfer == own ? gm->GetOtherGolfer() : own;
    // The log holds both golfers' turns together, so the limit is on their sum: with maxTurnCount
    // 6, the sixth turn marks no further shot.
    if (next && next != golfer && static_cast<int>(Shots(world()).size()) < maxTurnCount)
        hud->DrawCurrentBallCount(next == own ? 0 : 1,
                                  static_cast<int>(next->TurnInfo().IsFields.size()));
}

}  // namespace Vantor
