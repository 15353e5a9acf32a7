/*
 * Draws the golf course without a screen, saves it as a PNG and judges the file by loose colour
 * checks. One test builds the world and window itself, launches a ball and compares the draw list
 * with the saved pixels. The others run the game's program through the shell and are compiled only
 * when GOLF_APP is defined. Pictures from both routes go through the same check for sky over
 * ground.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/golf/CourseView.h"
#include "app/golf/GolfSceneStyle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"

using namespace Engine;

namespace {

std::filesystem::path Content() {
    // Without the variable the path is relative, so the tests must then be started from the folder
    // that holds content.
    const char* root = std::getenv("GOLF_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "content";
}

// Callers pass different names, which keeps their files apart within one run.
std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           (name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ".png");
}

using Rgb = std::array<int, 3>;
// Four bytes a pixel, rows from the top, alpha left out. At width 540 the pixel (10, 2) starts at
// byte (2 * 540 + 10) * 4 = 4360. Nothing checks the range, so x and y must lie inside the
// picture.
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
    // Sky just below the top bar, grass just above the hint panel.
    Rgb sky = Pixel(image, image.width / 2, image.height * 3 / 10);
    // In a 540x960 picture the sky is read at (270, 288) and the grass at (67, 768).
    Rgb grass = Pixel(image, image.width / 8, image.height * 8 / 10);
    // Channels are compared with each other, not with fixed values, so a change of shade alone
    // does not fail the test.
    EXPECT_GT(sky[2], sky[1]) << "sky should be blue";
    EXPECT_GT(grass[1], grass[2]) << "ground should be green";
    EXPECT_GT(grass[1], grass[0]);
}

// The course as the game opens it, with a ball launched down the fairway.
TEST(CourseScreenshot, ABallInFlightOverTheCourseIsDrawnAndSaved) {
    // Declared before the window, which is given a reference to it, so that the window is
    // destroyed first.
    World world;
    world.log.echoToStderr = false;
    GameWindow window(world, GolfSceneStyle::Make(),
                      GameWindow::Options{.width = 540, .height = 960, .offscreen = true});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    std::string error;
    auto parts = CourseView::Build(world, Content(), "PracticeRange", error);
    ASSERT_TRUE(parts) << error;
    {
        World::Scope scope(world);
        auto* body = parts->ball->AddComponent<Rigidbody>();
        body->SetMass(0.05f);
        body->SetVelocity({2, 30, 60});
    }
    // Up and away, and still in the air.
    ASSERT_TRUE(world.RunUntil([&] { return parts->ball->transform().position().y > 15; }, 5));
    // These frames go through the window as well as the world. The ball may sink a little
    // meanwhile, hence the lower bound of 10.
    for (int i = 0; i < 3; ++i) window.Frame(1.f / 60);
    ASSERT_GT(parts->ball->transform().position().y, 10);

    window.Render();
    // The world is not stepped after this, so the draw list and the saved file show the same
    // moment. The ball's pixel at the end relies on it.
    const DrawList& frame = window.lastFrame();
    ASSERT_EQ(frame.Find("ball").size(), 1u);
    EXPECT_GE(frame.Find("trail").size(), 10u);
    EXPECT_FALSE(frame.Find("golfer").empty());
    EXPECT_FALSE(frame.Find("tee").empty());
    EXPECT_FALSE(frame.Find("aim").empty());
    EXPECT_FALSE(frame.Find("outOfBounds").empty());
    // Several items are named "marker", so one text item among them reading "50" is enough.
    bool yards = false;
    for (const DrawItem* m : frame.Find("marker"))
        yards |= m->kind == DrawItem::Kind::Text && m->text == "50";
    EXPECT_TRUE(yards) << "the 50-yard marker should be labelled";
    // The distance board follows the ball.
    EXPECT_NE(parts->distance->text, "--- yd");

    std::filesystem::path file = TempFile("course-shot");
    ASSERT_TRUE(window.SaveScreenshot(file, &error)) << error;
    auto image = PngFile::Read(file, &error);
    // Removed before the assertion, which would leave the test at once and the file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 960);
    ExpectAPictureOfTheCourse(*image);
    // The ball is white where it is drawn.
    Vector2 at = frame.Find("ball")[0]->center;
    // The draw list counts y from the bottom, the picture from the top: a centre at y 700 is in
    // row 960 - 1 - 700 = 259.
    Rgb ball = Pixel(*image, static_cast<int>(at.x), 960 - 1 - static_cast<int>(at.y));
    // White sums to 765. An average of 200 a channel leaves room for shading.
    EXPECT_GT(ball[0] + ball[1] + ball[2], 600);
}

#ifdef GOLF_APP
// The game itself, as a person would ask it for a picture without a screen.
TEST(CourseScreenshot, TheGameWritesAScreenshotOfAFrame) {
    std::filesystem::path file = TempFile("golf-cli");
    // Both display variables are removed, so the program has to manage without a screen though no
    // --offscreen is given. The dummy driver does the same for sound.
    std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '") +
                          GOLF_APP + "' --content '" + Content().string() + "' --screenshot '" +
                          file.string() + "' --frames 20";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string error;
    auto image = PngFile::Read(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(image) << error;
    // No size is passed, so the picture must have the reference size.
    EXPECT_EQ(image->width, GameWindow::kReferenceWidth);
    EXPECT_EQ(image->height, GameWindow::kReferenceHeight);
    ExpectAPictureOfTheCourse(*image);
}

TEST(CourseScreenshot, TheGameRefusesBadArgumentsAndUnknownCourses) {
    struct Case {
        const char* args;
        int exitCode;
    };
    // Malformed arguments end with 2, a course that cannot be opened with 1. The course cases ask
    // for a single frame, so one accepted by mistake would still end instead of running on.
    const Case cases[] = {
        {"--frames 0", 2},
        {"--frames lots", 2},
        {"--size 10x10", 2},
        {"--bogus", 2},
        {"--course NoSuchCourse --offscreen --frames 1", 1},
        {"--course ../../etc/passwd --offscreen --frames 1", 1},
    };
    for (const Case& c : cases) {
        std::string command = std::string("SDL_AUDIODRIVER=dummy '") + GOLF_APP + "' --content '" +
                              Content().string() + "' " + c.args + " 2>/dev/null";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512. WEXITSTATUS has a meaning only after a normal exit, so that is asserted first.
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args;
    }
}
#endif

}  // namespace
