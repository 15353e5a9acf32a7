#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/window/GlyphAtlas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Text.h"
#include "engine/scene/World.h"
#include "engine/window/DrawListRenderer.h"
#include "engine/window/FrameBuffer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/UiExtractor.h"
#include "tests/common/MouseEvents.h"
#include "tests/engine/ui/ScrolledList.h"

using namespace Engine;

namespace {

// Counts its frames and hears pause changes.
class Probe : public Component {
public:
    int updates = 0;
    std::vector<bool> pauses;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class Offscreen : public ::testing::Test {
protected:
    Offscreen() {
        world.log.echoToStderr = false;
        World::Scope scope(world);
        GameObject* cam = world.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 5, -10});
        cam->transform().LookAt({0, 0, 30});
        cam->AddComponent<Camera>();
        GameObject* ground = world.CreateGameObject("Ground");
        ground->layer = 12;
        ground->transform().SetPosition({0, -0.5f, 100});
        ground->AddComponent<BoxCollider>()->SetSize({80, 1, 300});
        probe = world.CreateGameObject("Probe")->AddComponent<Probe>();
        SceneStyle style;
        style.layerColors[12] = Color{0.2f, 0.7f, 0.2f};
        window = std::make_unique<GameWindow>(
            world, style, GameWindow::Options{.width = 270, .height = 480, .offscreen = true});
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    World world;
    Probe* probe = nullptr;
    std::unique_ptr<GameWindow> window;
};

TEST_F(Offscreen, DrawsThePictureAtTheAskedSizeAndSizesTheScreen) {
    ASSERT_TRUE(window->IsOpen()) << window->error();
    EXPECT_TRUE(window->offscreen());
    EXPECT_EQ(Screen::Of(world).width, 270);
    EXPECT_EQ(Screen::Of(world).height, 480);
    auto image = window->ReadPixels();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 270);
    ASSERT_EQ(image->height, 480);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 270 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto sky = pixel(135, 5), ground = pixel(135, 470);
    EXPECT_GT(sky[2], sky[1]);        // blue above
    EXPECT_GT(ground[1], ground[2]);  // green below
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 270; x += 8) colours.insert(pixel(x, y));
    EXPECT_GE(colours.size(), 3u);
    // The screenshot is the same picture, upright.
    const auto file = std::filesystem::temp_directory_path() /
                      ("window-shot-" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(file, &error)) << error;
    auto saved = PngFile::Read(file, &error);
    std::filesystem::remove(file);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->rgba, image->rgba);
}

TEST_F(Offscreen, MouseIsTouchWithTheOriginAtTheBottomLeft) {
    ASSERT_TRUE(window->IsOpen());
    std::vector<PointerInput> heard;
    world.GetSystem<Input>().pointerChanged.Add([&](const PointerInput& p) { heard.push_back(p); });
    Push(MouseEvent(SDL_MOUSEMOTION, 5, 5));  // hovering is no touch
    Push(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 400));
    Push(MouseEvent(SDL_MOUSEMOTION, 120, 300));
    Push(MouseEvent(SDL_MOUSEBUTTONUP, 130, 200));
    window->PumpEvents();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, PointerInput::Kind::Down);
    EXPECT_EQ(heard[1].kind, PointerInput::Kind::Move);
    EXPECT_EQ(heard[2].kind, PointerInput::Kind::Up);
    for (const auto& p : heard) EXPECT_EQ(p.id, 0);
    EXPECT_FLOAT_EQ(heard[0].position.x, 100.5f);
    EXPECT_FLOAT_EQ(heard[0].position.y, 480 - 400.5f);
    EXPECT_FLOAT_EQ(heard[2].position.y, 480 - 200.5f);
}

