/*
 * Checks that each world has its own settings, and that reading the environment overwrites a field
 * only when its variable is set.
 */
#include "game/kez/KezSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/World.h"

TEST(KezSettings, OneSetPerWorldFilledFromTheEnvironment) {
    Engine::World a, b;
    Kez::KezSettings::Of(a).password = "kept";
    EXPECT_TRUE(Kez::KezSettings::Of(b).password.empty()) << "nothing built in, nothing shared";

    ::setenv("KEZ_SERVICE_URL", "https://service.invalid/kez", 1);
    ::setenv("KEZ_PASSWORD", "from-env", 1);
    ::unsetenv("KEZ_TEST_KEY");
    Kez::KezSettings& s = Kez::KezSettings::Of(a);
    // The variable for this field was removed just above, so a value from the surrounding shell
    // cannot replace this one.
    s.testCheckKey = "unchanged";
    s.ReadEnvironment();
    EXPECT_EQ(s.serviceUrl, "https://service.invalid/kez");
    EXPECT_EQ(s.password, "from-env");
    EXPECT_EQ(s.testCheckKey, "unchanged") << "an unset variable leaves the field";
    ::unsetenv("KEZ_SERVICE_URL");
    ::unsetenv("KEZ_PASSWORD");
}
