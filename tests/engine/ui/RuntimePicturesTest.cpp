// Downloaded pictures decoded into pixels the drawer uploads. The files are made here
// with the reference encoders.
#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/scene/World.h"
#include "engine/ui/PictureDecoder.h"
#include "engine/ui/RuntimePictures.h"

using Engine::PictureDecoder;
using Engine::RuntimePictures;

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// A picture whose pixel (x, y) is colour(x, y).
template <class F>
std::vector<uint8_t> Pixels(int w, int h, F colour) {
    // Rows go in from y = 0 with four bytes a pixel and no padding, the layout both encoders below
    // are told to expect.
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = colour(x, y);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    return out;
}

std::string Png(int w, int h, const std::vector<uint8_t>& rgba) {
    // The simplified libpng interface is called twice: with no buffer it only reports the size
    // needed, then it writes into a string of that size. The zero row stride means tightly packed
    // rows. The final resize trims the string to the bytes really written.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

std::string Jpeg(int w, int h, const std::vector<uint8_t>& rgba) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before the compressor is created, since creation itself
    // can report errors.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the memory itself and may replace it as the output
    // grows, so the pointer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    // The defaults are derived from the input colour space, so it must be set before
    // jpeg_set_defaults. JPEG has no alpha, so the fourth byte of each pixel is skipped.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Each write advances next_scanline, which both picks the row and ends the loop. The cast
        // is there because JSAMPROW is not const; the compressor only reads the row.
        JSAMPROW row = const_cast<uint8_t*>(&rgba[static_cast<size_t>(info.next_scanline) * w * 4]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    // Destroying the compressor does not release the output buffer; it belongs to the caller, and
    // was copied into the string first.
    free(buffer);
    return out;
}

// The coordinates must lie inside the picture, as nothing here checks them.
Rgba At(const PictureDecoder::Pixels& p, int x, int y) {
    const uint8_t* q = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {q[0], q[1], q[2], q[3]};
}

void ExpectNear(Rgba got, Rgba want, int tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
    EXPECT_NEAR(got.a, want.a, tolerance) << where;
}

// Left half red, right half half-transparent blue.
Rgba Halves(int x, int w) {
    return x < w / 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 128};
}

TEST(PictureDecoder, PngAndJpegComeOutPremultipliedAndShrunkToFit) {
    const int w = 300, h = 150;
    auto halves = Pixels(w, h, [&](int x, int) { return Halves(x, w); });
    // Shrunk to fit 100 on a side, the aspect kept; the blue half's colour carries its alpha.
    auto png = PictureDecoder::Decode(Png(w, h, halves), 100);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 100);
    EXPECT_EQ(png->height, 50);
    // 300 x 150 shrinks by three, so the halves meet at column 50, and columns 10 and 90 are well
    // clear of the mixed edge. Premultiplied blue is 255 x 128 / 255 = 128, with one step allowed
    // for rounding.
    ExpectNear(At(*png, 10, 25), {255, 0, 0, 255}, 0, "red half");
    ExpectNear(At(*png, 90, 25), {0, 0, 128, 128}, 1, "blue half");
    // Small enough: kept as it is.
    auto same = PictureDecoder::Decode(Png(w, h, halves), 400);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->width, w);

    // A large JPEG: the decoder's own shrinking and the box filter together.
    auto green = Pixels(1024, 512, [](int, int) { return Rgba{40, 160, 80, 255}; });
    auto jpeg = PictureDecoder::Decode(Jpeg(1024, 512, green), RuntimePictures::kMaxSide);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, RuntimePictures::kMaxSide);
    EXPECT_EQ(jpeg->height, RuntimePictures::kMaxSide / 2);
    // The picture is opaque, so premultiplying leaves the colour alone; the tolerance is for
    // JPEG's lossy coding.
    ExpectNear(At(*jpeg, 100, 60), {40, 160, 80, 255}, 4, "jpeg");
}

