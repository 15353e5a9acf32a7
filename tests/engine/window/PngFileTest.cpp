/*
 * Writes small pictures to disk as PNG, reads them back and compares the pixels, through PngFile's
 * whole-image path and its band-by-band path. The fixture gives each test a fresh temporary
 * directory and deletes it afterwards. The tests generate their pixels by formula, so a mismatch
 * repeats from run to run. Failure cases check that the call reports false, and several also that
 * an error text is set or that no finished or temporary file stays behind.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>
#include <filesystem>
#include <fstream>

#include "engine/window/PngFile.h"

using namespace Engine;

namespace {

class PngFiles : public ::testing::Test {
protected:
    // The test's name is part of the path, so two tests in one run don't share files. GoogleTest
    // sets current_test_info() before it builds the fixture, which is why it can be used here.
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
    // The last size holds 131 * 517 * 4 = 270,908 bytes of pixels, enough to exercise the banded
    // path; the small ones cover a single column and an odd width.
    const struct { int width, height; } sizes[] = {{1, 5}, {7, 3}, {131, 517}};
    for (auto [width, height] : sizes)
        for (bool opaque : {false, true}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                         (opaque ? " opaque" : " translucent"));
            PngFile::Image image;
            image.width = width;
            image.height = height;
            // Values wrap at 256, so in the largest size the translucent alpha runs through 0 as
            // well as 255: pixel 127 gets 255 and pixel 128 gets 0. Adding i / width, the row
            // number, to blue makes a shifted row show up.
            for (int i = 0; i < width * height; ++i)
                image.rgba.insert(image.rgba.end(),
                                  {static_cast<uint8_t>(i * 11), static_cast<uint8_t>(255 - i),
                                   static_cast<uint8_t>(i * 3 + i / width),
                                   static_cast<uint8_t>(opaque ? 255 : 128 + i)});
            std::string error;
            ASSERT_TRUE(PngFile::Write(dir / "a.png", image, &error)) << error;
            EXPECT_FALSE(std::filesystem::exists(dir / "a.png.tmp"));
            std::ifstream raw(dir / "a.png", std::ios::binary);
            // A PNG starts with an 8-byte signature, then the IHDR chunk's length and name (8
            // bytes), width and height (8) and bit depth (1). That puts the colour type at offset
            // 25, so 26 bytes are enough.
            char header[26] = {};
            raw.read(header, sizeof header);
            EXPECT_EQ(header[25], opaque ? 2 : 6) << "colour type: 2 RGB, 6 RGBA";
            auto back = PngFile::Read(dir / "a.png", &error);
            ASSERT_TRUE(back) << error;
            EXPECT_EQ(back->width, width);
            EXPECT_EQ(back->height, height);
            // For the opaque case the file holds no alpha, so equality here also demands that Read
            // fills in 255.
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
            // Unsigned arithmetic wraps, so the sequence is the same on every platform. Bits 16 to
            // 23 are taken because the lowest bits of such a generator repeat after very few
            // steps.
            noise = noise * 1103515245u + 12345u;
            image.rgba.push_back(static_cast<uint8_t>(noise >> 16));
        }
        std::string error;
        ASSERT_TRUE(PngFile::Write(dir / "a.png", image, &error)) << error;
        auto back = PngFile::Read(dir / "a.png", &error);
        ASSERT_TRUE(back) << error;
        // Checked with ASSERT because the loops below index both buffers by the same width and
        // height.
        ASSERT_EQ(back->rgba.size(), image.rgba.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Row y of the upright result was row height - 1 - y of the input. In the 2x3
                // picture, pixel (1,0) is read from byte (2 * 2 + 1) * 4 = 20 and compared with
                // byte 4 of the result.
                const uint8_t* was = &image.rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                const uint8_t* is = &back->rgba[(static_cast<size_t>(y) * width + x) * 4];
                ASSERT_EQ((std::array<int, 4>{is[0], is[1], is[2], is[3]}),
                          (std::array<int, 4>{was[0], was[1], was[2], 255}))
                    << "at " << x << "," << y;
            }
    }
}

// Rows handed over a band at a time (as read back from GL in pieces): every
// row is asked for once, top to bottom, and lands where it belongs with its
// colours in place, in pictures with fewer rows than bands, one row, odd
// widths, in each layout.
TEST_F(PngFiles, WritesRowsFetchedABandAtATime) {
    const struct { int width, height; } sizes[] = {{1, 1}, {5, 1}, {3, 2}, {7, 5}, {131, 517}};
    for (auto [width, height] : sizes)
        for (PngFile::Layout layout : {PngFile::Layout{}, PngFile::Layout{.bottomUp = true},
                                       PngFile::Layout{.bgra = true},
                                       PngFile::Layout{.bottomUp = true, .bgra = true}}) {
            const bool bottomUp = layout.bottomUp;
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) +
                         (bottomUp ? " bottom up" : " top down") + (layout.bgra ? " BGRA" : ""));
            // The picture as a viewer sees it, top to bottom.
            std::vector<uint8_t> picture;
            uint32_t noise = 777;
            for (int i = 0; i < width * height * 4; ++i) {
                noise = noise * 1103515245u + 12345u;
                picture.push_back(static_cast<uint8_t>(noise >> 16));
            }
            const size_t rowBytes = static_cast<size_t>(width) * 4;
            // First row the next call must ask for. The lambda changes it by reference, and it
            // starts again at 0 for every size and layout.
            int nextRow = 0;
            // Row numbers count from the top of the picture as seen, even for a bottom-up layout;
            // only the order inside the buffer changes. The rows are packed without padding.
            // EXPECT is used because GoogleTest's ASSERT macros can't be used in a function that
            // returns a value.
            auto fetch = [&](int firstRow, int rows, uint8_t* rgba) {
                EXPECT_EQ(firstRow, nextRow);
                EXPECT_GT(rows, 0);
                EXPECT_LE(firstRow + rows, height);
                nextRow = firstRow + rows;
                for (int r = 0; r < rows; ++r) {
                    // The flip stays within the band. With firstRow 4 and 3 rows, picture row 4
                    // goes to buffer row 2 and row 6 to buffer row 0.
                    uint8_t* to = rgba + (bottomUp ? rows - 1 - r : r) * rowBytes;
                    std::memcpy(to, &picture[(firstRow + r) * rowBytes], rowBytes);
                    if (layout.bgra)
                        for (int x = 0; x < width; ++x) std::swap(to[x * 4], to[x * 4 + 2]);
                }
                return true;
            };
            std::string error;
            ASSERT_TRUE(PngFile::WriteFetched(dir / "a.png", width, height, layout, fetch, &error))
                << error;
            // Together with the order check in fetch, this proves that no row was left out at the
            // end.
            EXPECT_EQ(nextRow, height);
            EXPECT_FALSE(std::filesystem::exists(dir / "a.png.tmp"));
            auto back = PngFile::Read(dir / "a.png", &error);
            ASSERT_TRUE(back) << error;
            ASSERT_EQ(back->width, width);
            ASSERT_EQ(back->height, height);
            // Every fourth byte is alpha. The noise put arbitrary values there, yet the result
            // must be opaque.
            for (size_t i = 0; i < picture.size(); ++i)
                ASSERT_EQ(back->rgba[i], i % 4 == 3 ? 255 : picture[i]) << "at byte " << i;
        }
}

// A band that cannot be had leaves no file behind, nor a half-written one.
TEST_F(PngFiles, GivesUpWhenARowCannotBeFetched) {
    // Covers the first, second and eighth call. The last value also needs 1000 rows to take at
    // least eight calls; with fewer, nothing would fail and the write would succeed.
    for (int failing : {0, 1, 7}) {
        SCOPED_TRACE("fails on call " + std::to_string(failing));
        int calls = 0;
        auto fetch = [&](int, int rows, uint8_t* rgba) {
            // The 40 is the width passed to WriteFetched below and must change with it, or the
            // fill would no longer match the band. The buffer is filled even on the failing call,
            // so only the return value signals the failure.
            std::memset(rgba, 90, static_cast<size_t>(rows) * 40 * 4);
            return calls++ != failing;
        };
        std::string error;
        EXPECT_FALSE(PngFile::WriteFetched(dir / "a.png", 40, 1000, {.bottomUp = true}, fetch,
                                           &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
        EXPECT_FALSE(std::filesystem::exists(dir / "a.png.tmp"));
    }
}

TEST_F(PngFiles, RefusesBadPicturesAndDamagedFiles) {
    std::string error;
    PngFile::Image wrong;
    wrong.width = 4;
    wrong.height = 4;
    // A 4x4 picture needs 4 * 4 * 4 = 64 bytes, so 10 don't match the stated size.
    wrong.rgba.resize(10);
    EXPECT_FALSE(PngFile::Write(dir / "w.png", wrong, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "w.png"));

    // The picture itself is valid, 2 * 2 * 4 = 16 bytes, so the refusal must come from the parent
    // directory, which doesn't exist.
    PngFile::Image ok{2, 2, std::vector<uint8_t>(16, 200)};
    EXPECT_FALSE(PngFile::Write(dir / "missing" / "x.png", ok, &error));

    EXPECT_FALSE(PngFile::Read(dir / "none.png", &error));
    // The temporary stream closes at the end of the statement, so the text is on disk before Read
    // opens the file.
    std::ofstream(dir / "text.png") << "not a picture";
    EXPECT_FALSE(PngFile::Read(dir / "text.png", &error));
    EXPECT_NE(error.find("not a PNG"), std::string::npos);

    // A real file cut short.
    ASSERT_TRUE(PngFile::Write(dir / "full.png",
                               PngFile::Image{64, 64, std::vector<uint8_t>(64 * 64 * 4, 7)}));
    auto size = std::filesystem::file_size(dir / "full.png");
    std::filesystem::copy_file(dir / "full.png", dir / "cut.png");
    // Half the file still begins with a valid signature, so Read has to notice the damage further
    // in than it does for the text file.
    std::filesystem::resize_file(dir / "cut.png", size / 2);
    // The string still holds the message from the text file; without clearing it, the last check
    // would pass on old text.
    error.clear();
    EXPECT_FALSE(PngFile::Read(dir / "cut.png", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