TEST_F(Offscreen, EscapeIsTheBackKeyAndClosingQuits) {
    ASSERT_TRUE(window->IsOpen());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    key.key.repeat = 1;  // held down: still one press
    Push(key);
    window->PumpEvents();
    auto& input = world.GetSystem<Input>();
    EXPECT_TRUE(input.TakeBackKey());
    EXPECT_FALSE(input.TakeBackKey());
    EXPECT_FALSE(world.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    window->Run(100);
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(probe->updates, 0);  // the quit came before the first frame
}

// Desktop windows lose the focus all the time while still watched: a network game
// must not pause (and end) for it; minimising or hiding is the background.
TEST_F(Offscreen, MinimisingOrHidingPausesTheGameButLosingFocusDoesNot) {
    ASSERT_TRUE(window->IsOpen());
    window->Frame(1.f / 60);
    EXPECT_EQ(probe->updates, 1);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->Frame(1.f / 60);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(probe->updates, 2);
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    window->Frame(1.f / 60);
    window->Frame(1.f / 60);
    EXPECT_TRUE(world.paused());
    EXPECT_EQ(probe->updates, 2);  // no frames run in the background
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->Frame(1.f / 60);
    EXPECT_TRUE(world.paused());  // still minimised
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    window->Frame(1.f / 60);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(probe->updates, 3);
    Push(WindowEvent(SDL_WINDOWEVENT_HIDDEN));
    window->Frame(1.f / 60);
    EXPECT_TRUE(world.paused());
    Push(WindowEvent(SDL_WINDOWEVENT_SHOWN));
    window->Frame(1.f / 60);
    EXPECT_FALSE(world.paused());
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Offscreen, ADragCutByFocusLossEndsTheTouch) {
    ASSERT_TRUE(window->IsOpen());
    Push(MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    window->PumpEvents();
    auto& input = world.GetSystem<Input>();
    EXPECT_TRUE(input.GetMouseButton());
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PumpEvents();
    EXPECT_FALSE(input.GetMouseButton());
}

}  // namespace

TEST_F(Offscreen, RichTextIsDrawnInItsStylesAndColours) {
    ASSERT_TRUE(window->IsOpen()) << window->error();
    Text* label = nullptr;
    {
        World::Scope scope(world);
        GameObject* canvas = CreateUiObject(world, "Hud");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        GameObject* g = CreateUiObject(world, "Label", canvas);
        g->GetComponent<RectTransform>()->SetSizeDelta({1000, 300});
        label = g->AddComponent<Text>();
        label->fontSize = 120;
        label->alignment = TextAnchor::MiddleCenter;
        label->color = Color{0, 0, 0, 1};
        label->richText = true;
    }
    // Ink (dark or red pixels) in the label's band across the picture.
    struct Ink {
        int dark = 0, red = 0;
    };
    auto draw = [&](const char* markup) {
        label->text = markup;
        window->Frame(0.f);
        auto image = window->ReadPixels();
        Ink ink;
        for (int y = 190; y < 290; ++y)
            for (int x = 0; x < 270; ++x) {
                const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * 270 + x) * 4];
                if (p[0] < 60 && p[1] < 60 && p[2] < 60) ++ink.dark;
                if (p[0] > 180 && p[1] < 80 && p[2] < 80) ++ink.red;
            }
        return ink;
    };
    Ink plain = draw("mmmm"), bold = draw("<b>mmmm</b>"), red = draw("<color=red>mmmm</color>");
    EXPECT_GT(plain.dark, 50);
    EXPECT_GT(bold.dark, plain.dark * 11 / 10);  // the bold face is heavier
    EXPECT_GT(red.red, plain.dark / 2);
    EXPECT_LT(red.dark, plain.dark / 4);
}

