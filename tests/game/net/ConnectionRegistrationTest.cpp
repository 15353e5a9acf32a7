#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/MatchConnection.h"
#include "game/net/NetworkManager.h"

using namespace Engine;
using namespace Vantor;

TEST(ConnectionRegistration, TheConnectionManagerAnswersTheMatchWhileItLives) {
    World world;
    world.log.echoToStderr = false;
    world.log.StartCapture();
    World::Scope scope(world);
    auto* net = world.CreateGameObject("NetworkManager")->AddComponent<NetworkManager>();
    net->matchGameType = EGameType::AIPlay;
    net->matchMapName = "Palm Point";
    EXPECT_EQ(&MatchConnection::Of(world), static_cast<MatchConnection*>(net));
    EXPECT_TRUE(MatchConnection::Of(world).IsAIPlay());
    EXPECT_EQ(MatchConnection::Of(world).MatchMapName(), "Palm Point");

    // A second manager removes itself and leaves the first one registered.
    world.CreateGameObject("Duplicate")->AddComponent<NetworkManager>();
    world.Step(1.f / 60.f);
    EXPECT_EQ(&MatchConnection::Of(world), static_cast<MatchConnection*>(net));

    // Immediate destruction ends the registration before the next line asks, with no step in
    // between.
    world.DestroyImmediate(&net->gameObject());
    EXPECT_EQ(MatchConnection::Of(world).GameType(), EGameType::None);
    EXPECT_TRUE(world.log.Contains(MatchConnection::NotAvailable));
}
