#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/ui/PictureDecoder.h"

namespace Engine {

class World;

// Pictures made while the game runs (downloaded ones), per World, by name: an
// image whose sprite is such a name shows these pixels where the packed atlas
// has no sprite of that name. Decoding a large picture runs on a thread of its
// own; everything else is on the World's thread.
class RuntimePictures {
public:
    using Pixels = PictureDecoder::Pixels;
    // Pictures are kept at most this large on a side: the largest place that
    // shows one is about this size, and the drawer's slots fit it with a border.
    static constexpr int kMaxSide = 248;
    // Bodies larger than this are decoded away from the World's thread.
    static constexpr size_t kDecodeAsideBytes = 48 * 1024;

    struct Entry {
        std::shared_ptr<const Pixels> pixels;
        uint64_t version = 0;  // new whenever the picture under a name changes
    };

    static RuntimePictures& Of(World& world);
    RuntimePictures();
    ~RuntimePictures();
    RuntimePictures(const RuntimePictures&) = delete;
    RuntimePictures& operator=(const RuntimePictures&) = delete;

    // Decodes `bytes` (PNG or JPEG) into the picture `name`. `done` hears, on
    // the World's thread during a later frame, true once it can be drawn, and
    // false when the bytes are no picture or one smaller than `minSide` on a
    // side (then `name` is left as it was).
    void Load(World& world, const std::string& name, std::string bytes, int minSide,
              std::function<void(bool)> done);

    void Put(const std::string& name, Pixels pixels);
    void Remove(const std::string& name);
    const Entry* Find(const std::string& name) const;
    size_t size() const { return entries_.size(); }

private:
    class Worker;
    std::unique_ptr<Worker> worker_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t nextVersion_ = 1;
};

}  // namespace Engine
