// A challenge started from the command line plays as its home-tab card starts it: the
// back-end locks it and grants its reward, and the result comes up.
#include <gtest/gtest.h>

#include <string>

#include "app/golf/ChallengeGame.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/account/PlayerData.h"
#include "game/core/GameManager.h"
#include "game/core/MapUIData.h"
#include "game/modes/SingleplayMode.h"
#include "tests/common/SourceTree.h"

using Engine::World;

namespace {

TEST(ChallengeFromTheCommandLine, EachChallengeReachesItsRewardedResult) {
    for (const char* map : {"EasyWarmUp", "MovingBalloon", "CrossTheRiver", "DesertHighway"}) {
        SCOPED_TRACE(map);
        World world;
        world.log.echoToStderr = false;
        world.log.StartCapture();
        std::string error;
        // The card's game, as the command line starts it, with nobody at the screen.
        auto game = ChallengeGame::Start(world, SourceContent(), map, true, error);
        ASSERT_TRUE(game) << error;
        World::Scope scope(world);
        auto state = [] {
            auto* gm = Vantor::GameManager::Instance();
            return gm ? gm->GameState() : EGameState::None;
        };
        // Nobody plays: each turn runs out as its timer would end it.
        for (int turn = 0; turn < 12 && !game->ShowsResult(); ++turn) {
            world.RunUntil([&] { return state() == EGameState::Ready || game->ShowsResult(); },
                           30.f, 1.f / 60);
            if (state() != EGameState::Ready) break;
            Vantor::GameManager::Instance()->SetGameState(EGameState::TimesUp);
            Vantor::GameManager::Instance()->OnTimeOut();
        }
        EXPECT_TRUE(world.RunUntil([&] { return game->ShowsResult(); }, 30.f, 1.f / 60));
        EXPECT_EQ(world.sceneManager().GetActiveScene().name(), std::string(map) + "_00");
        // The server took the play: the challenge is locked until its time.
        PlayerData* player = PlayerData::Instance();
        const MapUIData* row = nullptr;
        for (const MapUIData& r : player->singleMapUIData)
            if (r.enterTeeName == map) row = &r;
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(player->IsChallengeOpen(row->entryfeeCheck));
        // And answered the play's claim (a play without a success earns nothing).
        auto* mode = dynamic_cast<Vantor::SingleplayMode*>(Vantor::GameManager::GameMode());
        ASSERT_NE(mode, nullptr);
        EXPECT_TRUE(mode->isReciveRewardComplete);
        for (const Engine::LogEntry& line : world.log.Captured())
            EXPECT_EQ(line.message.find("refused"), std::string::npos) << line.message;
        player->backend.reset();
    }
}

}  // namespace
