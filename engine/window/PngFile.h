#pragma once
#include <cstdint>
#include <filesystem>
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
    static std::optional<Image> Read(const std::filesystem::path& file,
                                     std::string* error = nullptr);
};

}  // namespace Engine
