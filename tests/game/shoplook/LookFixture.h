#pragma once
// The shop's screens drawn offscreen as the window draws them: the pictures go to the
// build's "shots" folder to be looked at.
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/window/GameWindow.h"
#include "engine/window/SceneStyle.h"
#include "game/shop/ShopLayout.h"
#include "tests/game/shop/ShopFixture.h"
#include "tests/game/shoplook/Shots.h"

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
    size_t Shoot(const std::string& name) { return ShopTest::Shoot(*window, name); }
    void TearDown() override {
        window.reset();
        ShopFixture::TearDown();
    }
    std::unique_ptr<Engine::GameWindow> window;
};

}  // namespace ShopTest
