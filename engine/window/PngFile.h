#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// 8-bit RGBA pictures in PNG files (screenshots out, sprites in).
class PngFile {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
        // As GL reads a picture back: rows bottom to top, and an alpha that
        // means nothing (written as RGB). Only Write takes these.
        bool bottomUp = false;
        bool opaque = false;
    };
    // Largest side accepted when reading: a damaged or hostile header cannot
    // make us allocate gigabytes.
    static constexpr int kMaxSide = 8192;

    // Writes through a temporary file renamed into place; false (and why) on failure.
    static bool Write(const std::filesystem::path& file, const Image& image,
                      std::string* error = nullptr);
    // How fetched rows are laid out: bottom to top (as GL reads them back),
    // and blue, green, red, alpha (as a picture in that byte order reads
    // back fastest).
    struct Layout {
        bool bottomUp = false;
        bool bgra = false;
    };
    // Rows handed over a band at a time: `fetch(firstRow, rows, pixels)` puts
    // rows [firstRow, firstRow + rows) of the picture, counted from the top,
    // into `pixels`, 4 bytes a pixel, as `layout` says (the band's rows bottom
    // to top when bottomUp); false gives up. Each band is squeezed on a thread
    // of its own while the next is fetched. The picture is opaque (written as
    // RGB); the alpha fetched means nothing.
    using FetchRows = std::function<bool(int firstRow, int rows, uint8_t* pixels)>;
    static bool WriteFetched(const std::filesystem::path& file, int width, int height,
                             Layout layout, const FetchRows& fetch, std::string* error = nullptr);
    static std::optional<Image> Read(const std::filesystem::path& file,
                                     std::string* error = nullptr);
};

}  // namespace Engine
