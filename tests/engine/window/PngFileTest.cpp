#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/window/PngFile.h"

using namespace Engine;

namespace {

class PngFiles : public ::testing::Test {
protected:
    PngFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("png-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~PngFiles() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Translucent pictures keep their alpha; opaque ones (screenshots) are stored
// as RGB and read back opaque. A tall picture is squeezed in bands that join
// into one stream.
TEST_F(PngFiles, WritesAndReadsBackEveryPixel) {
    const struct { int width, height; } sizes[] = {{1, 5}, {7, 3}, {131, 517}};
    for (auto [width, height] : sizes)
        for (bool opaque : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                         (opaque ? " opaque" : " translucent"));
            PngFile::Image image;
            image.width = width;
            image.height = height;
            for (int i = 0; i < width * height; ++i)
                image.rgba.insert(image.rgba.end(),
                                  {static_cast<uint8_t>(i * 11), static_cast<uint8_t>(255 - i),
                                   static_cast<uint8_t>(i * 3 + i / width),
                                   static_cast<uint8_t>(opaque ? 255 : 128 + i)});
            std::string error;
            ASSERT_TRUE(PngFile::Write(dir / "a.png", image, &error)) << error;
            EXPECT_FALSE(std::filesystem::exists(dir / "a.png.tmp"));
            std::ifstream raw(dir / "a.png", std::ios::binary);
            char header[26] = {};
            raw.read(header, sizeof header);
            EXPECT_EQ(header[25], opaque ? 2 : 6) << "colour type: 2 RGB, 6 RGBA";
            auto back = PngFile::Read(dir / "a.png", &error);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(back->width, width);
            EXPECT_EQ(back->height, height);
            EXPECT_EQ(back->rgba, image.rgba);
        }
}

// A picture as GL reads it back: rows bottom to top, alpha left as the
// driver had it. It is written upright and opaque.
TEST_F(PngFiles, WritesAPictureAsReadBackUprightAndOpaque) {
    const struct { int width, height; } sizes[] = {{1, 1}, {2, 3}, {131, 517}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        PngFile::Image image;
        image.width = width;
        image.height = height;
        image.bottomUp = image.opaque = true;
        uint32_t noise = 12345;
        for (int i = 0; i < width * height * 4; ++i) {
            noise = noise * 1103515245u + 12345u;
            image.rgba.push_back(static_cast<uint8_t>(noise >> 16));
        }
        std::string error;
        ASSERT_TRUE(PngFile::Write(dir / "a.png", image, &error)) << error;
        auto back = PngFile::Read(dir / "a.png", &error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->rgba.size(), image.rgba.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* was = &image.rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                const uint8_t* is = &back->rgba[(static_cast<size_t>(y) * width + x) * 4];
                ASSERT_EQ((std::array<int, 4>{is[0], is[1], is[2], is[3]}),
                          (std::array<int, 4>{was[0], was[1], was[2], 255}))
                    << "at " << x << "," << y;
            }
    }
}

TEST_F(PngFiles, RefusesBadPicturesAndDamagedFiles) {
    std::string error;
    PngFile::Image wrong;
    wrong.width = 4;
    wrong.height = 4;
    wrong.rgba.resize(10);
    EXPECT_FALSE(PngFile::Write(dir / "w.png", wrong, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "w.png"));

    PngFile::Image ok{2, 2, std::vector<uint8_t>(16, 200)};
    EXPECT_FALSE(PngFile::Write(dir / "missing" / "x.png", ok, &error));

    EXPECT_FALSE(PngFile::Read(dir / "none.png", &error));
    std::ofstream(dir / "text.png") << "not a picture";
    EXPECT_FALSE(PngFile::Read(dir / "text.png", &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);

    // A real file cut short.
    ASSERT_TRUE(PngFile::Write(dir / "full.png",
                               PngFile::Image{64, 64, std::vector<uint8_t>(64 * 64 * 4, 7)}));
    auto size = std::filesystem::file_size(dir / "full.png");
    std::filesystem::copy_file(dir / "full.png", dir / "cut.png");
    std::filesystem::resize_file(dir / "cut.png", size / 2);
    error.clear();
    EXPECT_FALSE(PngFile::Read(dir / "cut.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
