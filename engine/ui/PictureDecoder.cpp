/*
 * Decodes a PNG or JPEG held in memory into premultiplied RGBA and shrinks it to a wanted size.
 * Decode picks the reader by the leading bytes. Both readers check the declared sides before they
 * allocate the pixel buffer. The JPEG reader may already reduce the picture while decoding, and
 * Shrink brings either result down to the final size.
 */
#include "engine/ui/PictureDecoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace Engine {

namespace {

void SetError(std::string* error, const char* text) {
    if (error) *error = text;
}

bool IsPng(std::string_view b) {
    return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && std::memcmp(b.data(), "\xFF\xD8\xFF", 3) == 0;
}

// With both sides capped at 4096, an RGBA buffer takes at most 4096 * 4096 * 4 bytes, which is 64
// MiB.
bool SideOk(int w, int h) {
    return w > 0 && h > 0 && w <= PictureDecoder::kMaxDeclaredSide &&
           h <= PictureDecoder::kMaxDeclaredSide;
}

// Adding 127 rounds to the nearest value: a channel of 3 at alpha 128 gives 384 / 255, about 1.5,
// and is stored as 2. Opaque pixels would come out unchanged, so they are skipped.
void Premultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

// Each output pixel averages the source pixels its area covers (whole pixels,
// each counted once): exact for whole-number ratios, close otherwise.
PictureDecoder::Pixels Shrink(const PictureDecoder::Pixels& in, int maxSide) {
    const int side = std::max(in.width, in.height);
    if (side <= maxSide || maxSide <= 0) return in;
    PictureDecoder::Pixels out;
    // The longer side becomes maxSide: 4000 x 3000 at 1000 gives 1000 x 750. The floor of 1 keeps
    // very thin pictures from vanishing: 4000 x 2 would otherwise get height 0.
    out.width = std::max(1, static_cast<int>(static_cast<int64_t>(in.width) * maxSide / side));
    out.height = std::max(1, static_cast<int>(static_cast<int64_t>(in.height) * maxSide / side));
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // Each range ends where the next begins, so no source row is lost or used twice: 5 rows
        // into 2 gives rows 0-1 and 2-4.
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * in.height / out.height);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * in.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * in.width / out.width);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * in.width / out.width));
            // 32 bits are just enough at the present side limit: 4096 * 4096 pixels of 255 add up
            // to 4,278,190,080, and the rounding term still fits. A larger kMaxDeclaredSide needs
            // a wider sum.
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &in.rgba[(static_cast<size_t>(sy) * in.width + sx) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            uint8_t* q = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

std::optional<PictureDecoder::Pixels> DecodePng(std::string_view bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        SetError(error, "damaged PNG");
        return std::nullopt;
    }
    // The begin call has read the header only, so an oversized picture is turned away before any
    // pixel memory is reserved.
    if (!SideOk(static_cast<int>(image.width), static_cast<int>(image.height))) {
        png_image_free(&image);
        SetError(error, "PNG too large");
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the byte count from the format as well as
    // the sides.
    image.format = PNG_FORMAT_RGBA;
    PictureDecoder::Pixels out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        SetError(error, "damaged PNG");
        return std::nullopt;
    }
    // Done before Shrink averages, so the colour of transparent pixels does not bleed into their
    // neighbours. No free is needed here, since finishing the read releases the reader.
    Premultiply(out.rgba);
    return out;
}

// libjpeg reports errors by a call that must not return: back to the decoder.
struct JpegError {
    // Must stay the first member: OnJpegError casts the library's pointer to it back to the whole
    // JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}
// Replaces the default handler, so warnings and trace messages print nothing.
void OnJpegMessage(j_common_ptr, int) {}

// Only plain data lives across the setjmp: the pixels are filled through a
// pointer to a vector made before it.
bool ReadJpeg(std::string_view bytes, int maxSide, PictureDecoder::Pixels& out,
              const char*& why) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    std::vector<uint8_t>* rows = &out.rgba;
    // Set up before the first call that can fail with info; an error in any later library call
    // lands here and releases the decoder.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        why = "damaged JPEG";
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!SideOk(static_cast<int>(info.image_width), static_cast<int>(info.image_height))) {
        jpeg_destroy_decompress(&info);
        why = "JPEG too large";
        return false;
    }
    // The decoder shrinks by powers of two for free while it stays above the
    // size asked for; the box filter does the rest.
    const unsigned side = std::max(info.image_width, info.image_height);
    // For a side of 4000 and maxSide 600, 2000 and 1000 are still large enough but 500 is not, so
    // denom ends at 4 and Shrink takes 1000 down to 600. A maxSide of 0 leaves it at 1.
    unsigned denom = 1;
    while (denom < 8 && maxSide > 0 && side / (denom * 2) >= static_cast<unsigned>(maxSide)) denom *= 2;
    info.scale_num = 1;
    info.scale_denom = denom;
    // The library fills alpha with 255 in this format, so JPEG pixels need no premultiplying.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    // The output sides are the scaled ones, which are settled once decompression has started.
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    rows->resize(static_cast<size_t>(out.width) * out.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows->data() + static_cast<size_t>(info.output_scanline) * out.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<PictureDecoder::Pixels> PictureDecoder::Decode(std::string_view bytes, int maxSide,
                                                             std::string* error) {
    std::optional<Pixels> pixels;
    if (IsPng(bytes)) {
        pixels = DecodePng(bytes, error);
    } else if (IsJpeg(bytes)) {
        Pixels out;
        const char* why = nullptr;
        if (ReadJpeg(bytes, maxSide, out, why))
            pixels = std::move(out);
        else
            SetError(error, why);
    } else {
        SetError(error, "neither PNG nor JPEG");
    }
    if (!pixels) return std::nullopt;
    return Shrink(*pixels, maxSide);
}

}  // namespace Engine
