#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Services {

// The profile pictures of the made-up players the stand-in seeds, drawn on
// request and served as PNG files by its HTTP server.
class PortraitPictures {
public:
    static constexpr int kSide = 128;

    // The address path of seeded player `number`'s picture.
    static std::string PathOf(int number);
    // The PNG file of seeded player `number`'s picture: a golfer in a cap on a
    // coloured ground, different for neighbouring numbers.
    static std::string Portrait(int number);
    // A PNG file of 8-bit RGBA rows (top to bottom, straight alpha).
    static std::string Png(int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace Services
