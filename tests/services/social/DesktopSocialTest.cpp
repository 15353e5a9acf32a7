/*
 * Checks that scripted sign-ins report their outcomes only when the world steps, that a profile
 * exists just between a successful sign-in and sign-out, and that the token never reaches the log.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/World.h"
#include "services/social/DesktopSocial.h"

using Services::DesktopSocial;
using Services::Social;
using Network = Social::Network;
using Outcome = Social::Outcome;

TEST(DesktopSocial, SignInEndsAsScriptedAndKeepsTheTokenOutOfTheLog) {
    Engine::World world;
    world.log.echoToStderr = false;
    // Capture has to begin before the first sign-in, or the final check for the token would miss
    // earlier lines.
    world.log.StartCapture();
    DesktopSocial social(world);
    // Slot 1 scripts GamesService, as the second sign-in shows; SocialNetwork is left unscripted
    // and succeeds.
    social.outcome[1] = Outcome::Cancelled;

    std::optional<Outcome> first, second;
    Social::Profile profile;
    social.SignIn(Network::SocialNetwork, [&](Outcome o, const Social::Profile& p) {
        first = o;
        profile = p;
    });
    social.SignIn(Network::GamesService, [&](Outcome o, const Social::Profile&) { second = o; });
    EXPECT_FALSE(first);  // never inside the call
    world.Step(1.f / 60.f);

    EXPECT_EQ(first, Outcome::Success);
    EXPECT_EQ(profile.token, "social-token");
    ASSERT_TRUE(social.CurrentProfile(Network::SocialNetwork));
    EXPECT_EQ(social.CurrentProfile(Network::SocialNetwork)->name, "Player");
    EXPECT_EQ(second, Outcome::Cancelled);
    EXPECT_FALSE(social.CurrentProfile(Network::GamesService));

    social.SignOut(Network::SocialNetwork);
    EXPECT_FALSE(social.CurrentProfile(Network::SocialNetwork));
    // Requests are recorded in call order, including the sign-in that ends cancelled.
    EXPECT_EQ(social.requests.Lines(),
              (std::vector<std::string>{"SignIn SocialNetwork", "SignIn GamesService",
                                        "SignOut SocialNetwork"}));
    EXPECT_FALSE(world.log.Contains("social-token"));
}
