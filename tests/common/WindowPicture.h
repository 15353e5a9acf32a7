#pragma once
// The offscreen window tests' look at a frame: a few frames drawn, the picture checked not to
// be blank, and kept as NAME.png in the folder an environment variable names, when it is set.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/window/GameWindow.h"

inline void CheckPicture(Engine::GameWindow& window, const std::string& name,
                         const char* folderVariable, int frames) {
    for (int i = 0; i < frames; ++i) window.Frame(1.f / 60.f);
    auto image = window.ReadPixels();
    ASSERT_TRUE(image);
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < image->height; y += 6)
        for (int x = 0; x < image->width; x += 6) {
            const uint8_t* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            colours.insert({p[0], p[1], p[2]});
        }
    EXPECT_GE(colours.size(), 12u) << name;
    if (const char* dir = std::getenv(folderVariable)) {
        std::string error;
        EXPECT_TRUE(window.SaveScreenshot(std::filesystem::path(dir) / (name + ".png"), &error))
            << error;
    }
}
