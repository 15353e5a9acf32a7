#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"

using namespace Engine;

namespace {

constexpr int kWidth = 180, kHeight = 320;

// One frame of the world, offscreen, the scene drawn at 1 / `scaleDown` of
// the picture's size (0: as the window chooses); `before`: a first frame is
// drawn, then this runs.
PngFile::Image Picture(World& world, const SceneStyle& style, int width = kWidth,
                       int height = kHeight, int scaleDown = 0,
                       const std::function<void()>& before = nullptr) {
    GameWindow window(world, style,
                      GameWindow::Options{.width = width,
                                          .height = height,
                                          .offscreen = true,
                                          .sceneScaleDown = scaleDown});
    EXPECT_TRUE(window.IsOpen()) << window.error();
    if (before) {
        window.Render();
        before();
    }
    window.Render();
    auto image = window.ReadPixels();
    EXPECT_TRUE(image);
    return image ? *image : PngFile::Image{};
}

// A long plain lit ground seen from behind a red post that casts a shadow,
// the far end in the fog: the ground is drawn in pieces of the screen (with
// and without the shadow map, with and without the fog), which must not show.
class LitGround : public ::testing::Test {
protected:
    LitGround() {
        world.log.echoToStderr = false;
        World::Scope scope(world);
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 5, -12});
        cam->transform().LookAt({0, 0, 30});
        cam->AddComponent<Camera>();
        GameObject* ground = world.CreateGameObject("Ground");
        ground->transform().SetPosition({0, -1, 290});
        auto* g = ground->AddComponent<MeshRenderer>();
        g->mesh = Mesh::Share(Mesh::Box({120, 2, 620}));  // thick, as course boxes are
        g->material.color = Color{0.3f, 0.6f, 0.3f, 1};
        GameObject* post = world.CreateGameObject("Post");
        post->transform().SetPosition({0, 1, 0});
        auto* p = post->AddComponent<MeshRenderer>();
        p->mesh = Mesh::Share(Mesh::Box({0.6f, 2, 0.6f}));
        p->material.color = Color{0.9f, 0.1f, 0.1f, 1};
        p->castShadows = true;
        style.solids = false;
        style.fogStart = 60;
        style.fogEnd = 400;
    }

    World world;
    SceneStyle style;
};

struct Rgb {
    int r, g, b;
};

