/*
 * Tests how the match code reaches its connection, screens and account through one lookup per
 * World. The first test asks all three with nothing supplied and checks the fallback answers, the
 * callbacks that must stay unused and the single log line per interface. The second puts a
 * connection in place in two ways, as an owned object and as a borrowed one, and follows which
 * object answers after each step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/MatchAccount.h"
#include "game/core/MatchConnection.h"
#include "game/core/MatchScreens.h"
#include "game/ui/UIBallList.h"
#include "tests/game/core/CoreTestWorld.h"

using namespace Vantor;

// Without the higher layers, the match's questions get honest answers: a local game of
// type None, no participants, no screens, no presence. Each World says so once.
TEST(MatchInterfaces, WithoutTheirLayersTheyAnswerNotAvailableOncePerWorld) {
    CoreTestWorld t;
    const MatchConnection& connection = MatchConnection::Of(t.world);
    EXPECT_EQ(connection.GameType(), EGameType::None);
    EXPECT_TRUE(connection.IsTestPlay());
    EXPECT_EQ(connection.OtherParticipant(), nullptr);
    EXPECT_FALSE(connection.IsAllPlayerReady());
    EXPECT_EQ(connection.MatchMapName(), "");

    MatchScreens& screens = MatchScreens::Of(t.world);
    EXPECT_EQ(screens.Screen<UI::UIBallList>("ballList"), nullptr);
    bool confirmed = false;
    EXPECT_FALSE(screens.ShowError("x", [&] { confirmed = true; }));
    bool loaded = false;
    EXPECT_FALSE(screens.HideLoadingThen([&] { loaded = true; }));
    // A false result above must mean that the callback was dropped; running it as well would let
    // the match carry on twice.
    EXPECT_FALSE(confirmed || loaded);

    bool answered = false;
    MatchAccount::Of(t.world).GetPlayerState("other", [&](const std::string&) { answered = true; });
    MatchAccount::Of(t.world).GetSyncData("other", [&](const auto&) { answered = true; });
    EXPECT_FALSE(answered);  // no made-up presence or sync data

    // These calls come on top of the ones above, so a count of one proves that the message is
    // logged once per World and not once per call.
    for (int i = 0; i < 5; ++i) MatchConnection::Of(t.world).GameType();
    EXPECT_EQ(t.world.log.Count(MatchConnection::NotAvailable), 1u);
    EXPECT_EQ(t.world.log.Count(MatchScreens::NotAvailable), 1u);
    EXPECT_EQ(t.world.log.Count(MatchAccount::NotAvailable), 1u);

    CoreTestWorld other;
    // Each World has a fallback object of its own, so the addresses differ even though the answers
    // are alike.
    EXPECT_NE(&MatchConnection::Of(other.world), &connection);
}

TEST(MatchInterfaces, AnInstalledImplementationAnswersUntilItIsRemoved) {
    CoreTestWorld t;
    // Overrides just the game type; IsMultiPlay must follow from it.
    struct Online : MatchConnection {
        EGameType GameType() const override { return EGameType::Multiplay; }
    };
    MatchConnection::Install(t.world, std::make_unique<Online>());
    EXPECT_TRUE(MatchConnection::Of(t.world).IsMultiPlay());
    EXPECT_FALSE(t.world.log.Contains(MatchConnection::NotAvailable));

    // Register takes a reference, so the object stays the test's own and has to be unregistered
    // before it goes out of scope.
    Online registered;
    MatchConnection::Register(t.world, registered);
    EXPECT_EQ(&MatchConnection::Of(t.world), &registered);
    MatchConnection::Unregister(t.world, registered);
    // Removing the registered object leads back to the fallback, not to the Online installed
    // earlier: the type is None again and the message appears for the first time.
    EXPECT_EQ(MatchConnection::Of(t.world).GameType(), EGameType::None);
    EXPECT_TRUE(t.world.log.Contains(MatchConnection::NotAvailable));
}
