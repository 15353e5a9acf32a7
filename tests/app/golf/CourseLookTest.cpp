#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "app/golf/BallTrail.h"
#include "app/golf/CourseView.h"
#include "app/golf/GolfSceneStyle.h"
#include "app/golf/PracticeShot.h"
#include "app/golf/VsComputerGame.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/GolfBall.h"
#include "services/device/DesktopDevice.h"
#include "tests/common/MouseEvents.h"
#include "tests/common/ReferenceScreen.h"
#include "tests/common/SourceTree.h"

using namespace Engine;

namespace {

using Rgb = std::array<int, 3>;
Rgb Pixel(const PngFile::Image& image, int x, int y) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}
int Luminance(Rgb c) {
    return (c[0] * 3 + c[1] * 6 + c[2]) / 10;
}

// A course on the phone's screen, offscreen at the reference size, kept under
// GOLF_SCREENSHOT_DIR for a person to look at.
struct CourseOnScreen {
    World world;
    GameWindow window;
    std::optional<CourseView::Parts> parts;  // the practice drive
    std::unique_ptr<VsComputerGame> game;    // else the game against the computer
    std::string error;

    CourseOnScreen(const std::string& course, bool practice)
        : window(world, GolfSceneStyle::Make(), ReferenceScreen()) {
        world.log.echoToStderr = false;
        if (!window.IsOpen()) return;
        if (practice) {
            parts = CourseView::Build(world, SourceContent(), course, error);
        } else {
            VsComputerGame::Options options;
            options.course = course;
            game = VsComputerGame::Start(world, SourceContent(), options, error);
        }
    }
    bool ok() const { return parts || game; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) window.Frame(1.f / 60);
    }
    // The computer game enters its course and sets up its golfers over its first seconds.
    bool UntilPlayable() {
        for (int i = 0; i < 600; ++i) {
            Vantor::GameManager* gm = game ? game->Manager() : nullptr;
            if (gm && gm->GameState() == EGameState::Ready) return true;
            Frames(1);
        }
        return false;
    }
    PngFile::Image Picture(const char* keepAs) {
        auto image = window.ReadPixels();
        const char* keep = std::getenv("GOLF_SCREENSHOT_DIR");
        if (image && keep && *keep)
            PngFile::Write(std::filesystem::path(keep) / keepAs, *image, &error);
        return image ? *image : PngFile::Image{};
    }
    // A pull from the tee ball and a release.
    void Drive() {
        const int x = 540, y = 1920 - 700;
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(2);
        for (int i = 1; i <= 40; ++i) {
            PushMouse(SDL_MOUSEMOTION, x, y + 14 * i);
            Frames(1);
        }
        PushMouse(SDL_MOUSEBUTTONUP, x, y + 560);
        Frames(1);
    }
};

// What every picture of a course shows: sky over the horizon, grass below,
// every sprite from the atlas.
void ExpectACourse(const PngFile::Image& image, const GameWindow& window) {
    ASSERT_EQ(image.width, 1080);
    Rgb sky = Pixel(image, 120, 1920 * 21 / 100);
    Rgb grass = Pixel(image, 120, 1920 * 8 / 10);
    EXPECT_GT(sky[2], sky[1]) << "sky should be blue";
    EXPECT_GT(sky[2], 180) << "a bright sky";
    EXPECT_GT(grass[1], grass[0] + 30) << "ground should be green";
    EXPECT_GT(grass[1], grass[2] + 30);
    EXPECT_EQ(window.drawer().missingSpriteCount(), 0)
        << "placeholder for " << *window.drawer().missingSprites().begin();
    const auto& drawn = window.sceneRenderer().drawn();
    for (const char* what : {"golfer", "marker", "tee", "ball", "ballShadow"})
        EXPECT_TRUE(drawn.count(what)) << what << " should be drawn";
}

// The challenge courses show their props in the game (the props belong to
// a match on their map).
TEST(CourseLook, EachCourseShowsItsSurfacesAndProps) {
    struct Case {
        const char* course;
        const char* ground;
        const char* prop;
        const char* picture;
    };
    const Case cases[] = {
        {"CrossTheRiver", "fairway", "raft", "cross-the-river.png"},
        {"MovingBalloon", "fairway", "balloon", "moving-balloon.png"},
        {"DesertHighway", "road", "goalArea", "desert-highway.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        CourseOnScreen s(c.course, false);
        ASSERT_TRUE(s.ok()) << s.error;
        ASSERT_TRUE(s.UntilPlayable());
        s.Frames(30);
        PngFile::Image image = s.Picture(c.picture);
        ExpectACourse(image, s.window);
        for (const char* what : {c.ground, c.prop})
            EXPECT_TRUE(s.window.sceneRenderer().drawn().count(what)) << what;
    }
}

// The title names the course as its map card does, in the device's language, never by
// the course file's name; a course no card plays keeps its own name.
TEST(CourseLook, TheTitleIsTheCoursesNameInTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* course;
        const char* title;
    } cases[] = {{"en", "PracticeRange", "Practice Range"}, {"ja", "PracticeRange", "練習場"},
                 {"ko", "PracticeRange", "연습장"},           {"en", "PalmPoint", "Palm Point"},
                 {"en", "EasyWarmUp", "EasyWarmUp"}};
    for (const Case& c : cases) {
        World world;
        world.log.echoToStderr = false;
        {
            World::Scope scope(world);
            auto device = std::make_unique<Services::DesktopDevice>(world);
            device->language = c.language;
            Services::Device::Install(world, std::move(device));
        }
        std::string error;
        auto parts = CourseView::Build(world, SourceContent(), c.course, error);
        ASSERT_TRUE(parts) << error;
        ASSERT_TRUE(parts->title);
        EXPECT_EQ(parts->title->text, c.title) << c.language << " " << c.course;
    }
}