TEST(PictureDecoder, WhatIsNoPictureIsRefusedWithItsReason) {
    const std::string good = Png(64, 64, Pixels(64, 64, [](int x, int y) {
                                     return Rgba{uint8_t(x * 4), uint8_t(y * 4), 9, 255};
                                 }));
    const std::string goodJpeg = Jpeg(64, 64, Pixels(64, 64, [](int, int) {
                                          return Rgba{1, 2, 3, 255};
                                      }));
    // The cases run from bytes that are no picture at all, through files cut short after a valid
    // start, to a complete PNG one pixel over the declared limit.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a web page", "<html><body>sign in</body></html>"},
        {"a PNG signature and nothing", std::string("\x89PNG\r\n\x1a\n....", 12)},
        {"half a PNG", good.substr(0, good.size() / 2)},
        {"half a JPEG", goodJpeg.substr(0, 40)},
        {"wider than any picture shown", Png(PictureDecoder::kMaxDeclaredSide + 1, 1,
                                             std::vector<uint8_t>((PictureDecoder::kMaxDeclaredSide + 1) * 4))},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by the previous one cannot satisfy the
        // check.
        std::string why;
        EXPECT_FALSE(PictureDecoder::Decode(c.bytes, 256, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The whole file decodes, so its half above was refused for being cut short.
    EXPECT_TRUE(PictureDecoder::Decode(good, 256));
}

class RuntimePicturesTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the world, then the scope on it, then the pictures
    // looked up from it. Keep that order, as each later one needs the world.
    RuntimePicturesTest() : scope(world) { world.log.echoToStderr = false; }
    // Frames on the wall clock: a decode aside takes real time.
    bool StepUntil(const std::function<bool()>& done) {
        // The deadline turns an answer that never comes into a failed test instead of a hang. The
        // short sleep gives a decode on another thread time to run, and the condition is tested
        // once more at the end so that the last step counts.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            world.Step(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    Engine::World world;
    Engine::World::Scope scope;
    RuntimePictures& pictures = RuntimePictures::Of(world);
};

TEST_F(RuntimePicturesTest, ALoadAnswersOnALaterFrameSmallOnesHereLargeOnesAside) {
    // A small file, and one of noise too large to decode on the World's thread.
    std::mt19937 random(7);
    const std::string small = Png(80, 80, Pixels(80, 80, [](int, int) { return Rgba{9, 9, 9, 255}; }));
    const std::string large = Png(400, 400, Pixels(400, 400, [&](int, int) {
                                      return Rgba{uint8_t(random()), uint8_t(random()), 7, 255};
                                  }));
    // These guard the premise: if the threshold moves past either file, the test stops here
    // instead of quietly exercising one path twice.
    ASSERT_LE(small.size(), RuntimePictures::kDecodeAsideBytes);
    ASSERT_GT(large.size(), RuntimePictures::kDecodeAsideBytes);
    std::vector<std::pair<std::string, bool>> heard;
    // The callbacks run after this loop has ended, so each owns a copy of its name, while the list
    // they fill outlives the stepping below.
    for (const auto& [name, bytes] : {std::pair{"small", small}, std::pair{"large", large}})
        pictures.Load(world, name, bytes, 64,
                      [&heard, name = std::string(name)](bool ok) { heard.push_back({name, ok}); });
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 2; }));
    for (const auto& [name, ok] : heard) EXPECT_TRUE(ok) << name;
    ASSERT_NE(pictures.Find("small"), nullptr);
    EXPECT_EQ(pictures.Find("small")->pixels->width, 80);
    ASSERT_NE(pictures.Find("large"), nullptr);
    // The 400-unit side is shrunk to the limit, while the 80 above was small enough to stay.
    EXPECT_EQ(pictures.Find("large")->pixels->width, RuntimePictures::kMaxSide);

    // A new picture under a name is told apart from the old one.
    const uint64_t before = pictures.Find("small")->version;
    pictures.Put("small", *pictures.Find("large")->pixels);
    EXPECT_NE(pictures.Find("small")->version, before);
}

TEST_F(RuntimePicturesTest, TooSmallOrBrokenLeavesTheNameAsItWas) {
    pictures.Put("kept", {64, 64, std::vector<uint8_t>(64 * 64 * 4, 1)});
    const uint64_t version = pictures.Find("kept")->version;
    int answers = 0;
    // The first file is a valid PNG whose short side, 32, is below the 64 asked for although its
    // long side is not; the second cannot be decoded at all.
    for (const std::string& bytes :
         {Png(32, 200, std::vector<uint8_t>(32 * 200 * 4, 255)), std::string("not a picture")})
        pictures.Load(world, "kept", bytes, 64, [&](bool ok) {
            EXPECT_FALSE(ok);
            ++answers;
        });
    ASSERT_TRUE(StepUntil([&] { return answers == 2; }));
    // An unchanged version shows that neither failure replaced the stored picture, which its size
    // alone would not prove.
    EXPECT_EQ(pictures.Find("kept")->version, version);
}

// A World that goes while a large picture is being decoded neither waits long nor crashes.
TEST(RuntimePicturesLifetime, AWorldGoingAwayMidDecode) {
    std::mt19937 random(3);
    const std::string large = Png(600, 600, Pixels(600, 600, [&](int, int) {
                                      return Rgba{uint8_t(random()), 1, 2, 255};
                                  }));
    // Declared outside the block so that it outlives the world and can still be read after it. No
    // step runs in between, so the callback has no frame to answer on.
    bool heard = false;
    {
        Engine::World world;
        RuntimePictures::Of(world).Load(world, "big", large, 64, [&](bool) { heard = true; });
    }
    EXPECT_FALSE(heard);
}

}  // namespace
