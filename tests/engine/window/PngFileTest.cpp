#include <gtest/gtest.h>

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
    const struct { int width, height; } sizes[] = {{7, 3}, {131, 517}};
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