// The practice drive at address, in flight (the ball and its shadow on the
// ground below it both visible) and at rest with the landing ring.
TEST(CourseLook, APracticeDriveAtAddressInFlightAndAtRest) {
    CourseOnScreen s("PracticeRange", true);
    ASSERT_TRUE(s.parts) << s.error;
    s.Frames(1);
    ExpectACourse(s.Picture("practice-address.png"), s.window);

    // The golfer stands at address over the tee ball and swings at the release.
    GameObject* golfer = s.world.Find("GolferFigure");
    ASSERT_NE(golfer, nullptr);
    auto* animator = golfer->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    s.Frames(30);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Address"));
    // The aim arrow lies on the grass from the ball straight up the screen.
    {
        EXPECT_TRUE(s.window.sceneRenderer().drawn().count("aim"));
        GameObject* arrow = s.world.Find("AimArrow");
        ASSERT_NE(arrow, nullptr);
        const Camera& camera = *s.parts->camera;
        Vector3 base = camera.WorldToScreenPoint(arrow->transform().position(), 1080, 1920);
        Vector3 tip =
            camera.WorldToScreenPoint(arrow->transform().TransformPoint({0, 0, 9}), 1080, 1920);
        EXPECT_GT(tip.y, base.y + 100) << "pointing away from the camera";
        EXPECT_NEAR(tip.x, base.x, 10) << "along the view";
    }
    s.Drive();
    ASSERT_EQ(s.parts->shot->phase(), PracticeShot::Phase::Flying);
    s.Frames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    Vantor::GolfBall* ball = s.parts->shot->ball();
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 600 && ball->transform().position().y < 12; ++i) s.Frames(1);
    ASSERT_GT(ball->transform().position().y, 12) << "the ball should be in the air";
    s.Picture("practice-flight.png");

    // Without the trail over it, the ball is white and its shadow darkens the grass.
    auto* trail = ball->GetComponent<LineRenderer>();
    ASSERT_NE(trail, nullptr);
    trail->SetEnabled(false);
    s.window.Render();
    PngFile::Image image = s.Picture("practice-flight-no-trail.png");
    trail->SetEnabled(true);
    const Camera& camera = *s.parts->camera;
    Vector3 p = ball->transform().position();
    Vector3 onScreen = camera.WorldToScreenPoint(p, 1080, 1920);
    Vector3 shadow = camera.WorldToScreenPoint({p.x, 0.02f, p.z}, 1080, 1920);
    ASSERT_GT(onScreen.z, 0);
    Rgb white = Pixel(image, static_cast<int>(onScreen.x), 1920 - static_cast<int>(onScreen.y));
    EXPECT_GT(Luminance(white), 200) << "the ball";
    const int sx = static_cast<int>(shadow.x), sy = 1920 - static_cast<int>(shadow.y);
    // Far away the shadow is a thin ellipse: its darkest pixel near the spot.
    int darkest = 255;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            darkest = std::min(darkest, Luminance(Pixel(image, sx + dx, sy + dy)));
    const int around =
        (Luminance(Pixel(image, sx - 40, sy)) + Luminance(Pixel(image, sx + 40, sy))) / 2;
    EXPECT_LT(darkest, around - 15) << "the ball's shadow";
    EXPECT_LT(shadow.y, onScreen.y) << "the shadow lies below the ball";

    for (int i = 0; i < 60 * 40 && s.parts->shot->phase() == PracticeShot::Phase::Flying; ++i)
        s.Frames(1);
    ASSERT_EQ(s.parts->shot->phase(), PracticeShot::Phase::Result);
    s.Frames(20);
    ExpectACourse(s.Picture("practice-rest.png"), s.window);
    EXPECT_TRUE(s.window.sceneRenderer().drawn().count("landing")) << "the landing ring";
}

}  // namespace

namespace {

// The trail is the ball's last second and a half: older points leave, and a
// moment after the ball stops nothing of it remains (no trails pile up).
TEST(BallTrailFade, TheTrailKeepsTheLastMomentAndFadesAfterTheBallStops) {
    World world;
    world.log.echoToStderr = false;
    World::Scope scope(world);
    GameObject* ball = world.CreateGameObject("Ball");
    auto* trail = ball->AddComponent<BallTrail>();
    auto* line = ball->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    const float step = world.time.fixedDeltaTime;
    float z = 0;
    for (float t = 0; t < 3; t += step) {
        z += 20 * step;  // 20 yards a second
        ball->transform().SetPosition({0, 5, z});
        world.Step(step);
    }
    ASSERT_GE(line->positionCount(), 2);
    const float reach = z - line->GetPosition(0).z;
    EXPECT_LT(reach, 20 * (trail->fadeSeconds + 0.2f)) << "older points should have gone";
    EXPECT_GT(reach, 20 * (trail->fadeSeconds - 0.2f));
    for (float t = 0; t < trail->fadeSeconds + 0.5f; t += step) world.Step(step);
    EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
