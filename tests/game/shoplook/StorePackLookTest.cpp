// The mega deal card and its contents popup as a player sees them, drawn offscreen and
// written to the build's shots folder.
#include <set>

#include "engine/window/DrawListRenderer.h"
#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"
#include "tests/game/shop/StorePackFixture.h"

namespace {

class StorePackLook : public ShopTest::StorePackFixture {
protected:
    // Draws a few frames and writes the picture; how many colours it holds.
    size_t Shoot(Engine::GameWindow& window, const std::string& name, int frames) {
        for (int i = 0; i < frames; ++i) window.Frame(1.f / 60.f);
        std::filesystem::create_directories(GOLF_SHOT_DIR);
        const auto file = std::filesystem::path(GOLF_SHOT_DIR) / (name + ".png");
        std::string error;
        EXPECT_TRUE(window.SaveScreenshot(file, &error)) << error;
        auto image = Engine::PngFile::Read(file, &error);
        EXPECT_TRUE(image.has_value()) << error;
        if (!image) return 0;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7)
            colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
        return colours.size();
    }
};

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