// Rows scrolled past a list's view leave every pixel outside it as it was;
// cutting costs a batch only where the cut changes.
TEST_F(Offscreen, AScrolledListIsDrawnOnlyInsideItsView) {
    ASSERT_TRUE(window->IsOpen()) << window->error();
    GameObject* content = nullptr;
    {
        World::Scope scope(world);
        GameObject* canvas = CreateUiObject(world, "Hud");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        ScrolledList list(world, canvas, Color{1, 0, 0, 1});
        content = &list.list->content->gameObject();
    }
    auto frame = [&](bool rows) {
        content->SetActive(rows);
        window->Frame(0.f);
        auto image = window->ReadPixels();
        EXPECT_TRUE(image);
        return std::make_pair(image ? image->rgba : std::vector<uint8_t>{},
                              window->drawer().drawCalls());
    };
    const auto [bare, bareDraws] = frame(false);
    const auto [rows, rowsDraws] = frame(true);
    ASSERT_EQ(bare.size(), rows.size());
    ASSERT_EQ(bare.size(), 270u * 480 * 4);
    // The canvas scales the reference by a quarter: the view spans x 60..210
    // and y 190..290 from the bottom. Pixels on its edges may be partly covered.
    int changedOutside = 0, changedInside = 0;
    for (int row = 0; row < 480; ++row)
        for (int x = 0; x < 270; ++x) {
            const float px = x + 0.5f, py = 480 - row - 0.5f;
            const size_t at = (static_cast<size_t>(row) * 270 + x) * 4;
            const bool same = std::equal(&bare[at], &bare[at] + 4, &rows[at]);
            if (px < 59 || px > 211 || py < 189 || py > 291) changedOutside += !same;
            if (px > 61 && px < 209 && py > 191 && py < 289) changedInside += !same;
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(changedInside, 150 * 100 / 3);
    // Into the view's cut, then into the nested view's.
    EXPECT_EQ(rowsDraws, bareDraws + 2);
}

TEST_F(Offscreen, AGlyphAtlasGrowsToHoldManyGlyphsInsteadOfDroppingThem) {
    ASSERT_TRUE(window->IsOpen()) << window->error();
    GlyphAtlas atlas(Font::kDefaultPath, 40);
    ASSERT_TRUE(atlas.ok()) << "install fonts-wqy-microhei";
    const int first = atlas.side();
    EXPECT_LT(first, GlyphAtlas::kSide);
    // Three hundred ideographs, gathered again whenever the texture was full.
    auto gather = [&] {
        for (char32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp)
            if (!atlas.Get(cp)) return false;
        return true;
    };
    int clears = 0;
    while (!gather() && atlas.full() && clears < 5) {
        atlas.Clear();
        ++clears;
    }
    EXPECT_EQ(atlas.side(), GlyphAtlas::kSide);
    EXPECT_GE(clears, 1);
    const GlyphAtlas::Glyph* g = atlas.Get(0x4E00 + 299);
    ASSERT_TRUE(g);
    EXPECT_GT(g->width, 0);
    EXPECT_LE(g->u1, 1.f);
    EXPECT_LE(g->v1, 1.f);
    EXPECT_NEAR((g->u1 - g->u0) * atlas.side(), g->width, 0.01f);
}

// The course seen with the camera rolled: long slanted edges between the
// ground and what lies beyond. With four samples a pixel the pixels they cross
// blend the colours of both sides, colours the one-sample picture (each pixel
// one side or the other) never shows.
TEST_F(Offscreen, FourSamplesBlendTheEdgesOfShapes) {
    {
        World::Scope scope(world);
        SceneExtractor::MainCamera(world)->transform().Rotate({0, 0, 20});
    }
    auto picture = [&](int samples) {
        SceneStyle style;
        style.layerColors[12] = Color{0.2f, 0.7f, 0.2f};
        GameWindow w(world, style,
                     GameWindow::Options{
                         .width = 270, .height = 480, .offscreen = true, .samples = samples});
        return w.ReadPixels();
    };
    const auto hard = picture(1), smooth = picture(4);
    ASSERT_TRUE(hard && smooth);
    auto at = [](const PngFile::Image& image, size_t i) {
        return std::array<int, 3>{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    };
    std::set<std::array<int, 3>> sides;
    for (size_t i = 0; i < hard->rgba.size(); i += 4) sides.insert(at(*hard, i));
    int blended = 0;
    for (size_t i = 0; i < smooth->rgba.size(); i += 4) blended += !sides.count(at(*smooth, i));
    EXPECT_GT(blended, 200);  // the edges run over hundreds of pixels
    EXPECT_LT(blended, 270 * 480 / 20);  // only edges: the rest is drawn alike
}

// The start-up thread warms the driver up on the drawing context before the
// first frame: whatever state that leaves must not show. A scene of every
// kind of draw (patterns, shadows, fog, translucent, a line, text) drawn by
// fresh renderers on the same context, with and without warming first.
TEST_F(Offscreen, WarmingTheDriverUpLeavesTheFirstFrameAsItWouldBe) {
    ASSERT_TRUE(window->IsOpen()) << window->error();  // its context is current here now
    {
        World::Scope scope(world);
        const Material::Pattern patterns[] = {Material::Pattern::Stripes,
                                              Material::Pattern::Grain, Material::Pattern::Waves};
        for (int i = 0; i < 3; ++i) {
            GameObject* box = world.CreateGameObject("Box");
            box->transform().SetPosition({-3.f + 3 * i, 1, 8.f + 30 * i});
            auto* r = box->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Share(Mesh::Box({2, 2, 2}));
            r->material.pattern = patterns[i];
            r->material.color = Color{0.8f, 0.3f, 0.2f};
        }
        GameObject* ground = world.CreateGameObject("Grass");
        auto* g = ground->AddComponent<MeshRenderer>();
        g->mesh = Mesh::Share(Mesh::Box({60, 0.1f, 400}));
        g->material.color = Color{0.2f, 0.6f, 0.2f};
        GameObject* mark = world.CreateGameObject("Mark");
        mark->transform().SetPosition({0, 0.1f, 6});
        auto* m = mark->AddComponent<MeshRenderer>();
        m->mesh = Mesh::Share(Mesh::Box({3, 0.05f, 3}));
        m->material.transparent = true;
        m->material.color = Color{0, 0, 1, 0.5f};
        auto* line = world.CreateGameObject("Line")->AddComponent<LineRenderer>();
        line->SetPositionCount(2);
        line->SetPosition(0, {-2, 0.5f, 5});
        line->SetPosition(1, {2, 0.5f, 12});
        line->startColor = line->endColor = Color{1, 1, 0, 0.7f};
        GameObject* canvas = CreateUiObject(world, "Hud");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        GameObject* label = CreateUiObject(world, "Label", canvas);
        label->GetComponent<RectTransform>()->SetSizeDelta({1000, 300});
        Text* text = label->AddComponent<Text>();
        text->fontSize = 100;
        text->text = "Warm";
        GameObject* panel = CreateUiObject(world, "Panel", canvas);
        panel->GetComponent<RectTransform>()->SetSizeDelta({400, 200});
        panel->AddComponent<Image>()->color = Color{1, 1, 1, 0.5f};
    }
    SceneStyle style;
    style.fogStart = 20;
    style.fogEnd = 200;
    auto frame = [&](bool warm) {
        World::Scope scope(world);
        FrameBuffer target;
        EXPECT_TRUE(target.Resize(270, 480));
        SceneRenderer scene;
        DrawListRenderer drawer;
        // As the window's start-up thread and then its first frame do.
        target.Bind();
        if (warm) {
            auto never = [] { return false; };
            scene.Warm(270, 480, never);
            drawer.Warm(never);
        }
        target.Bind();
        scene.Draw(world, SceneExtractor::MainCamera(world), style, 270, 480);
        DrawList list;
        list.width = 270;
        list.height = 480;
        UiExtractor::Extract(world, list);
        drawer.Draw(list, false);
        target.Resolve();
        return target.Read();
    };
    const PngFile::Image cold = frame(false), warmed = frame(true);
    ASSERT_EQ(cold.rgba.size(), 270u * 480 * 4);
    EXPECT_GE(std::set<uint32_t>(reinterpret_cast<const uint32_t*>(cold.rgba.data()),
                                 reinterpret_cast<const uint32_t*>(cold.rgba.data()) + 270 * 480)
                  .size(),
              20u);  // a scene, not a blank picture
    EXPECT_TRUE(cold.rgba == warmed.rgba);
}

// A striped ground seen in 3D: its material's texture offset slides the
// stripes, one band for each cell along v, none along u.
TEST(SceneOffset, TheTextureOffsetSlidesTheMaterialPattern) {
    World world;
    world.log.echoToStderr = false;
    World::Scope scope(world);
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 6, -4});
    cam->transform().LookAt({0, 0, 2});
    cam->AddComponent<Camera>();
    GameObject* ground = world.CreateGameObject("Ground");
    auto* renderer = ground->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Share(Mesh::Box({40, 0.1f, 40}));
    renderer->material.pattern = Material::Pattern::Stripes;
    renderer->material.patternScale = 4;  // the middle of the screen: half into a band
    renderer->material.color = Color{1, 0, 0, 1};
    renderer->material.secondColor = Color{0, 0, 1, 1};
    renderer->material.unlit = true;
    SceneStyle style;
    style.solids = false;
    GameWindow window(world, style,
                      GameWindow::Options{.width = 90, .height = 160, .offscreen = true});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    struct Case {
        Vector2 offset;
        bool second;  // the middle shows the second colour's band
    };
    const Case cases[] = {{{0, 0}, false}, {{0, 1}, true}, {{0, 2}, false},
                          {{0.5f, 1}, true}, {{3, 0}, false}, {{0, -1}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        renderer->material.textureOffset = c.offset;
        window.Render();
        auto image = window.ReadPixels();
        ASSERT_TRUE(image);
        const uint8_t* p = &image->rgba[(static_cast<size_t>(80) * 90 + 45) * 4];
        EXPECT_EQ(p[2] > p[0], c.second) << int(p[0]) << " " << int(p[2]);
    }
}

// The picture's GL side starts on a thread of its own: the layout has its size
// at once, a scene built meanwhile is drawn, and what the start-up found
// wrong with the sprite atlas reaches the World's log.
TEST(OffscreenStart, SizesTheLayoutAtOnceAndLoadsTheAtlasMeanwhile) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("window-atlas-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        size_t bytes;  // of the raw picture; the index says 4x4
        bool loads;
    } cases[] = {{"whole", 4 * 4 * 4, true}, {"cut short", 4 * 4 * 4 - 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::ofstream index(dir / "atlas.txt");
            index << "picture atlas.rgba 4 4\nred 0 0 4 4\n";
            std::ofstream raw(dir / "atlas.rgba", std::ios::binary);
            for (size_t i = 0; i < c.bytes / 4; ++i) raw << '\xff' << '\0' << '\0' << '\xff';
        }
        World world;
        world.log.echoToStderr = false;
        world.log.StartCapture();
        GameWindow window(
            world, SceneStyle{},
            GameWindow::Options{
                .width = 90, .height = 160, .offscreen = true, .spriteAtlas = dir / "atlas.txt"});
        EXPECT_EQ(Screen::Of(world).width, 90);
        EXPECT_EQ(Screen::Of(world).height, 160);
        {
            World::Scope scope(world);
            GameObject* canvas = CreateUiObject(world, "Hud");
            canvas->AddComponent<Canvas>();
            GameObject* g = CreateUiObject(world, "Panel", canvas);
            g->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
            g->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
            g->AddComponent<Image>()->sprite = "red";
        }
        window.Frame(0.f);
        ASSERT_TRUE(window.IsOpen()) << window.error();
        EXPECT_EQ(window.drawer().atlasError().empty(), c.loads) << window.drawer().atlasError();
        EXPECT_EQ(world.log.Contains("no sprite pictures"), !c.loads);
        auto image = window.ReadPixels();
        ASSERT_TRUE(image);
        const uint8_t* p = &image->rgba[(80u * 90 + 45) * 4];
        if (c.loads) {
            EXPECT_GT(p[0], 200);
            EXPECT_LT(p[1], 40);
        }
    }
    std::filesystem::remove_all(dir);
}

