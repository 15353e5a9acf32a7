// Rasterises the game's vector pictures into one atlas at build time:
//   sprite-atlas [--fit PREFIX WIDTH HEIGHT]... OUT_DIR PICTURE.svg...
// writes OUT_DIR/atlas.rgba (what the game loads), atlas.png (to look at) and
// atlas.txt (see engine/window/SpriteAtlas.h);
// each picture keeps the name of its file and the pixel size its drawing gives,
// except that pictures whose names start with a --fit prefix are drawn at that
// size (the game shows them small: a smaller atlas, and no shrinking on screen).
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/window/PngFile.h"

namespace {

// The width is fixed and the height grows with the rows.
constexpr int kAtlasWidth = 2048;
constexpr int kPad = 2;  // around each picture, so filtering never reaches a neighbour

// A size that replaces the drawing's own for names starting with the prefix.
struct Fit {
    std::string prefix;
    int width = 0, height = 0;
};

// One drawn picture. The pixels are packed without gaps between rows, and x and y, set during
// packing, point at the picture itself, inside its padding.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // straight alpha
    int x = 0, y = 0;
};

// Draws one file into out as straight-alpha RGBA. On false, error holds the reason and out must
// not be used.
bool Rasterise(const std::filesystem::path& file, const Fit* fit, Picture& out,
               std::string& error) {
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &gerror);
    if (!handle) {
        // The message is copied into the string before the GError that owns it is freed.
        error = gerror ? gerror->message : "cannot read";
        if (gerror) g_error_free(gerror);
        return false;
    }
    double w = 0, h = 0;
    // Checked before any fit applies, so a drawing without a pixel size of its own is refused even
    // when a --fit matches it.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1 ||
        w > 2048 || h > 2048) {
        g_object_unref(handle);
        error = "needs a width and height in pixels (1 to 2048)";
        return false;
    }
    if (fit) w = fit->width, h = fit->height;
    // A fraction rounds up so that nothing is cut off: a width of 24.5 gets 25 columns, the last
    // one partly covered.
    out.width = static_cast<int>(std::ceil(w));
    out.height = static_cast<int>(std::ceil(h));
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.width, out.height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, w, h};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
    // A failed drawing does not return here; it runs on to the common clean-up and reports through
    // ok.
    if (!ok) {
        error = gerror ? gerror->message : "cannot draw";
        if (gerror) g_error_free(gerror);
    }
    cairo_destroy(cr);
    // Cairo requires the flush before its pixels are read directly.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    // Cairo may pad its rows, so the source is stepped by stride and the packed copy by width.
    const int stride = cairo_image_surface_get_stride(surface);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Cairo keeps premultiplied native-endian ARGB.
            uint32_t p;
            std::memcpy(&p, data + y * stride + x * 4, 4);
            uint8_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            auto straight = [a](uint8_t c) {
                // Undoes the premultiplying, rounded to nearest: 64 at alpha 128 gives (64 * 255 +
                // 64) / 128 = 128. Alpha 0 gives 0 and avoids a division by zero.
                return a ? static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)) : uint8_t{0};
            };
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            o[0] = straight(r), o[1] = straight(g), o[2] = straight(b), o[3] = a;
        }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Fit> fits;
    int first = 1;
    // Each round consumes four arguments, the option and its three values.
    while (first + 3 < argc && std::strcmp(argv[first], "--fit") == 0) {
        Fit fit{argv[first + 1], std::atoi(argv[first + 2]), std::atoi(argv[first + 3])};
        // atoi gives 0 for text that is no number, which the lower bound refuses.
        if (fit.prefix.empty() || fit.width < 1 || fit.height < 1 || fit.width > 2048 ||
            fit.height > 2048) {
            std::fprintf(stderr, "sprite-atlas: --fit needs a prefix and a size of 1 to 2048\n");
            return 2;
        }
        fits.push_back(fit);
        first += 4;
    }
    if (argc - first < 2) {
        std::fprintf(stderr,
                     "usage: sprite-atlas [--fit PREFIX WIDTH HEIGHT]... OUT_DIR PICTURE.svg...\n");
        return 2;
    }
    std::filesystem::path outDir = argv[first];
    std::vector<Picture> pictures;
    for (int i = first + 1; i < argc; ++i) {
        std::filesystem::path file = argv[i];
        Picture p;
        p.name = file.stem().string();
        const Fit* fit = nullptr;
        // There is no break, so the last matching --fit wins. The pointer stays valid because fits
        // no longer grows.
        for (const Fit& f : fits)
            if (p.name.rfind(f.prefix, 0) == 0) fit = &f;
        std::string error;
        if (!Rasterise(file, fit, p, error)) {
            std::fprintf(stderr, "sprite-atlas: %s: %s\n", file.c_str(), error.c_str());
            // One bad picture stops the build before any output is written.
            return 1;
        }
        pictures.push_back(std::move(p));
    }
    // Tallest first, in rows.
    std::vector<Picture*> order;
    // Pointers are taken only once the vector is complete, since growing it would move the
    // pictures.
    for (auto& p : pictures) order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        // Equal heights are ordered by name, so the layout does not depend on the order of the
        // arguments.
        return a->height != b->height ? a->height > b->height : a->name < b->name;
    });
    // The next free column, the top of the current row, and the height of its tallest picture with
    // padding.
    int x = 0, y = 0, row = 0;
    for (Picture* p : order) {
        if (x + p->width + 2 * kPad > kAtlasWidth) {
            x = 0;
            y += row;
            row = 0;
        }
        // A first picture of 100x50 lands at (2, 2) and moves x to 104; the next starts at 106,
        // four pixels after its neighbour's edge.
        p->x = x + kPad;
        p->y = y + kPad;
        x += p->width + 2 * kPad;
        row = std::max(row, p->height + 2 * kPad);
    }
    const int height = std::max(y + row, 1);
    Engine::PngFile::Image atlas;
    atlas.width = kAtlasWidth;
    atlas.height = height;
    // Zero is fully transparent, so padding and unused space stay clear.
    atlas.rgba.assign(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
    for (const Picture& p : pictures)
        for (int r = 0; r < p.height; ++r)
            std::memcpy(&atlas.rgba[(static_cast<size_t>(p.y + r) * kAtlasWidth + p.x) * 4],
                        &p.rgba[static_cast<size_t>(r) * p.width * 4],
                        static_cast<size_t>(p.width) * 4);
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    std::string error;
    if (!Engine::PngFile::Write(outDir / "atlas.png", atlas, &error)) {
        std::fprintf(stderr, "sprite-atlas: %s\n", error.c_str());
        return 1;
    }
    // What the game loads: the same pixels premultiplied, raw.
    {
        std::vector<uint8_t> raw = atlas.rgba;
        for (size_t i = 0; i < raw.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                raw[i + k] = static_cast<uint8_t>((raw[i + k] * raw[i + 3] + 127) / 255);
        std::ofstream out(outDir / "atlas.rgba", std::ios::binary);
        out.write(reinterpret_cast<const char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
        if (!out) {
            std::fprintf(stderr, "sprite-atlas: cannot write atlas.rgba\n");
            return 1;
        }
    }
    std::filesystem::path index = outDir / "atlas.txt";
    std::filesystem::path temp = outDir / "atlas.txt.tmp";
    {
        std::ofstream out(temp);
        out << "picture atlas.rgba " << kAtlasWidth << ' ' << height << '\n';
        // Sorting moves the pictures, after which the pointers in order refer to different ones;
        // it must come after packing and copying.
        std::sort(pictures.begin(), pictures.end(),
                  [](const Picture& a, const Picture& b) { return a.name < b.name; });
        for (const Picture& p : pictures)
            out << p.name << ' ' << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height
                << '\n';
        if (!out) {
            std::fprintf(stderr, "sprite-atlas: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    // The block above has closed the temporary file, so the rename puts a finished index in place,
    // and only after the pixels it describes were written.
    std::filesystem::rename(temp, index, ec);
    if (ec) {
        std::fprintf(stderr, "sprite-atlas: cannot write %s\n", index.c_str());
        return 1;
    }
    return 0;
}
