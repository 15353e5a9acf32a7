#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/core/CourseData.h"
#include "game/core/EffectManager.h"
#include "game/core/GameSetting.h"
#include "game/modes/Mode.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/CourseScene.h"
#include "game/texts/ContextGroup.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "tests/common/SourceTree.h"
#include "tests/common/TempFolder.h"

using namespace Vantor;
using Engine::World;

namespace {

struct CourseSceneTest : ::testing::Test {
    CourseSceneTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
    }
    World world;
    World::Scope scope{world};
};

// A course by a name from outside is read only when it is a plain name of a
// file with a tee set to play from.
TEST_F(CourseSceneTest, LoadCourseRefusesWhatCannotBePlayed) {
    const std::filesystem::path content = MakeTempFolder();
    std::filesystem::create_directories(content / "courses");
    std::ifstream in(SourceContent() / "courses" / "PracticeRange.course.json");
    std::stringstream text;
    text << in.rdbuf();
    // Every tee set switched off.
    std::string noTee = text.str();
    for (size_t at = 0; (at = noTee.find("\"respawn\"", at)) != std::string::npos; at += 30)
        noTee.insert(at, "\"usable\": false, ");
    std::ofstream(content / "courses" / "NoTee.course.json") << noTee;
    std::ofstream(content / "courses" / "Good.course.json") << text.str();

    struct Case {
        const char* name;
        const char* error;  // part of the reason, or none when it loads
    };
    const Case cases[] = {
        {"Good", nullptr},
        {"", "not a course name"},
        {"../courses/Good", "not a course name"},
        {"Good.course", "not a course name"},
        {"Missing", "Missing"},
        {"NoTee", "no usable tee set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto course = CourseScene::LoadCourse(content, c.name, error);
        if (!c.error) {
            EXPECT_TRUE(course) << error;
        } else {
            EXPECT_FALSE(course);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::filesystem::remove_all(content);
}

// The scene has every screen and popup the match and the modes look up by id,
// the camera at the first usable tee, and what the caller adds of its own.
TEST_F(CourseSceneTest, BuildGivesTheMatchItsScreensPopupsAndCamera) {
    for (bool swing : {true, false}) {
        SCOPED_TRACE(swing);
        World w;
        w.log.echoToStderr = false;
        World::Scope s(w);
        CourseScene::Options options;
        std::string error;
        options.course = CourseScene::LoadCourse(SourceContent(), "PracticeRange", error);
        ASSERT_TRUE(options.course) << error;
        options.swingScreen = swing;
        int dressed = 0;
        options.dress = [&](World&, const CourseScene::Parts& parts) {
            ++dressed;
            EXPECT_NE(parts.manager, nullptr);
        };
        CourseScene::Parts parts = CourseScene::Build(w, options);
        EXPECT_EQ(dressed, 1);
        ASSERT_NE(parts.screens, nullptr);
        for (const char* id : {"gameInfo", "avatar", "ballList", "emoticon", "loading", "reward"})
            EXPECT_NE(parts.screens->GetUI(id), nullptr) << id;
        for (const char* id :
             {"CountDown", "timeOut", "noticePopup", "errorPopup", "distance", "returnMain"}) {
            UI::UIPopup* popup = parts.screens->GetPopup(id);
            ASSERT_NE(popup, nullptr) << id;
            EXPECT_FALSE(popup->gameObject().activeSelf()) << id;
        }
        EXPECT_EQ(parts.swing != nullptr, swing);
        ASSERT_NE(parts.respawn, nullptr);
        ASSERT_NE(parts.camera, nullptr);
        EXPECT_EQ(parts.camera->gameObject().tag, "MainCamera");
    }
}

// The course relabels its keyed labels (the message boxes') when it starts and when the
// language changes, through a label group of its own.
TEST_F(CourseSceneTest, TheCourseHasALabelGroupForALanguageChange) {
    CourseScene::Options options;
    std::string error;
    options.course = CourseScene::LoadCourse(SourceContent(), "PracticeRange", error);
    ASSERT_TRUE(options.course) << error;
    CourseScene::Parts parts = CourseScene::Build(world, options);
    Engine::GameObject* tagged = world.FindWithTag("ContextGroup");
    ASSERT_NE(tagged, nullptr);
    auto* group = tagged->GetComponent<ContextGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->contextCompList.empty());
    int relabelled = 0;
    group->onChanged.Add([&] { ++relabelled; });
    LanguageManager::Instance();
    parts.screens->RefreshTexts();
    EXPECT_EQ(relabelled, 1);
    EXPECT_FALSE(world.log.Contains("context group"));
}

// Every effect the ball, the swing screen and the modes show is in the course, hidden
// from the first frame until it is shown.
TEST_F(CourseSceneTest, TheCourseHasEveryEffectTheGameShows) {
    CourseScene::Options options;
    std::string error;
    options.course = CourseScene::LoadCourse(SourceContent(), "PracticeRange", error);
    ASSERT_TRUE(options.course) << error;
    options.swingScreen = true;
    CourseScene::Build(world, options);
    world.Step(1.f / 60);
    EffectManager* effects = EffectManager::InstanceOrNull();
    ASSERT_NE(effects, nullptr);
    for (const char* id : {"perfect", "water", "center", "success", "fail", "fairway", "rough",
                           "bunker", "hazard", "road", "rock", "ob"}) {
        SCOPED_TRACE(id);
        EffectBase* e = effects->GetParticle(id);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->gameObject().activeSelf());
        EXPECT_GT(e->Duration, 0);
        EXPECT_EQ(effects->Show(id), e);
    }
    EXPECT_FALSE(world.log.Contains("effect class"));
    // Hidden one after another, each its own time after the one before.
    world.RunFor(20.f, 0.1f);
    EXPECT_TRUE(effects->deleteEffects.empty());
    EXPECT_FALSE(effects->GetParticle("ob")->gameObject().activeSelf());
}

// The device plays the options' course and modes, and the scene loads by its name.
TEST_F(CourseSceneTest, PrepareSetsTheDeviceUpForTheScene) {
    CourseScene::Options options;
    options.scene = "Range";
    options.map = "Palm Point";
    options.buildCourse = [](World&) {};
    options.turnTime = 12;
    options.shots = 8;
    options.modes = {EModeType::Test, EModeType::Multiplay};
    CourseScene::Device device = CourseScene::Prepare(world, options);
    ASSERT_NE(device.net, nullptr);
    ASSERT_NE(device.mode, nullptr);
    EXPECT_EQ(device.mode->maxTurnCount, 8);
    ASSERT_EQ(device.settings->mapInfoList.size(), 1u);
    EXPECT_EQ(device.settings->mapInfoList[0].mapName, "Palm Point");
    EXPECT_FLOAT_EQ(device.settings->mapInfoList[0].turnTime, 12);
    ASSERT_EQ(device.settings->modeList.size(), 2u);
    EXPECT_EQ(device.settings->modeList[0].modeType, EModeType::Test);
    EXPECT_EQ(device.settings->modeList[1].modeType, EModeType::Multiplay);
    EXPECT_FALSE(device.ballTemplate->activeSelf());
    EXPECT_TRUE(world.sceneManager().Has("Range"));
    EXPECT_TRUE(world.sceneManager().Has(NetworkManager::MainSceneName));
}

}  // namespace
