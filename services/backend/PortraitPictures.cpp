/*
 * Turns a number into a small picture by pure arithmetic, so one number gives the same pixels on
 * each call and nothing is stored. Portrait picks colours from fixed tables, tests sample points
 * against a few ellipses and bands, averages them into an RGBA buffer and hands it to Png. Png
 * deflates the rows with zlib and wraps them in checksummed chunks.
 */
#include "services/backend/PortraitPictures.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Services {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The game's bright colours for grounds, shirts and caps.
constexpr std::array<Rgb, 8> kColours = {{{0x4F, 0xA3, 0xE8},
                                          {0x6C, 0xC2, 0x4A},
                                          {0xFF, 0xB0, 0x20},
                                          {0xB4, 0x5C, 0xFF},
                                          {0xE5, 0x48, 0x4D},
                                          {0x2D, 0xB8, 0x4C},
                                          {0x2E, 0x7D, 0xF6},
                                          {0xFF, 0xC9, 0x33}}};
constexpr std::array<Rgb, 4> kSkins = {
    {{0xF6, 0xD2, 0xB0}, {0xE0, 0xAC, 0x80}, {0xB9, 0x7A, 0x50}, {0x7A, 0x4E, 0x30}}};
constexpr Rgb kDark{0x1E, 0x2A, 0x38};

// PNG integers are big-endian, so the top byte goes first: 128 becomes 00 00 00 80.
void PutBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so those two are joined first.
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBig32(out, static_cast<uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Whether a point (in picture units, 0..1, y down) is inside each part.
bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

}  // namespace

std::string PortraitPictures::PathOf(int number) {
    return "/pictures/golfer-" + std::to_string(number) + ".png";
}

std::string PortraitPictures::Png(int width, int height, const std::vector<uint8_t>& rgba) {
    // The row copies below index the buffer by width and height, so a size mismatch must end here,
    // with an empty string.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return {};
    std::string raw;
    raw.reserve(static_cast<size_t>(width * 4 + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.append(reinterpret_cast<const char*>(&rgba[static_cast<size_t>(y) * width * 4]),
                   static_cast<size_t>(width) * 4);
    }
    // compress2 takes the buffer's capacity in packedSize and leaves the real length there, hence
    // the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  6) != Z_OK)
        return {};
    packed.resize(packedSize);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

std::string PortraitPictures::Portrait(int number) {
    // Negative numbers draw as 0. For 9 the ground is colour 1, the shirt (1 + 9 + 3) % 8 = 5, the
    // cap 51 % 8 = 3 and the skin 3. Cap and ground indices differ by 2 or 6 modulo 8, so they
    // never match.
    const unsigned n = static_cast<unsigned>(std::max(number, 0));
    const Rgb ground = kColours[n % kColours.size()];
    const Rgb shirt = kColours[(n / kColours.size() + n + 3) % kColours.size()];
    const Rgb cap = kColours[(n * 5 + 6) % kColours.size()];
    const Rgb skin = kSkins[(n / 3) % kSkins.size()];
    // Each pixel is the mean of 4x4 samples: smooth edges.
    constexpr int kSamples = 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
    for (int py = 0; py < kSide; ++py)
        for (int px = 0; px < kSide; ++px) {
            float sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel.
                    const float x = (px + (sx + 0.5f) / kSamples) / kSide;
                    const float y = (py + (sy + 0.5f) / kSamples) / kSide;
                    // Shapes are painted back to front and the last match wins, so the order of
                    // these tests matters.
                    Rgb c = ground;
                    // A lighter band across the ground, upper left.
                    if (x + y < 0.7f) c = {static_cast<uint8_t>(c.r + (255 - c.r) / 7),
                                           static_cast<uint8_t>(c.g + (255 - c.g) / 7),
                                           static_cast<uint8_t>(c.b + (255 - c.b) / 7)};
                    // The centre lies below the picture, so only the shoulders show. The dark
                    // ellipse is 0.03 larger than the shirt's and leaves an outline; the head does
                    // likewise.
                    if (InEllipse(x, y, 0.5f, 1.05f, 0.42f, 0.34f)) c = kDark;
                    if (InEllipse(x, y, 0.5f, 1.05f, 0.39f, 0.31f)) c = shirt;
                    if (InEllipse(x, y, 0.5f, 0.47f, 0.22f, 0.24f)) c = kDark;
                    if (InEllipse(x, y, 0.5f, 0.47f, 0.19f, 0.21f)) c = skin;
                    // The cap: a dome over the head and its peak to the right.
                    if (y < 0.40f && InEllipse(x, y, 0.5f, 0.40f, 0.21f, 0.17f)) c = cap;
                    // The peak starts at 0.36, above the dome's cut at 0.40, so no gap shows
                    // between them.
                    if (y >= 0.36f && y < 0.41f && x > 0.5f && x < 0.80f) c = cap;
                    // Two eyes.
                    if (InEllipse(x, y, 0.43f, 0.50f, 0.022f, 0.03f) ||
                        InEllipse(x, y, 0.57f, 0.50f, 0.022f, 0.03f))
                        c = kDark;
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            uint8_t* p = &rgba[(static_cast<size_t>(py) * kSide + px) * 4];
            // Four dark samples (red 30) and twelve of the first skin (red 246) give 3072 / 16 =
            // 192.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::lround(sum[k] / (kSamples * kSamples)));
            p[3] = 255;
        }
    return Png(kSide, kSide, rgba);
}

}  // namespace Services
