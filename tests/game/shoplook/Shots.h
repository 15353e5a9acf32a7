#pragma once
// Pictures of the shop's screens for a person to look at, in the build's "shots" folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/window/GameWindow.h"
#include "engine/window/PngFile.h"

namespace ShopTest {

// Draws `frames` frames and writes the picture as "<name>.png"; how many colours it holds.
inline size_t Shoot(Engine::GameWindow& window, const std::string& name, int frames = 3) {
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

}  // namespace ShopTest
