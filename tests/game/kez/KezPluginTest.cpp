#include "game/kez/KezPlugin.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/kez/KezDesktopPlugin.h"
#include "game/kez/KezSettings.h"

using Kez::KezDesktopPlugin;

namespace {

class KezPluginTest : public ::testing::Test {
protected:
    KezPluginTest() : scope(world) {
        world.log.echoToStderr = false;
        desktop = std::make_shared<KezDesktopPlugin>("HASH\nsecond line");
        Kez::KezSettings::Of(world).plugin = desktop;
    }
    struct Answer {
        bool success;
        std::optional<std::vector<std::string>> fail;
    };
    KezPlugin::RequestPermissionResult Record() {
        return [this](bool ok, const std::optional<std::vector<std::string>>& fail) {
            answers.push_back({ok, fail});
        };
    }
    Engine::World world;
    // Declared after the world so that it is destroyed first, while the world still exists.
    Engine::World::Scope scope;
    std::shared_ptr<KezDesktopPlugin> desktop;
    std::vector<Answer> answers;
};

}  // namespace

TEST_F(KezPluginTest, InstanceInitialisesOnceAndLaterDebugSwitchPassesNothing) {
    KezPlugin& plugin = KezPlugin::instance();
    EXPECT_EQ(&plugin, &KezPlugin::instance());
    EXPECT_EQ(plugin.gameObject().name, "KezPlugin");
    EXPECT_EQ(plugin.gameObject().scene(), &world.persistentScene());
    // Comes before the comparison, so a call passed on by the switch would show up as a fourth
    // entry.
    plugin.setPluginDebug(true);
    EXPECT_EQ(desktop->calls,
              (std::vector<std::string>{"getInstance()", "getPermissionGrant()", "getKezValue()"}));
    EXPECT_EQ(plugin.getKezValue(), "HASH\nsecond line") << "the bridge passes the text as it is";
}

TEST_F(KezPluginTest, AComponentAlreadyInTheSceneIsAdopted) {
    Engine::GameObject* go = world.CreateGameObject("Bridge");
    KezPlugin* placed = go->AddComponent<KezPlugin>();
    EXPECT_EQ(&KezPlugin::instance(), placed);
    // The three calls are the same start-up calls as for a newly created object, so an adopted
    // component is initialised too.
    EXPECT_EQ(desktop->calls.size(), 3u);
}

TEST_F(KezPluginTest, PermissionAnswersReachThePendingCallbackOnce) {
    KezPlugin& plugin = KezPlugin::instance();
    // The result text lists the refused permissions, separated by commas. "a.READ,a.WRITE" becomes
    // a failure with two names, while empty or null text means nothing was refused and gives
    // success with no list.
    struct Case {
        std::optional<std::string> result;
        bool success;
        std::optional<std::vector<std::string>> fail;
    } cases[] = {
        {std::string("a.READ,a.WRITE"), false, std::vector<std::string>{"a.READ", "a.WRITE"}},
        {std::string("a.READ"), false, std::vector<std::string>{"a.READ"}},
        {std::string(""), true, std::nullopt},
        {std::nullopt, true, std::nullopt},
    };
    for (const auto& c : cases) {
        answers.clear();
        plugin.requestPermission("a.READ,a.WRITE", Record());
        plugin.onRequestPermission(c.result);
        plugin.onRequestPermission(c.result);  // nothing pending any more: ignored
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].success, c.success);
        EXPECT_EQ(answers[0].fail, c.fail);
    }
}

TEST_F(KezPluginTest, DesktopStandInAnswersByMessageOnALaterFrame) {
    // Both permissions start out refused, but the user turns down only p.WRITE. The answer
    // therefore fails with p.WRITE alone, and p.READ counts as granted afterwards.
    desktop->refused = {"p.READ", "p.WRITE"};
    desktop->rationale = {"p.WRITE"};
    desktop->userRefuses = {"p.WRITE"};
    KezPlugin& plugin = KezPlugin::instance();
    EXPECT_FALSE(plugin.checkPermission("p.READ"));
    EXPECT_TRUE(plugin.shouldShowRequestPermissionRationale("p.WRITE"));
    EXPECT_FALSE(plugin.shouldShowRequestPermissionRationale("p.READ"));
    plugin.requestPermission("p.READ,p.WRITE", Record());
    EXPECT_EQ(desktop->calls.back(),
              "requestPermission(KezPlugin,onRequestPermission,p.READ,p.WRITE)");
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    world.Step(0.016f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].success);
    EXPECT_EQ(answers[0].fail, std::vector<std::string>{"p.WRITE"});
    EXPECT_TRUE(plugin.checkPermission("p.READ"));
}

TEST_F(KezPluginTest, WithoutThePluginNothingNeedsAsking) {
    // Must be set before the first instance(), which is when availability is asked. After that the
    // bridge answers with defaults: empty value, permission held, no rationale, and a successful
    // request.
    desktop->available = false;
    KezPlugin& plugin = KezPlugin::instance();
    EXPECT_EQ(desktop->calls, std::vector<std::string>{"getInstance()"});
    EXPECT_EQ(plugin.getKezValue(), "");
    EXPECT_TRUE(plugin.checkPermission("p.READ"));
    EXPECT_FALSE(plugin.shouldShowRequestPermissionRationale("p.READ"));
    plugin.requestPermission("p.READ", Record());
    world.Step(0.016f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].success);
}
