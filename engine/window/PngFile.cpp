#include "engine/window/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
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

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                           static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}

// One chunk: length, type, data, the CRC of type and data.
bool WriteChunk(FILE* out, const char (&type)[5], const uint8_t* data, size_t size) {
    std::vector<uint8_t> head;
    PutBig32(head, static_cast<uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, head.data() + 4, 4);
    if (size > 0) crc = crc32_z(crc, data, size);
    std::vector<uint8_t> tail;
    PutBig32(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head.data(), 1, head.size(), out) == head.size() &&
           (size == 0 || std::fwrite(data, 1, size, out) == size) &&
           std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

// A band of rows, each filtered with SUB (the byte minus the one a pixel to
// its left) and squeezed at level 1 into raw deflate blocks that end on a
// byte boundary, so that bands squeezed apart join into one stream.
struct Band {
    int firstRow = 0, rows = 0;
    bool last = false;
    // Its rows as stored: top to bottom, or bottom to top when bottomUp.
    const uint8_t* pixels = nullptr;
    std::unique_ptr<uint8_t[]> fetched;  // the storage of rows handed over a band at a time
    std::unique_ptr<uint8_t[]> packed;
    size_t packedSize = 0;
    uLong adler = 1;
    size_t rawSize = 0;
    bool ok = false;
};

// Each byte of `a` minus the same byte of `b`, no borrow between them.
uint32_t ByteDifferences(uint32_t a, uint32_t b) {
    return ((a | 0x80808080u) - (b & 0x7F7F7F7Fu)) ^ ((a ^ ~b) & 0x80808080u);
}

// A pixel's blue and red swapped.
uint32_t SwapRedAndBlue(uint32_t p) {
    return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// One row filtered: its filter byte, then each pixel's bytes minus the
// pixel's to the left; RGB keeps the first three (the fourth is overwritten
// by the next). `Bgra`: the row's pixels are blue, green, red, alpha.
template <bool Bgra>
void FilterRow(const uint8_t* from, size_t width, int channels, uint8_t* to) {
    *to++ = 1;  // SUB
    uint32_t left = 0;
    auto next = [&] {
        uint32_t pixel;
        std::memcpy(&pixel, from, 4);
        from += 4;
        return Bgra ? SwapRedAndBlue(pixel) : pixel;
    };
    for (size_t x = 0; x + 1 < width; ++x, to += channels) {
        const uint32_t pixel = next();
        const uint32_t d = ByteDifferences(pixel, left);
        std::memcpy(to, &d, 4);
        left = pixel;
    }
    const uint32_t d = ByteDifferences(next(), left);
    std::memcpy(to, &d, channels);
}

void Squeeze(size_t width, int channels, bool bottomUp, bool bgra, Band& band) {
    const size_t line = 1 + width * channels;
    band.rawSize = line * band.rows;
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    // Left unset until written: it is megabytes at screen size, of which the
    // squeezed rows touch a little.
    const size_t room = deflateBound(&z, band.rawSize) + 16;
    band.packed = std::make_unique_for_overwrite<uint8_t[]>(room);
    z.next_out = band.packed.get();
    z.avail_out = static_cast<uInt>(room);
    // Filtered a few rows at a time into one small buffer that stays in the
    // cache, rather than megabytes of fresh memory.
    const int chunkRows = static_cast<int>(std::max<size_t>(1, (64 << 10) / line));
    auto raw = std::make_unique_for_overwrite<uint8_t[]>(line * std::min(chunkRows, band.rows));
    int done = Z_OK;
    for (int r = 0; r < band.rows && done == Z_OK;) {
        const int n = std::min(chunkRows, band.rows - r);
        for (int i = 0; i < n; ++i, ++r) {
            const int stored = bottomUp ? band.rows - 1 - r : r;
            const uint8_t* row = band.pixels + stored * width * 4;
            if (bgra)
                FilterRow<true>(row, width, channels, raw.get() + i * line);
            else
                FilterRow<false>(row, width, channels, raw.get() + i * line);
        }
        const bool end = r == band.rows;
        band.adler = adler32_z(band.adler, raw.get(), line * n);
        z.next_in = raw.get();
        z.avail_in = static_cast<uInt>(line * n);
        done = deflate(&z, !end ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH);
        if (!end && z.avail_in != 0) done = Z_BUF_ERROR;
        if (end) band.ok = (band.last ? done == Z_STREAM_END : done == Z_OK) && z.avail_in == 0 &&
                           z.avail_out > 0;
    }
    band.packedSize = z.total_out;
    deflateEnd(&z);
}

// The zlib stream of the filtered rows: bands squeezed on threads of their
// own (a screenshot is written before the first frame counts as shown), each
// started as soon as `fetch` (when given) has handed its rows over, so the
// next band is fetched while the ones before are squeezed.
bool Compress(int width, int height, int channels, PngFile::Layout layout, const uint8_t* pixels,
              const PngFile::FetchRows* fetch, std::vector<uint8_t>& stream) {
    const bool bottomUp = layout.bottomUp;
    constexpr int kBandRows = 64;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int count = std::clamp((height + kBandRows - 1) / kBandRows, 1, std::min(cores, 8));
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<Band> bands(count);
    std::vector<std::thread> helpers;
    bool fetched = true;
    for (int i = 0; i < count && fetched; ++i) {
        Band& band = bands[i];
        band.firstRow = static_cast<int>(static_cast<int64_t>(height) * i / count);
        band.rows = static_cast<int>(static_cast<int64_t>(height) * (i + 1) / count) - band.firstRow;
        band.last = i == count - 1;
        if (fetch) {
            band.fetched = std::make_unique_for_overwrite<uint8_t[]>(rowBytes * band.rows);
            band.pixels = band.fetched.get();
            fetched = (*fetch)(band.firstRow, band.rows, band.fetched.get());
            if (!fetched) break;
        } else {
            // Stored bottom to top, the band's rows start at its lowest.
            const int lowest = bottomUp ? height - band.firstRow - band.rows : band.firstRow;
            band.pixels = pixels + lowest * rowBytes;
        }
        if (band.last)
            Squeeze(width, channels, bottomUp, layout.bgra, band);
        else
            helpers.emplace_back(
                [&, i] { Squeeze(width, channels, bottomUp, layout.bgra, bands[i]); });
    }
    for (auto& t : helpers) t.join();
    if (!fetched) return false;
    stream = {0x78, 0x01};  // deflate, 32 KB window, fastest
    uLong adler = 1;
    for (const Band& band : bands) {
        if (!band.ok) return false;
        stream.insert(stream.end(), band.packed.get(), band.packed.get() + band.packedSize);
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize));
    }
    PutBig32(stream, static_cast<uint32_t>(adler));
    return true;
}

