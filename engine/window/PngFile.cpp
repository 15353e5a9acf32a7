#include "engine/window/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace Engine {

namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// "<before>'<file>'<after>", appended in place (GCC's release build warns
// falsely on chains of string + for a short literal in front).
std::string About(const char* before, const std::filesystem::path& file, const std::string& after) {
    std::string text = before;
    text += '\'';
    text += file.string();
    text += '\'';
    text += after;
    return text;
}

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// libpng reports errors by longjmp; its message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message ? message : "png error";
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

bool IsOpaque(const PngFile::Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

// The libpng calls that may longjmp back, kept apart so that no local of the
// caller changes between setjmp and a jump.
bool WriteImage(png_structp png, png_infop info, FILE* out, const PngFile::Image& image,
                bool opaque) {
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[y] =
            const_cast<png_bytep>(image.rgba.data()) + static_cast<size_t>(y) * image.width * 4;
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, out);
    // An opaque picture (every screenshot) goes out as RGB: a quarter less to
    // squeeze. Level 1 with the SUB filter is several times faster than the
    // defaults and a little larger on flat colours.
    png_set_IHDR(png, info, image.width, image.height, 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the alpha byte
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    return true;
}

bool ReadImage(png_structp png, png_infop info, FILE* in, PngFile::Image& image) {
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, in);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, PngFile::kMaxSide, PngFile::kMaxSide);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    // Every kind of PNG becomes 8-bit RGBA.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "unsupported pixel layout");
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.rgba.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = image.rgba.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& file, const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        SetError(error, "picture has no pixels or the wrong number of them");
        return false;
    }
    std::filesystem::path temp = file;
    temp += ".tmp";
    FilePtr out(std::fopen(temp.string().c_str(), "wb"));
    if (!out) {
        SetError(error, "cannot open '" + temp.string() + "' for writing");
        return false;
    }
    std::string pngError;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        SetError(error, "out of memory");
        return false;
    }
    bool ok = WriteImage(png, info, out.get(), image, IsOpaque(image));
    png_destroy_write_struct(&png, &info);
    bool closed = std::fclose(out.release()) == 0;
    std::error_code ec;
    if (!ok || !closed) {
        std::filesystem::remove(temp, ec);
        SetError(error,
                 "cannot write '" + file.string() + "': " + (ok ? "close failed" : pngError));
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        SetError(error, About("cannot move the picture to ", file, ""));
        return false;
    }
    return true;
}

std::optional<PngFile::Image> PngFile::Read(const std::filesystem::path& file, std::string* error) {
    FilePtr in(std::fopen(file.string().c_str(), "rb"));
    if (!in) {
        SetError(error, About("cannot open ", file, ""));
        return std::nullopt;
    }
    unsigned char header[8] = {};
    if (std::fread(header, 1, 8, in.get()) != 8 || png_sig_cmp(header, 0, 8) != 0) {
        SetError(error, About("", file, " is not a PNG file"));
        return std::nullopt;
    }
    std::string pngError;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngError, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        SetError(error, "out of memory");
        return std::nullopt;
    }
    Image image;
    bool ok = ReadImage(png, info, in.get(), image);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        SetError(error, About("", file, " is damaged: " + pngError));
        return std::nullopt;
    }
    return image;
}

}  // namespace Engine
