#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <SDL.h>
#include "app/golf/CourseView.h"
#include "app/golf/GolfSceneStyle.h"

#include <algorithm>
#include <cmath>

#include "app/golf/PracticeShot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneRenderer.h"
#include "game/core/GolfBall.h"
#include "tests/common/MouseEvents.h"
#include "tests/common/SourceTree.h"

using namespace Engine;

namespace {

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ".png");
}

using Rgb = std::array<int, 3>;
Rgb Pixel(const PngFile::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// What tells a picture from a blank one: many colours, sky over ground.
void ExpectAPictureOfTheCourse(const PngFile::Image& image) {
    std::set<Rgb> colours;
    for (int y = 0; y < image.height; y += 6)
        for (int x = 0; x < image.width; x += 6) colours.insert(Pixel(image, x, y));
    EXPECT_GE(colours.size(), 12u);
    // Sky between the distance board and the horizon, grass above the hint.
    Rgb sky = Pixel(image, image.width / 8, image.height * 21 / 100);
    Rgb grass = Pixel(image, image.width / 8, image.height * 8 / 10);
    EXPECT_GT(sky[2], sky[1]) << "sky should be blue";
    EXPECT_GT(grass[1], grass[2]) << "ground should be green";
    EXPECT_GT(grass[1], grass[0]);
}

// A person's drive through the window: a touch on the ball, a pull down,
// the release; the ball flies over the course, lands, and its yards appear.
TEST(CourseScreenshot, APulledAndReleasedDriveFliesLandsAndShowsItsDistance) {
    World world;
    world.log.echoToStderr = false;
    GameWindow window(world, GolfSceneStyle::Make(),
                      GameWindow::Options{.width = 540, .height = 960, .offscreen = true});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    std::string error;
    auto parts = CourseView::Build(world, SourceContent(), "PracticeRange", error);
    ASSERT_TRUE(parts) << error;
    const float dt = 1.f / 60;
    for (int i = 0; i < 5; ++i) window.Frame(dt);

    // The swing screen keeps the tee ball at 700 of 1920 from the bottom.
    const int x = 270, y = 960 - 350;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    window.Frame(dt);
    window.Frame(dt);
    for (int i = 1; i <= 40; ++i) {
        PushMouse(SDL_MOUSEMOTION, x, y + 7 * i);
        window.Frame(dt);
    }
    PushMouse(SDL_MOUSEBUTTONUP, x, y + 280);
    window.Frame(dt);
    ASSERT_EQ(parts->shot->phase(), PracticeShot::Phase::Flying) << "the release should drive";
    Vantor::GolfBall* ball = parts->shot->ball();
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 600 && ball->transform().position().y < 15; ++i) window.Frame(dt);
    ASSERT_GT(ball->transform().position().y, 15) << "the ball should be in the air";

    // A frame of the ball in flight.
    window.Render();
    const auto& drawn = window.sceneRenderer().drawn();
    ASSERT_EQ(drawn.count("ball"), 1u);
    EXPECT_EQ(drawn.at("ball"), 1);
    EXPECT_EQ(drawn.count("line"), 1u) << "the ball's trail";
    EXPECT_TRUE(drawn.count("fairway"));
    EXPECT_TRUE(drawn.count("outOfBounds"));
    EXPECT_NE(parts->distance->text, "--- yd");  // the board counts while it flies
    // GOLF_SCREENSHOT_DIR keeps the picture for a person to look at (CI artifacts).
    const char* keep = std::getenv("GOLF_SCREENSHOT_DIR");
    std::filesystem::path file = keep && *keep ? std::filesystem::path(keep) / "ball-in-flight.png"
                                               : TempFile("course-shot");
    ASSERT_TRUE(window.SaveScreenshot(file, &error)) << error;
    auto image = PngFile::Read(file, &error);
    if (!(keep && *keep)) std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    ExpectAPictureOfTheCourse(*image);

    // Down, rolling, at rest: the yards stay on the board.
    for (int i = 0; i < 60 * 40 && parts->shot->phase() == PracticeShot::Phase::Flying; ++i)
        window.Frame(dt);
    ASSERT_EQ(parts->shot->phase(), PracticeShot::Phase::Result);
    // The landing was heard (the recording backend stands in for the device).
    NullAudioBackend* heard = world.GetSystem<AudioSystem>().nullBackend();
    ASSERT_NE(heard, nullptr);
    std::vector<std::string> played = heard->Played();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const std::string& n) { return n.rfind("Ball", 0) == 0; }))
        << played.size() << " sounds played";
    ASSERT_TRUE(parts->shot->lastYards());
    EXPECT_GT(*parts->shot->lastYards(), 150.f);
    EXPECT_EQ(parts->distance->text,
              std::to_string(static_cast<int>(std::lround(*parts->shot->lastYards()))) + " yd");
    window.Render();
    bool shown = false;
    for (const DrawItem& item : window.lastFrame().items)
        shown |= item.text == parts->distance->text;
    EXPECT_TRUE(shown) << "the distance should be drawn";

    // A touch after a moment brings the next ball to the tee.
    for (int i = 0; i < 70; ++i) window.Frame(dt);
    PushMouse(SDL_MOUSEBUTTONDOWN, x, 100);
    window.Frame(dt);
    PushMouse(SDL_MOUSEBUTTONUP, x, 100);
    window.Frame(dt);
    EXPECT_EQ(parts->shot->phase(), PracticeShot::Phase::Aiming);
    EXPECT_NE(parts->shot->ball(), nullptr);
    EXPECT_EQ(parts->distance->text, "--- yd");
}

