// The mega deal card and its contents popup as a player sees them, drawn offscreen and
// written to the build's shots folder.
#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "tests/game/shop/StorePackFixture.h"
#include "tests/game/shoplook/Shots.h"

namespace {

using StorePackLook = ShopTest::StorePackFixture;
using ShopTest::Shoot;

TEST_F(StorePackLook, TheCardAndItsContentsPopupDrawWithTheirPictures) {
    Engine::GameWindow window(
        world, Engine::SceneStyle{},
        Engine::GameWindow::Options{
            .width = 540, .height = 960, .offscreen = true, .spriteAtlas = GOLF_SPRITE_ATLAS});
    ASSERT_TRUE(window.IsOpen()) << window.error();
    EXPECT_GE(Shoot(window, "store-pack-card", 3), 12u);
    for (const char* sprite : {"panel_card", "card_front", "btn_confirm", "HOTCHILI", "Jewelry02"})
        EXPECT_EQ(window.drawer().missingSprites().count(sprite), 0u) << sprite;
    card->OnClickPopup();
    EXPECT_GE(Shoot(window, "store-pack-contents", 30), 12u);
}

}  // namespace
