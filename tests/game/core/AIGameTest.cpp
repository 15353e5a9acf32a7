#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/AIGolfer.h"
#include "game/core/BallAbility.h"
#include "game/core/CameraController.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/ui/UIBallList.h"
#include "game/net/AIPlayer.h"
#include "game/scenes/ShotLogMode.h"
#include "tests/common/HeadlessComputerGame.h"

using namespace Vantor;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Engine::World;

namespace {

constexpr int kShots = HeadlessComputerGame::kShots;
using Shot = ShotLogMode::Shot;

// One device playing a game against the computer on the practice range.
struct ComputerGame : ::testing::Test, HeadlessComputerGame {
    void SetUp() override {
        std::string error = Start();
        ASSERT_TRUE(error.empty()) << error;
    }
};

TEST_F(ComputerGame, HumanAndComputerPlayEveryShotToRestWithADistance) {
    World::Scope scope(world);
    std::vector<double> firstActions;  // seconds from a computer turn's start to its first step
    double turnStart = -1;
    bool pulled = false;
    int stepsAtStart = 0;
    int steps = 0;
    for (; steps < kMaxSteps; ++steps) {
        GameManager* gm = Manager();
        if (gm && gm->GameState() == EGameState::End) break;
        HumanFrame();
        Step();
        gm = Manager();
        auto* computer = gm ? dynamic_cast<AIGolfer*>(gm->CurrentGolfer()) : nullptr;
        if (computer && gm->GameState() == EGameState::Ready) {
            if (turnStart < 0) {
                turnStart = world.time.time - world.time.fixedDeltaTime;
                stepsAtStart = computer->stateSteps;
                pulled = false;
            }
            if (!pulled && computer->stateSteps > stepsAtStart) {
                firstActions.push_back(world.time.time - turnStart);
                pulled = true;
            }
        } else {
            turnStart = -1;
        }
    }
    ASSERT_LT(steps, kMaxSteps) << "the game did not reach its end";

    GameManager* gm = Manager();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->GolferList().size(), 2u);
    Golfer* human = gm->GetOwnerGolfer();
    auto* computer = dynamic_cast<AIGolfer*>(gm->GetOtherGolfer());
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_TRUE(human->hasAuthority());
    EXPECT_FALSE(computer->hasAuthority());

    // Every shot of both golfers flew, came to rest and was measured.
    ASSERT_EQ(Shots().size(), static_cast<size_t>(kShots));
    int computerShots = 0;
    for (size_t i = 0; i < Shots().size(); ++i) {
        SCOPED_TRACE(i);
        const Shot& s = Shots()[i];
        computerShots += s.computer ? 1 : 0;
        // The computer (participant 1) opens the game; the turns alternate.
        EXPECT_EQ(s.computer, i % 2 == 0);
        EXPECT_FALSE(s.timeOut);
        EXPECT_TRUE(s.atRest);
        // Full pulls: the computer's 250-yard driver against the human's
        // default 570 (a tail wind may carry one off the range's end).
        EXPECT_GT(s.distance, s.computer ? 200.f : 300.f);
        EXPECT_LT(s.distance, s.computer ? 400.f : 700.f);
    }
    EXPECT_EQ(computerShots, kShots / 2);
    EXPECT_GT(computer->TurnInfo().TotalDistance(), 0);
    EXPECT_GT(human->TurnInfo().TotalDistance(), 0);

    // Its first action (the turn's reading) comes 2.5 to 3.5 s after the turn
    // starts; each of the two waits ends on a frame boundary (20 ms).
    ASSERT_EQ(firstActions.size(), static_cast<size_t>(kShots / 2));
    for (double t : firstActions) {
        EXPECT_GE(t, 2.5 - 0.06);
        EXPECT_LE(t, 3.5 + 0.06);
    }