Rgb At(const PngFile::Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Ground(Rgb c) {
    return c.g > c.r + 20 && c.g > c.b + 20;
}

int Step(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST_F(LitGround, ShadowAndFogShowWithoutSeamsBetweenThePiecesOfTheGround) {
    const PngFile::Image image = Picture(world, style);
    ASSERT_EQ(image.width, kWidth);
    // The near ground, up to where the fog starts, lit alike.
    const Rgb lit = At(image, 2, kHeight - 2);
    int fogRow = kHeight - 1;
    while (fogRow > 0 && Step(At(image, 2, fogRow - 1), lit) <= 1) --fogRow;
    ASSERT_LT(fogRow, kHeight / 2);
    // The shadow: near ground pixels darker than the lit ground, all close
    // by the post (its soft edge included).
    int shadowed = 0;
    int left = kWidth, right = 0, top = kHeight, bottom = 0;
    std::vector<bool> shade(static_cast<size_t>(kWidth) * kHeight);
    for (int y = fogRow; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb c = At(image, x, y);
            if (Ground(c) && c.g < lit.g - 2) {
                shade[static_cast<size_t>(y) * kWidth + x] = true;
                ++shadowed;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_GT(shadowed, 20);
    EXPECT_LT(right - left, kWidth / 4);
    EXPECT_LT(bottom - top, kHeight / 8);
    // Elsewhere the flat ground shows one colour up to where the fog starts,
    // and beyond it one colour along each row (the camera is level), across
    // every piece's edge.
    auto plain = [&](int x, int y) {
        return Ground(At(image, x, y)) && !shade[static_cast<size_t>(y) * kWidth + x];
    };
    int worstNear = 0, worstAlong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x + 1 < kWidth; ++x) {
            if (!plain(x, y)) continue;
            if (y >= fogRow) worstNear = std::max(worstNear, Step(At(image, x, y), lit));
            if (plain(x + 1, y))
                worstAlong = std::max(worstAlong, Step(At(image, x, y), At(image, x + 1, y)));
        }
    EXPECT_LE(worstNear, 1);
    EXPECT_LE(worstAlong, 2);
    // The far ground is hazed towards the horizon's colour (bluer), the near not.
    int farRow = 0;
    while (farRow < kHeight && !Ground(At(image, kWidth / 2, farRow))) ++farRow;
    ASSERT_LT(farRow + 1, kHeight);
    const Rgb far = At(image, kWidth / 2, farRow + 1), near = At(image, 2, kHeight - 2);
    EXPECT_GT(far.b - far.g, near.b - near.g + 20)
        << far.r << "," << far.g << "," << far.b << " / " << near.r << "," << near.g << ","
        << near.b;
}

// A detailed ground (here the box's faces over again, many times) is drawn
// at once rather than in pieces of the screen: its shadow and its fog show
// as the plain box's do.
TEST_F(LitGround, ADetailedGroundShowsTheShadowAndTheFogAsAPlainOne) {
    const PngFile::Image plain = Picture(world, style);
    {
        World::Scope scope(world);
        Mesh detailed = Mesh::Box({120, 2, 620});
        const std::vector<uint32_t> faces = detailed.indices;
        for (int i = 0; i < 20; ++i)
            detailed.indices.insert(detailed.indices.end(), faces.begin(), faces.end());
        world.Find("Ground")->GetComponent<MeshRenderer>()->mesh =
            Mesh::Share(std::move(detailed));
    }
    const PngFile::Image once = Picture(world, style);
    ASSERT_EQ(once.width, plain.width);
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            worst = std::max(worst, Step(At(plain, x, y), At(once, x, y)));
    EXPECT_LE(worst, 1);
}

// The scene drawn at half size and stretched looks as the scene drawn whole:
// the same colours in the same places, nothing moved, turned or flipped
// (only the edges softer).
TEST_F(LitGround, AtHalfSizeTheSceneShowsTheSameAsWhole) {
    const int w = 2 * kWidth + 1, h = 2 * kHeight;  // odd: the last column comes from half a pixel
    // The post moved between two frames: the later frame shows it where it went.
    auto move = [&] {
        World::Scope scope(world);
        world.Find("Post")->transform().SetPosition({1.5f, 1, 0});
    };
    const PngFile::Image whole = Picture(world, style, w, h, 1, move);
    world.Find("Post")->transform().SetPosition({0, 1, 0});
    const PngFile::Image half = Picture(world, style, w, h, 2, move);
    ASSERT_EQ(half.width, w);
    ASSERT_EQ(half.height, h);
    // The red post, the one thing not ground or sky: its box in both.
    auto post = [&](const PngFile::Image& image) {
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = At(image, x, y);
                if (c.r > c.g + 80 && c.r > c.b + 80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        return std::array<int, 4>{left, right, top, bottom};
    };
    const auto a = post(whole), b = post(half);
    ASSERT_GE(a[1], a[0]) << "the post should show";
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 2) << "edge " << i;
    // Every pixel close to the whole picture's but along edges.
    long sum = 0;
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int d = Step(At(whole, x, y), At(half, x, y));
            sum += d;
            if (d > 40) ++far;
        }
    EXPECT_LT(static_cast<double>(sum) / (w * h), 3.0);
    EXPECT_LT(far, w * h / 100);
}

// Looking into the sun: its disc burns white in the middle of the sky, with
// the sky's glow around it.
TEST(SkyLight, TheSunsDiscShowsWhereTheViewLooksIntoTheSun) {
    World world;
    world.log.echoToStderr = false;
    World::Scope scope(world);
    const Vector3 sun = RenderSettings::Of(world).sunDirection.Normalized();
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 2, 0});
    cam->transform().LookAt(Vector3{0, 2, 0} + sun);
    cam->AddComponent<Camera>();
    SceneStyle style;
    style.solids = false;
    const PngFile::Image image = Picture(world, style);
    ASSERT_EQ(image.width, kWidth);
    const Rgb middle = At(image, kWidth / 2, kHeight / 2), edge = At(image, 2, 2);
    EXPECT_EQ(middle.r + middle.g + middle.b, 3 * 255);
    EXPECT_LT(edge.r + edge.g + edge.b, 3 * 250);
}

}  // namespace
