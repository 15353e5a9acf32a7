#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Downloaded pictures (PNG or JPEG) turned into pixels the drawer can upload.
class PictureDecoder {
public:
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows top to bottom, premultiplied alpha
    };
    // Largest side a picture may declare: a hostile header cannot make us
    // allocate gigabytes.
    static constexpr int kMaxDeclaredSide = 4096;

    // The picture in `bytes`, shrunk (box filter, aspect kept) so that neither
    // side exceeds `maxSide`; none (and why) when it is neither PNG nor JPEG,
    // is damaged or declares a side beyond kMaxDeclaredSide.
    static std::optional<Pixels> Decode(std::string_view bytes, int maxSide,
                                        std::string* error = nullptr);
};

}  // namespace Engine
