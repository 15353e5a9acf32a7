#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

namespace Engine {

// The game's pictures packed into one texture: an index file of lines
// "name x y width height" (pixels in the picture, top-left origin) and the
// picture named on its first line, "picture FILE WIDTH HEIGHT": a PNG, or
// raw premultiplied RGBA rows ("*.rgba", quick to load at start).
class SpriteAtlas {
public:
    struct Region {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Reads the index and uploads the picture (the context must be current).
    bool Load(const std::filesystem::path& index, std::string& error);
    unsigned texture() const { return texture_; }
    const Region* Find(const std::string& name) const;
    size_t size() const { return regions_.size(); }

    // The index alone, for tools and tests: name to region in pixels.
    struct Entry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static bool ReadIndex(const std::filesystem::path& index, std::string& picture, int& width,
                          int& height, std::unordered_map<std::string, Entry>& entries,
                          std::string& error);

private:
    unsigned texture_ = 0;
    std::unordered_map<std::string, Region> regions_;
};

}  // namespace Engine