namespace {

// A picture of `side` pixels in one colour, premultiplied (opaque).
RuntimePictures::Pixels Solid(int side, std::array<uint8_t, 3> c) {
    RuntimePictures::Pixels p{side, side, {}};
    for (int i = 0; i < side * side; ++i) p.rgba.insert(p.rgba.end(), {c[0], c[1], c[2], 255});
    return p;
}

}  // namespace

// Pictures made at run time are drawn under their names, each from its own place on the
// drawer's pages (more than one page's worth here), the right way up; a replaced picture
// is drawn anew, and the places of pictures no longer shown are given back.
TEST_F(Offscreen, RuntimePicturesAreDrawnFromTheirPagesAndGivenBackWhenNotShown) {
    ASSERT_TRUE(window->IsOpen()) << window->error();
    constexpr int kCount = 20;
    auto colour = [](int i) {
        return std::array<uint8_t, 3>{uint8_t(i * 12), uint8_t(255 - i * 12), uint8_t(i * 37 % 256)};
    };
    std::vector<Image*> images;
    {
        World::Scope scope(world);
        RuntimePictures& pictures = RuntimePictures::Of(world);
        // Picture 0 in quarters: red and blue above, green and white below.
        RuntimePictures::Pixels quarters{64, 64, {}};
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::array<uint8_t, 4> q[4] = {
                    {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}};
                const auto& c = q[(y >= 32) * 2 + (x >= 32)];
                quarters.rgba.insert(quarters.rgba.end(), c.begin(), c.end());
            }
        pictures.Put("pic0", std::move(quarters));
        for (int i = 1; i < kCount; ++i) pictures.Put("pic" + std::to_string(i), Solid(64, colour(i)));
        GameObject* canvas = CreateUiObject(world, "Hud");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < kCount; ++i) {
            GameObject* g = CreateUiObject(world, "Picture" + std::to_string(i), canvas);
            auto* rt = g->GetComponent<RectTransform>();
            rt->SetSizeDelta({160, 160});
            rt->SetAnchoredPosition({-400.f + 200.f * (i % 5), 500.f - 200.f * (i / 5)});
            images.push_back(g->AddComponent<Image>());
            images.back()->sprite = "pic" + std::to_string(i);
        }
    }
    // The centre of picture i on screen, 1080x1920 canvas units on 270x480 pixels.
    auto centre = [](int i) {
        return std::pair<int, int>{135 + (-400 + 200 * (i % 5)) / 4, 240 - (500 - 200 * (i / 5)) / 4};
    };
    auto pixel = [](const PngFile::Image& image, int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int k = 0; k < 3; ++k)
            if (std::abs(got[k] - want[k]) > 6) return false;
        return true;
    };
    window->Frame(0.f);
    auto image = window->ReadPixels();
    ASSERT_TRUE(image);
    EXPECT_EQ(window->drawer().runtimePictureCount(), size_t(kCount));
    EXPECT_EQ(window->drawer().missingSpriteCount(), 0);
    for (int i = 1; i < kCount; ++i) {
        auto [x, y] = centre(i);
        const auto c = colour(i);
        EXPECT_TRUE(near(pixel(*image, x, y), {c[0], c[1], c[2]})) << "picture " << i;
    }
    auto [x0, y0] = centre(0);
    const std::pair<std::pair<int, int>, std::array<int, 3>> quarters[] = {
        {{-10, -10}, {255, 0, 0}}, {{10, -10}, {0, 0, 255}},
        {{-10, 10}, {0, 255, 0}},  {{10, 10}, {255, 255, 255}}};
    for (const auto& [at, want] : quarters)
        EXPECT_TRUE(near(pixel(*image, x0 + at.first, y0 + at.second), want))
            << at.first << "," << at.second;

    // A new picture under a shown name, and most pictures hidden.
    {
        World::Scope scope(world);
        RuntimePictures::Of(world).Put("pic1", Solid(64, {250, 200, 0}));
        for (int i = 4; i < kCount; ++i) images[i]->gameObject().SetActive(false);
    }
    window->Frame(0.f);
    image = window->ReadPixels();
    auto [x1, y1] = centre(1);
    EXPECT_TRUE(near(pixel(*image, x1, y1), {250, 200, 0}));
    EXPECT_EQ(window->drawer().runtimePictureCount(), 4u);
    {
        World::Scope scope(world);
        for (Image* i : images) i->gameObject().SetActive(false);
    }
    window->Frame(0.f);
    EXPECT_EQ(window->drawer().runtimePictureCount(), 0u);
}