// An opaque picture (every screenshot) goes out as RGB: a quarter less to
// squeeze. Level 1 with the SUB filter is several times faster than the
// defaults and a little larger on flat colours. `compress` makes the stream.
template <typename Compressor>
bool WriteImage(FILE* out, int width, int height, bool opaque, const Compressor& compress,
                std::string& error) {
    std::vector<uint8_t> stream;
    if (!compress(opaque ? 3 : 4, stream)) {
        if (error.empty()) error = "compression failed";
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(width));
    PutBig32(header, static_cast<uint32_t>(height));
    // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, no interlace.
    header.insert(header.end(), {8, static_cast<uint8_t>(opaque ? 2 : 6), 0, 0, 0});
    bool ok = std::fwrite(kSignature, 1, sizeof kSignature, out) == sizeof kSignature &&
              WriteChunk(out, "IHDR", header.data(), header.size()) &&
              WriteChunk(out, "IDAT", stream.data(), stream.size()) &&
              WriteChunk(out, "IEND", nullptr, 0);
    if (!ok) error = "write failed";
    return ok;
}

// Writes through a temporary file renamed into place.
template <typename Compressor>
bool WriteFile(const std::filesystem::path& file, int width, int height, bool opaque,
               const Compressor& compress, std::string* error) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    FilePtr out(std::fopen(temp.string().c_str(), "wb"));
    if (!out) {
        SetError(error, "cannot open '" + temp.string() + "' for writing");
        return false;
    }
    std::string pngError;
    bool ok = WriteImage(out.get(), width, height, opaque, compress, pngError);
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
    return WriteFile(
        file, image.width, image.height, image.opaque || IsOpaque(image),
        [&](int channels, std::vector<uint8_t>& stream) {
            return Compress(image.width, image.height, channels, {.bottomUp = image.bottomUp},
                            image.rgba.data(), nullptr, stream);
        },
        error);
}

bool PngFile::WriteFetched(const std::filesystem::path& file, int width, int height,
                           Layout layout, const FetchRows& fetch, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "picture has no pixels");
        return false;
    }
    return WriteFile(
        file, width, height, true,
        [&](int channels, std::vector<uint8_t>& stream) {
            return Compress(width, height, channels, layout, nullptr, &fetch, stream);
        },
        error);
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