    // It read the participant: level, driver and its distance (240 × 1.2);
    // the long ball adds its 10 and the target stays the same every turn.
    // Against a player without rating the level is a Rookie's or a Pro's.
    EXPECT_TRUE(computer->Level() == EAILevel::Rookie || computer->Level() == EAILevel::Pro);
    EXPECT_EQ(computer->SelectedDriverID(), "driver_ai");
    EXPECT_EQ(computer->selectedDriverLevel(), "2");
    EXPECT_FLOAT_EQ(computer->BaseDriverDist(), 250.f * 1.2f);
    // Each ball flies with its own golfer's driver.
    EXPECT_FLOAT_EQ(computer->Ball->Ability()->driverDistance, 250.f);
    EXPECT_FLOAT_EQ(human->Ball->Ability()->driverDistance, 570.f);
    // Its ball: the long one without cross wind, the wind one against a strong
    // one; either way the target is built on the driver's own distance.
    const std::string chosen = computer->SelectedBallId();
    EXPECT_TRUE(chosen == "ball_long" || chosen == "ball_wind") << chosen;
    EXPECT_FLOAT_EQ(computer->DriverDist(),
                    (250.f * 1.2f + (chosen == "ball_long" ? 10 : 0)) * 1.2f);
    EXPECT_EQ(computer->SelectedItemId(), chosen);
    // The ball list took the computer's choice.
    EXPECT_EQ(gm->BallList()->GetCurrentItemId(false), chosen);
}

// The orbit cannot bring the aim point into view: the computer aims from as
// close as it gets instead of waiting in the camera turn for the time-out.
TEST_F(ComputerGame, ATargetBeyondTheOrbitLimitStillGetsItsShot) {
    World::Scope scope(world);
    bool shifted = false;
    ASSERT_TRUE(PlayToEnd([&](GameManager* gm, AIGolfer* computer) {
        if (!computer || gm->GameState() != EGameState::Ready) {
            shifted = false;
            return;
        }
        if (shifted) return;
        shifted = true;
        // The camera stands 40 yards to the right and may not orbit at all.
        CameraController* cam = computer->CameraCtrl();
        cam->maxAngle = 0;
        cam->transform().SetPosition(cam->transform().position() + Vector3{40, 0, 0});
        cam->SetupTarget(computer->Ball.Get());
    }));
    World::Scope again(world);
    auto* computer = dynamic_cast<AIGolfer*>(Manager()->GetOtherGolfer());
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->focusGiveUps, kShots / 2);
    ASSERT_EQ(Shots().size(), static_cast<size_t>(kShots));
    for (const Shot& s : Shots()) {
        EXPECT_FALSE(s.timeOut);
        EXPECT_TRUE(s.atRest);
    }
}

// A time-out while the finger pulls: back to Ready, no shot, and the next
// turn is played as usual.
TEST_F(ComputerGame, ATimeOutWhilePullingMakesNoShotAndTheNextTurnPlays) {
    World::Scope scope(world);
    int shotsBefore = -1;
    bool timedOut = false;
    ASSERT_TRUE(PlayToEnd([&](GameManager* gm, AIGolfer* computer) {
        if (timedOut || !computer || gm->GameState() != EGameState::Ready) return;
        if (computer->CurrentRoutineState() != AIGolfer::EState::Pull) return;
        // The first pull of the game runs into the end of the turn.
        shotsBefore = computer->setShootingCount;
        gm->SetTimer(-0.99f);
        timedOut = true;
    }));
    World::Scope again(world);
    auto* computer = dynamic_cast<AIGolfer*>(Manager()->GetOtherGolfer());
    ASSERT_NE(computer, nullptr);
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(shotsBefore, 0);
    ASSERT_EQ(Shots().size(), static_cast<size_t>(kShots));
    // The computer's first turn ended by the time-out with no shot; its
    // other turns were shots at rest.
    EXPECT_TRUE(Shots()[0].computer);
    EXPECT_TRUE(Shots()[0].timeOut);
    EXPECT_EQ(Shots()[0].distance, 0.f);
    for (size_t i = 1; i < Shots().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Shots()[i].timeOut);
        EXPECT_TRUE(Shots()[i].atRest);
    }
    EXPECT_EQ(computer->setShootingCount, kShots / 2 - 1);
    EXPECT_EQ(computer->State(), AIGolfer::EState::Ready);
    EXPECT_EQ(computer->TurnInfo().IsFields.front(), false);
}

}  // namespace