#ifdef GOLF_APP
// The game itself, as a person would ask it for a picture without a screen.
// The game against the computer on a course and the practice drive.
TEST(CourseScreenshot, TheGameWritesAScreenshotOfAFrame) {
    for (const char* mode : {" --course PracticeRange", " --practice"}) {
        SCOPED_TRACE(mode);
        std::filesystem::path file = TempFile("golf-cli");
        std::string command =
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '") + GOLF_APP +
            "'" + mode + " --content '" + SourceContent().string() + "' --screenshot '" +
            file.string() + "' --frames 20";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string error;
        auto image = PngFile::Read(file, &error);
        std::filesystem::remove(file);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->width, GameWindow::kReferenceWidth);
        EXPECT_EQ(image->height, GameWindow::kReferenceHeight);
        ExpectAPictureOfTheCourse(*image);
    }
}

// The very first frame written is already the scene asked for, never the
// sky the window clears to before anything is there: the practice drive and
// the game against the computer show their course; the default start its
// first screen, drawn over the whole picture with the letters on it.
TEST(CourseScreenshot, TheFirstFrameWrittenIsComplete) {
    struct Case {
        const char* args;
        bool course;
    };
    const Case cases[] = {
        {"--practice", true},
        {"--course MiddleWater", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::filesystem::path file = TempFile("golf-first-frame");
        std::filesystem::path data = std::filesystem::path(file).replace_extension(".data");
        std::string command =
            std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '") + GOLF_APP +
            "' " + c.args + " --content '" + SourceContent().string() + "' --data '" +
            data.string() + "' --size 540x960 --screenshot '" + file.string() +
            "' --frames 1 2>/dev/null";
        int status = std::system(command.c_str());
        std::string error;
        auto image = PngFile::Read(file, &error);
        std::filesystem::remove(file);
        std::filesystem::remove_all(data);
        ASSERT_EQ(status, 0) << command;
        ASSERT_TRUE(image) << error;
        if (c.course) {
            ExpectAPictureOfTheCourse(*image);
            continue;
        }
        // Not one flat colour: the screen's backdrop and its light letters.
        std::set<Rgb> colours;
        size_t light = 0;
        for (int y = 0; y < image->height; y += 2)
            for (int x = 0; x < image->width; x += 2) {
                Rgb p = Pixel(*image, x, y);
                colours.insert(p);
                light += std::min({p[0], p[1], p[2]}) >= 230;
            }
        EXPECT_GE(colours.size(), 3u);
        EXPECT_GT(light, 100u) << "no letters drawn";
    }
}

// Started where nobody can watch, the game says so and how to get a picture,
// instead of playing unseen.
TEST(CourseScreenshot, WithoutADisplayTheGameSaysHowToMakeAPicture) {
    std::filesystem::path log = TempFile("golf-headless");
    log.replace_extension(".txt");
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '") +
                          GOLF_APP + "' --content '" + SourceContent().string() + "' 2>'" +
                          log.string() + "'";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(said.find("no display; drawing offscreen"), std::string::npos) << said;
    EXPECT_NE(said.find("no display found"), std::string::npos) << said;
    EXPECT_NE(said.find("--screenshot"), std::string::npos) << said;
}

// The real window: under a virtual X server the game opens its GL window,
// draws frames and reads its screenshot back from the window.
TEST(CourseScreenshot, TheGameDrawsInARealWindowUnderAnXServer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    std::filesystem::path file = TempFile("golf-window");
    std::filesystem::path log = TempFile("golf-window-log");
    log.replace_extension(".txt");
    // The X11 GL driver is unloaded at exit, so under the sanitizers its
    // lifetime allocations are reported without a library name to suppress
    // by: leak checks stay on for the in-process tests only.
    std::string command = std::string(
                              "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                              "xvfb-run -a -s '-screen 0 1280x1024x24' '") +
                          GOLF_APP + "' --practice --size 540x960 --frames 30 --content '" +
                          SourceContent().string() + "' --screenshot '" + file.string() + "' 2>'" +
                          log.string() + "'";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    if (status != 0 && said.find("Xvfb failed to start") != std::string::npos)
        GTEST_SKIP() << "the X server cannot start here: " << said;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
    EXPECT_NE(said.find("window: 540x960 on"), std::string::npos) << said;
    EXPECT_EQ(said.find("drawing offscreen"), std::string::npos) << said;
    std::string error;
    auto image = PngFile::Read(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    ExpectAPictureOfTheCourse(*image);
}

TEST(CourseScreenshot, TheGameRefusesBadArgumentsAndUnknownCourses) {
    struct Case {
        const char* args;
        int exitCode;
    };
    const Case cases[] = {
        {"--frames 0", 2},
        {"--frames lots", 2},
        {"--size 10x10", 2},
        {"--bogus", 2},
        {"--course NoSuchCourse --offscreen --frames 1", 1},
        {"--course ../../etc/passwd --offscreen --frames 1", 1},
        {"--practice --course NoSuchCourse --offscreen --frames 1", 1},
        {"--practice --course ../../etc/passwd --offscreen --frames 1", 1},
    };
    for (const Case& c : cases) {
        std::string command = std::string("SDL_AUDIODRIVER=dummy '") + GOLF_APP + "' --content '" +
                              SourceContent().string() + "' " + c.args + " 2>/dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
    }
}
#endif

}  // namespace
