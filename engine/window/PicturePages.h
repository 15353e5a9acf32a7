#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/window/DrawList.h"
#include "engine/window/SpriteAtlas.h"

namespace Engine {

class RuntimePictures;

// The pictures made while the game runs, drawn from texture pages of equal
// slots: every picture shown in a frame sits in a slot, so the rows of a list
// share one texture and one draw call. A slot no item drew in a frame is given
// back, and a page with no picture left is freed. The GL context must be
// current for every call, destruction included.
class PicturePages {
public:
    static constexpr int kPageSide = 1024;
    static constexpr int kSlotSide = 256;
    // Each picture's edge is repeated this far around it, so that filtering
    // (and the smaller mipmap levels) never reach a neighbour.
    static constexpr int kBorder = 4;

    PicturePages() = default;
    ~PicturePages();
    PicturePages(const PicturePages&) = delete;
    PicturePages& operator=(const PicturePages&) = delete;

    // Before a frame's drawing: uploads the pictures its sprites show that the
    // atlas lacks and `pictures` has, new or changed since they were uploaded.
    void Upload(const DrawList& list, const RuntimePictures& pictures, const SpriteAtlas* atlas);
    // The place of an uploaded picture and its page's texture; none when the
    // name has no slot. Marks the slot as drawn this frame.
    const SpriteAtlas::Region* Find(const std::string& name, unsigned& texture);
    // After a frame: gives back the slots not drawn in it.
    void EndFrame();

    size_t pictureCount() const { return slots_.size(); }
    // Pages holding a texture.
    int pageCount() const;

private:
    struct Slot {
        uint64_t version = 0;
        int page = 0, index = 0;
        SpriteAtlas::Region region;
        bool drawn = false;
    };
    struct Page {
        unsigned texture = 0;
        std::vector<bool> taken;
        int used = 0;
    };
    bool Place(const std::string& name, uint64_t version, int width, int height,
               const uint8_t* rgba);

    std::unordered_map<std::string, Slot> slots_;
    std::vector<Page> pages_;
    std::vector<uint8_t> staging_;
};

}  // namespace Engine
