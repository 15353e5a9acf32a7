#pragma once
// The shop's screens drawn offscreen as the window draws them: the pictures go to the
// build's "shots" folder to be looked at.
#include <filesystem>
#include <memory>
#include <set>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "engine/window/SceneStyle.h"
#include "game/shop/ShopLayout.h"
#include "tests/game/shop/ShopFixture.h"

namespace ShopTest {

class LookFixture : public ShopFixture {
protected:
    void OpenWindow() {
        window = std::make_unique<Engine::GameWindow>(
            *world, Engine::SceneStyle{},
            Engine::GameWindow::Options{
                .width = 540, .height = 960, .offscreen = true, .spriteAtlas = GOLF_SPRITE_ATLAS});
        ASSERT_TRUE(window->IsOpen()) << window->error();
        // The home screen's sky behind the panel.
        Engine::GameObject* sky = ShopLayout::Fill(*world, "Sky", canvas);
        sky->AddComponent<Engine::Image>()->color = {0xBF / 255.f, 0xE3 / 255.f, 0xFA / 255.f, 1};
        sky->transform().SetAsFirstSibling();
    }
    // Draws a few frames and writes the picture; how many colours it holds.
    size_t Shoot(const std::string& name) {
        for (int i = 0; i < 3; ++i) window->Frame(1.f / 60.f);
        std::filesystem::create_directories(GOLF_SHOT_DIR);
        const auto file = std::filesystem::path(GOLF_SHOT_DIR) / (name + ".png");
        std::string error;
        EXPECT_TRUE(window->SaveScreenshot(file, &error)) << error;
        auto image = Engine::PngFile::Read(file, &error);
        EXPECT_TRUE(image.has_value()) << error;
        if (!image) return 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7)
            colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
        return colours.size();
    }
    void TearDown() override {
        window.reset();
        ShopFixture::TearDown();
    }
    std::unique_ptr<Engine::GameWindow> window;
};

}  // namespace ShopTest
