/*
 * Keeps pictures in texture pages for as long as frames go on drawing them. Within a frame the
 * order is Upload, Find for the sprites drawn, then EndFrame: Upload fills slots through Place,
 * Find marks them, and EndFrame drops those without a mark. Slots refer to pages by index, so
 * pages_ never shrinks; a freed page stays as an entry with texture 0 until Place fills it again.
 */
#include "engine/window/PicturePages.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/ui/RuntimePictures.h"

namespace Engine {

namespace {

constexpr int kSlotsPerSide = PicturePages::kPageSide / PicturePages::kSlotSide;
constexpr int kSlotsPerPage = kSlotsPerSide * kSlotsPerSide;
// The largest picture with its border fits a slot, so the sizes clamped in Place cut nothing off.
static_assert(RuntimePictures::kMaxSide + 2 * PicturePages::kBorder <= PicturePages::kSlotSide);

}  // namespace

PicturePages::~PicturePages() {
    for (Page& page : pages_)
        if (page.texture) glDeleteTextures(1, &page.texture);
}

int PicturePages::pageCount() const {
    return static_cast<int>(
        std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != 0; }));
}

void PicturePages::Upload(const DrawList& list, const RuntimePictures& pictures,
                          const SpriteAtlas* atlas) {
    if (pictures.size() == 0) return;
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Kind::Sprite || item.text.empty()) continue;
        const RuntimePictures::Entry* entry = pictures.Find(item.text);
        if (!entry || !entry->pixels || (atlas && atlas->Find(item.text))) continue;
        auto it = slots_.find(item.text);
        // Place stores the version, so a picture shown by several sprites of the list is uploaded
        // once.
        if (it != slots_.end() && it->second.version == entry->version) continue;
        // A picture of unfit size, or whose bytes do not match it, is passed over; a slot it
        // already has keeps the earlier pixels and version.
        const RuntimePictures::Pixels& p = *entry->pixels;
        if (p.width <= 0 || p.height <= 0 || p.width > RuntimePictures::kMaxSide ||
            p.height > RuntimePictures::kMaxSide ||
            p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
            continue;
        Place(item.text, entry->version, p.width, p.height, p.rgba.data());
    }
}

bool PicturePages::Place(const std::string& name, uint64_t version, int width, int height,
                         const uint8_t* rgba) {
    auto it = slots_.find(name);
    if (it == slots_.end()) {
        // The first page with room, else a new one.
        size_t pageIndex = 0;
        // Stops at a page with a free slot or at a freed entry, whichever comes first, so
        // std::find below is sure to meet a false.
        while (pageIndex < pages_.size() && pages_[pageIndex].texture &&
               pages_[pageIndex].used == kSlotsPerPage)
            ++pageIndex;
        if (pageIndex == pages_.size()) pages_.emplace_back();
        // Taken after emplace_back, which may move the pages.
        Page& page = pages_[pageIndex];
        if (!page.texture) {
            glGenTextures(1, &page.texture);
            glBindTexture(GL_TEXTURE_2D, page.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSide, kPageSide, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            page.taken.assign(kSlotsPerPage, false);
            page.used = 0;
        }
        const int index = static_cast<int>(
            std::find(page.taken.begin(), page.taken.end(), false) - page.taken.begin());
        page.taken[index] = true;
        ++page.used;
        Slot slot;
        slot.page = static_cast<int>(pageIndex);
        slot.index = index;
        it = slots_.emplace(name, slot).first;
    }
    Slot& slot = it->second;
    slot.version = version;
    // The picture with its edge pixels repeated into the border.
    const int side = kSlotSide;
    // Zeroing the whole slot wipes what a larger picture left there before.
    staging_.assign(static_cast<size_t>(side) * side * 4, 0);
    const int w = std::min(width + 2 * kBorder, side), h = std::min(height + 2 * kBorder, side);
    for (int y = 0; y < h; ++y) {
        // For a height of 100, y 0 to 4 read row 0 and y 103 to 107 read row 99.
        const int sy = std::clamp(y - kBorder, 0, height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - kBorder, 0, width - 1);
            std::memcpy(&staging_[(static_cast<size_t>(y) * side + x) * 4],
                        rgba + (static_cast<size_t>(sy) * width + sx) * 4, 4);
        }
    }
    // Slots are counted along rows of four: index 6 is column 2, row 1, so x0 is 512 and y0 is
    // 256.
    const int x0 = (slot.index % kSlotsPerSide) * kSlotSide;
    const int y0 = (slot.index / kSlotsPerSide) * kSlotSide;
    Page& page = pages_[slot.page];
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, side, side, GL_RGBA, GL_UNSIGNED_BYTE,
                    staging_.data());
    // The minifying filter reads the smaller levels, so they are rebuilt, for the whole page,
    // after each upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    const float s = 1.f / kPageSide;
    // Leaves the border out: a picture 100 wide at x0 512 spans 516/1024 to 616/1024.
    slot.region = {(x0 + kBorder) * s, (y0 + kBorder) * s, (x0 + kBorder + width) * s,
                   (y0 + kBorder + height) * s};
    return true;
}

// The pointer holds until EndFrame erases the slot; without a slot, texture is left as it was.
const SpriteAtlas::Region* PicturePages::Find(const std::string& name, unsigned& texture) {
    auto it = slots_.find(name);
    if (it == slots_.end()) return nullptr;
    it->second.drawn = true;
    texture = pages_[it->second.page].texture;
    return &it->second.region;
}

void PicturePages::EndFrame() {
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (it->second.drawn) {
            it->second.drawn = false;
            ++it;
            continue;
        }
        Page& page = pages_[it->second.page];
        page.taken[it->second.index] = false;
        if (--page.used == 0) {
            glDeleteTextures(1, &page.texture);
            page.texture = 0;
        }
        it = slots_.erase(it);
    }
}

}  // namespace Engine
