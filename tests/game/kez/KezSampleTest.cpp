/*
 * Runs the permission sample against the desktop plugin: the calls at start-up, the click on
 * "btnRequest", the description popup, the request itself and the quit popup after a refusal. The
 * plugin goes into the world's settings before the sample is added, because the sample calls it as
 * soon as it is added. The plugin's call list and the captured log show what happened, while the
 * popup probe taps buttons and reads the shown texts. The plugin answers a request on a later
 * frame, so what is checked before and after a step differs.
 */
#include "game/kez/kezsample.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/kez/KezDesktopPlugin.h"
#include "game/kez/KezSettings.h"
#include "tests/game/kez/KezPopupProbe.h"

using Kez::KezDesktopPlugin;

namespace {

constexpr const char* Read = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* Write = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr const char* SecretKey = "S3CRET-HASH-KEY";

// The sample's scene: a canvas with the button "btnRequest", and the sample.
class KezSampleTest : public ::testing::Test {
protected:
    KezSampleTest() : scope(world), probe(world) {
        world.log.echoToStderr = false;
        // Capture begins before the sample exists, so the lines it logs while being added are
        // recorded too.
        world.log.StartCapture();
        plugin = std::make_shared<KezDesktopPlugin>(SecretKey);
        Kez::KezSettings::Of(world).plugin = plugin;
    }

    // Kept out of the constructor so that a test can first set what the plugin refuses, or leave
    // the button out altogether. The sample comes last because it looks for "btnRequest" while it
    // is being added.
    void MakeScene() {
        Engine::GameObject* canvas = Engine::CreateUiObject(world, "Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        button = Engine::CreateUiObject(world, "btnRequest", canvas);
        button->GetComponent<Engine::RectTransform>()->SetSizeDelta({400, 150});
        button->AddComponent<Engine::Image>();
        button->AddComponent<Engine::Button>();
        sample = world.CreateGameObject("Sample")->AddComponent<kezsample>();
    }
    void Frame() { world.Step(1.f / 60.f); }
    size_t RequestCalls() const {
        size_t n = 0;
        // rfind with position 0 can match only at the very start of the text, and the comparison
        // adds 0 or 1 to the count.
        for (const auto& c : plugin->calls) n += c.rfind("requestPermission(", 0) == 0;
        return n;
    }

    Engine::World world;
    Engine::World::Scope scope;
    KezTesting::KezPopupProbe probe;
    std::shared_ptr<KezDesktopPlugin> plugin;
    Engine::GameObject* button = nullptr;
    kezsample* sample = nullptr;
};

}  // namespace

TEST_F(KezSampleTest, StartsOnTheBridgeAndNeverLogsTheKeyInTheClear) {
    MakeScene();
    // The bridge was initialised first, so the debug switch passed nothing on.
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"getInstance()", "getPermissionGrant()",
                                                       "getKezValue()", "getHashKey()"}));
    // The label has to be there, or the search below would pass merely because nothing about the
    // key was logged.
    EXPECT_TRUE(world.log.Contains("Hash Key : "));
    for (const auto& line : world.log.Captured())
        EXPECT_EQ(line.message.find(SecretKey), std::string::npos) << line.message;
}

