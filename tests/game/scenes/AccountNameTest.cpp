// The name of a guest account set up outside the sign-in screens: what a new guest is
// named, what a given name becomes, and that both are the back-end's, kept across starts.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "engine/scene/World.h"
#include "game/account/BackendConnection.h"
#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "game/scenes/AccountSetup.h"
#include "services/backend/BackendService.h"
#include "tests/common/MemoryBackend.h"
#include "tests/common/SourceTree.h"

using Engine::World;
using Vantor::AccountSetup;

namespace {

struct AccountName : ::testing::Test {
    std::shared_ptr<Services::BackendService> service = StartedMemoryBackend();

    // Signs `deviceId` in on a World of its own (its own device, as another start would
    // be), renames it when asked, and gives the name the account shows afterwards.
    std::string SignIn(const std::string& deviceId, const std::string& rename = "") {
        World world(World::Options{.name = deviceId});
        world.log.echoToStderr = false;
        ContentRoot::Set(world, SourceContent());
        std::string error;
        auto account = AccountSetup::Start(world, service, deviceId, error);
        EXPECT_TRUE(account) << error;
        if (!account) return "";
        World::Scope scope(world);
        if (!rename.empty()) AccountSetup::Rename(world, rename);
        for (int i = 0; i < 30; ++i) world.Step(1.f / 60);
        const std::string name = PlayerData::Instance()->playerInfoData.name;
        PlayerData::Instance()->backend.reset();
        return name;
    }
};

TEST_F(AccountName, ANewGuestIsNamedAsEveryNewGuestAndKeepsItsName) {
    const std::string first = SignIn("device-a");
    EXPECT_TRUE(std::regex_match(first, std::regex("Guest(0|[1-9][0-9]{0,3})"))) << first;
    // The back-end keeps the name: the next start shows the same one.
    EXPECT_EQ(SignIn("device-a"), first);
}

TEST_F(AccountName, AGivenNameIsTheAccountsOnTheBackEnd) {
    EXPECT_EQ(SignIn("device-b", "Alice"), "Alice");
    EXPECT_EQ(SignIn("device-b"), "Alice");
    // Another device's guest has a name of its own.
    EXPECT_NE(SignIn("device-c"), "Alice");
}

}  // namespace
