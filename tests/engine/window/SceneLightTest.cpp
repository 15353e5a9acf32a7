#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"

using namespace Engine;

namespace {

constexpr int kWidth = 180, kHeight = 320;

// One frame of the world, offscreen.
PngFile::Image Picture(World& world, const SceneStyle& style) {
    GameWindow window(world, style,
                      GameWindow::Options{.width = kWidth, .height = kHeight, .offscreen = true});
    EXPECT_TRUE(window.IsOpen()) << window.error();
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