TEST_F(KezSampleTest, WithEverythingGrantedTheClickOnlyReportsSuccess) {
    MakeScene();
    Frame();
    ASSERT_TRUE(probe.Tap(button));
    Frame();
    // Nothing is refused, so the check counts 0 missing permissions and success is reported
    // without a request to the plugin and without a popup.
    EXPECT_TRUE(world.log.Contains("checkPermission() ee request permission count : 0"));
    EXPECT_EQ(world.log.Count("requestPermission() True"), 1u);
    EXPECT_FALSE(world.log.Contains("requestPermission() ss"));
    EXPECT_EQ(RequestCalls(), 0u);
    EXPECT_TRUE(probe.Popups().empty());
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(KezSampleTest, PermissionFlows) {
    // `refused` holds the permissions missing at the start, `rationale` those that need
    // explaining, and `userRefuses` those turned down when asked. In "refused: quit" both are
    // asked for in one call and only Write is turned down, yet that one refusal makes the whole
    // result False.
    struct Case {
        const char* name;
        std::set<std::string> refused, rationale, userRefuses;
        bool explained;  // the description popup comes first
        std::string asked;
        bool granted;
    } cases[] = {
        {"one missing, asked at once", {Write}, {}, {}, false, Write, true},
        {"both missing, asked at once",
         {Read, Write},
         {},
         {},
         false,
         std::string(Read) + "," + Write,
         true},
        // The description lists every missing permission, not only the one to explain.
        {"explained first",
         {Read, Write},
         {Write},
         {},
         true,
         std::string(Read) + "," + Write,
         true},
        {"refused: quit",
         {Read, Write},
         {},
         {Write},
         false,
         std::string(Read) + "," + Write,
         false},
        {"explained, then refused", {Write}, {Write}, {Write}, true, Write, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world, scope and plugin for each case keep popups, calls and log lines from counting
        // in the next one. The scope and the probe are declared after the world, so they are
        // destroyed before it.
        Engine::World w;
        Engine::World::Scope s(w);
        w.log.echoToStderr = false;
        w.log.StartCapture();
        auto desk = std::make_shared<KezDesktopPlugin>(SecretKey);
        desk->refused = c.refused;
        desk->rationale = c.rationale;
        desk->userRefuses = c.userRefuses;
        Kez::KezSettings::Of(w).plugin = desk;
        KezTesting::KezPopupProbe p(w);
        Engine::GameObject* canvas = Engine::CreateUiObject(w, "Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* btn = Engine::CreateUiObject(w, "btnRequest", canvas);
        btn->AddComponent<Engine::Image>();
        btn->AddComponent<Engine::Button>();
        w.CreateGameObject("Sample")->AddComponent<kezsample>();
        w.Step(1.f / 60.f);

        ASSERT_TRUE(p.Tap(btn));
        const std::string askCall =
            "requestPermission(KezPlugin,onRequestPermission," + c.asked + ")";
        if (c.explained) {
            ASSERT_EQ(p.Popups().size(), 1u);
            std::string text =
                "<b>안드로이드 권한 요구</b>\n게임 저장을 위해서 아래기능을 꼭 허용해야합니다.\n"
                "허용하지 않으면 게임을 진행 할 수없습니다.\n";
            // A std::set iterates in sorted order, so Read comes before Write here, as it does in
            // the popup and in the comma-joined request.
            for (const auto& name : c.refused) text += name + "\n";
            EXPECT_EQ(p.ShownTexts(), std::vector<std::string>{text});
            // This counts the permissions to explain, not the missing ones: "explained first" logs
            // 1 although its popup lists two.
            EXPECT_TRUE(w.log.Contains("need description count for permission:  " +
                                       std::to_string(c.rationale.size())));
            EXPECT_EQ(desk->calls.back().rfind("shouldShow", 0), 0u) << "nothing asked yet";
            ASSERT_TRUE(p.TapYes(p.Popups()[0]));
        }
        // No frame has been stepped since the last tap, so the tap itself must have sent the
        // request, with or without a description popup before it.
        EXPECT_EQ(desk->calls.back(), askCall);
        w.Step(1.f / 60.f);  // the plugin answers on a later frame
        EXPECT_EQ(w.log.Count(c.granted ? "requestPermission() True" : "requestPermission() False"),
                  1u);
        if (c.granted) {
            // This holds for the explained cases too: the description popup must be gone by now.
            EXPECT_TRUE(p.Popups().empty());
            continue;
        }
        ASSERT_EQ(p.Popups().size(), 1u);
        EXPECT_EQ(p.ShownTexts()[0],
                  "<b>게임 종료</b>\n게임 진행에 필요한 권한이 거부되었습니다.\n"
                  "어플리케이션 관리자에서 권한을 허가해주세요.\n게임을 종료합니다.");
        // The refusal alone does not end the game. Quitting is requested only by the tap on yes,
        // and then at once, without another frame.
        EXPECT_FALSE(w.quitRequested());
        ASSERT_TRUE(p.TapYes(p.Popups()[0]));
        EXPECT_TRUE(w.quitRequested());
    }
}

TEST_F(KezSampleTest, LogsWhatItChecksAndAsksInOrder) {
    plugin->refused = {Read, Write};
    // Both permissions are missing but only Read needs explaining, so the log counts two needed
    // permissions and one to describe.
    plugin->rationale = {Read};
    MakeScene();
    // Drops the start-up lines, since the comparison below is for the exact list.
    world.log.ClearCaptured();
    sample->requestPermission();
    ASSERT_EQ(probe.Popups().size(), 1u);
    ASSERT_TRUE(probe.TapYes(probe.Popups()[0]));
    std::vector<std::string> lines;
    // The lines are collected before any frame is stepped, so the list ends with the request and
    // does not hold the plugin's later answer.
    for (const auto& e : world.log.Captured()) lines.push_back(e.message);
    const std::vector<std::string> expected{
        "checkPermission() ss",
        std::string("need permission : ") + Read,
        std::string("need permission : ") + Write,
        "checkPermission() ee request permission count : 2",
        "getNeedDescriptionPermission() ss",
        std::string("shouldShowRequestPermissionRationale()  ") + Read + "-True",
        "getNeedDescriptionPermission() ee result count : 1",
        "need description count for permission:  1",
        "requestPermission() ss",
        std::string("request permission : ") + Read,
        std::string("request permission : ") + Write,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(KezSampleTest, WithoutTheButtonTheSampleSaysSoAndStillRuns) {
    // MakeScene is skipped, so there is no canvas or button. The request is made by a direct call
    // and succeeds because nothing is refused.
    sample = world.CreateGameObject("Sample")->AddComponent<kezsample>();
    EXPECT_TRUE(world.log.Contains("button btnRequest not found"));
    sample->requestPermission();
    EXPECT_TRUE(world.log.Contains("requestPermission() True"));
}
