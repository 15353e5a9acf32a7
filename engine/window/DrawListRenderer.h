#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/window/DrawList.h"

namespace Engine {

class GlyphAtlas;
class PicturePages;
class SpriteAtlas;

// Draws a DrawList with OpenGL into the bound frame buffer: shapes as
// coloured triangles, text from glyph atlases (one per font, size and style),
// sprites from the game's sprite atlas. Consecutive items on the same
// texture and clip go to the GPU as one draw call; a clipped item is cut to
// its rectangle by the scissor (the target is the list's size). A sprite the atlas lacks is drawn
// as a plain panel of its colour and counted. The GL context must be current
// for every call, construction and destruction included.
class DrawListRenderer {
public:
    // `spriteAtlas`: the atlas index file; none or unreadable: no pictures.
    explicit DrawListRenderer(const std::filesystem::path& spriteAtlas = {});
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // An atlas loaded elsewhere (on a context sharing this one's objects), or
    // why there is none.
    void UseAtlas(std::unique_ptr<SpriteAtlas> atlas, std::string error);

    // The font of text items that name none.
    std::string fontPath;

    // Clears the target with the list's clear colour (unless drawing over a
    // scene already there) and draws every item.
    void Draw(const DrawList& list, bool clear = true);
    // Has the driver make its code for each kind of texture the items draw
    // with (plain shapes, glyphs, sprites) by drawing each into a pixel of
    // the bound target, as SceneRenderer::Warm does; stops once `enough`
    // says so.
    void Warm(const std::function<bool()>& enough);

    size_t cachedFontCount() const { return glyphs_.size(); }
    // Sprite names drawn that the atlas lacks.
    const std::set<std::string>& missingSprites() const { return missing_; }
    int missingSpriteCount() const { return static_cast<int>(missing_.size()); }
    const std::string& atlasError() const { return atlasError_; }
    // Draw calls of the last frame.
    int drawCalls() const { return drawCalls_; }
    // Pictures made at run time that the last frame drew.
    size_t runtimePictureCount() const;

    struct Vertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

private:
    GlyphAtlas* FontAt(const std::string& path, int size, int style);
    void Use(unsigned texture);
    void Flush();
    // Cuts what follows to `item`'s clip, or stops cutting.
    void ClipTo(const DrawItem& item);
    void LoadGlyphs(const DrawItem& item);
    void Text(const DrawItem& item);
    void Sprite(const DrawItem& item);
    void Fan(const std::vector<Vector2>& points, const std::vector<Color>& colors, Color color);
    uint32_t Add(Vector2 p, Vector2 uv, Color c);

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    unsigned shapeProgram_ = 0, programInUse_ = 0;
    int screenUniform_ = -1, shapeScreenUniform_ = -1;
    unsigned texture_ = 0;  // of the batch being gathered; 0: shapes only
    unsigned white_ = 0;
    bool scissor_ = false;
    int scissorBox_[4] = {};  // x, y, width, height in pixels
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<SpriteAtlas> atlas_;
    std::string atlasError_;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<GlyphAtlas>> glyphs_;  // path, size, style
    std::set<std::string> missing_;
    int drawCalls_ = 0;
    std::unique_ptr<PicturePages> pictures_;
};

}  // namespace Engine
