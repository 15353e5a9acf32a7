/*
 * Turns the items of a draw list into triangles gathered in one vertex and one index vector, and
 * hands them to GL in batches that share a texture and a clip. Draw sets up the GL state, uploads
 * run-time pictures and new glyphs, then walks the items in list order so that later ones blend
 * over earlier ones. The item methods call Use before adding vertices, because a change of texture
 * flushes the batch and indices start again from zero. ClipTo likewise flushes before the scissor
 * changes, since GL applies texture and scissor at the draw call.
 */
#include "engine/window/DrawListRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/ui/RuntimePictures.h"
#include "engine/window/GlContext.h"
#include "engine/window/GlyphAtlas.h"
#include "engine/window/PicturePages.h"
#include "engine/window/SpriteAtlas.h"

namespace Engine {

namespace {

// Positions are pixels with the origin at the bottom left: x = 200 on a screen 800 wide gives 200
// / 800 * 2 - 1 = -0.5. The colour is multiplied by its alpha here, as the blend function set in
// Draw expects.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = vec4(color.rgb * color.a, color.a);
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures hold premultiplied colour; a shape samples the white texel.
const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    fragment = vColor * texture(picture, vUv);
}
)";

// Shapes (no picture) skip the texture read: a software rasteriser pays for
// it at every pixel.
const char* const kShapeFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragment;
void main() {
    fragment = vColor;
}
)";

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// LoadGlyphs and Text both skip an item whose font is larger than this, so it neither makes an
// atlas nor draws.
constexpr int kMaxFontSize = 1024;

}  // namespace

DrawListRenderer::DrawListRenderer(const std::filesystem::path& spriteAtlas) {
    program_ = GlContext::CompileProgram(kVertexShader, kFragmentShader);
    screenUniform_ = glGetUniformLocation(program_, "screen");
    shapeProgram_ = GlContext::CompileProgram(kVertexShader, kShapeFragmentShader);
    shapeScreenUniform_ = glGetUniformLocation(shapeProgram_, "screen");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer and the attribute pointers set while it is bound,
    // so Draw has to bind just this object to get them back.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps; without this the one-level texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    if (!spriteAtlas.empty()) {
        auto atlas = std::make_unique<SpriteAtlas>();
        // The atlas is kept only once loaded. After a failure atlas_ stays null, which Sprite
        // copes with, and atlasError_ can be read by the owner.
        if (atlas->Load(spriteAtlas, atlasError_)) atlas_ = std::move(atlas);
    }
}

DrawListRenderer::~DrawListRenderer() {
    glyphs_.clear();
    atlas_.reset();
    pictures_.reset();
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    glDeleteProgram(shapeProgram_);
}

// Replacing the atlas destroys the one held before. With a null atlas, sprites fall back to
// run-time pictures or plain panels. Names already in missing_ stay there.
void DrawListRenderer::UseAtlas(std::unique_ptr<SpriteAtlas> atlas, std::string error) {
    atlas_ = std::move(atlas);
    atlasError_ = std::move(error);
}

// A font that fails to load stays in the map too, so it is not tried again for each item, and the
// caller gets null. The map owns the atlases through pointers, so a returned one stays valid while
// others are added.
GlyphAtlas* DrawListRenderer::FontAt(const std::string& path, int size, int style) {
    auto key = std::make_tuple(path, size, style);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end())
        it = glyphs_.emplace(key, std::make_unique<GlyphAtlas>(path, size, style)).first;
    return it->second->ok() ? it->second.get() : nullptr;
}

// Call it before Add: a flush here empties the vertices, and an index taken earlier would then
// point into the wrong batch.
void DrawListRenderer::Use(unsigned texture) {
    if (texture == 0) texture = white_;
    // Shapes sample the white texture; any change of texture starts a batch.
    if (texture != texture_) {
        // Flush draws with texture_, so the old batch has to go before the new texture is stored.
        Flush();
        texture_ = texture;
    }
}

void DrawListRenderer::Flush() {
    if (indices_.empty()) return;
    // Without a shape program the textured one gives the same colours, as the white texel
    // multiplies by one.
    const unsigned program = texture_ == white_ && shapeProgram_ ? shapeProgram_ : program_;
    if (program != programInUse_) {
        glUseProgram(program);
        programInUse_ = program;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Giving the buffer new storage lets the driver keep the old one for draws still under way,
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    // The null pointer is an offset: the indices start at the beginning of the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

// Called before an item adds its vertices. Items with the same clip, or none, leave the batch
// open.
void DrawListRenderer::ClipTo(const DrawItem& item) {
    if (!item.clipped) {
        if (!scissor_) return;
        Flush();
        glDisable(GL_SCISSOR_TEST);
        scissor_ = false;
        return;
    }
    // The pixels whose centres lie inside the rectangle.
    const int x0 = static_cast<int>(std::lround(item.clipMin.x)),
              y0 = static_cast<int>(std::lround(item.clipMin.y));
    // An edge pair of 10.4 and 20.6 rounds to 10 and 21, so the width is 11 and pixels 10 to 20
    // are kept. A reversed rectangle becomes size zero and hides the item; GL would reject a
    // negative size.
    const int box[4] = {x0, y0, std::max(0, static_cast<int>(std::lround(item.clipMax.x)) - x0),
                        std::max(0, static_cast<int>(std::lround(item.clipMax.y)) - y0)};
    // scissorBox_ keeps its values after the test is turned off, so equal boxes mean nothing
    // unless scissor_ is set.
    if (scissor_ && std::equal(box, box + 4, scissorBox_)) return;
    Flush();
    glScissor(box[0], box[1], box[2], box[3]);
    std::copy(box, box + 4, scissorBox_);
    if (!scissor_) glEnable(GL_SCISSOR_TEST);
    scissor_ = true;
}

// The returned index counts from the start of the current batch and holds until the next flush.
uint32_t DrawListRenderer::Add(Vector2 p, Vector2 uv, Color c) {
    vertices_.push_back({p.x, p.y, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// Every triangle starts at the first point, which fills convex outlines: four points give 0, 1, 2
// and 0, 2, 3. Points beyond the end of `colors` take `color`, and fewer than three points draw
// nothing.
void DrawListRenderer::Fan(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                           Color color) {
    if (points.size() < 3) return;
    Use(0);
    uint32_t first = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        uint32_t k = Add(points[i], {0.5f, 0.5f}, i < colors.size() ? colors[i] : color);
        if (i == 0) first = k;
        // k - 1 is the previous point because nothing flushes between the calls to Add.
        if (i >= 2) indices_.insert(indices_.end(), {first, k - 1, k});
    }
}

// Asks for the glyphs just so that they are in the atlas; the results are dropped. Path, size and
// style must be chosen as in Text, or the glyphs would land in an atlas that Text does not use.
void DrawListRenderer::LoadGlyphs(const DrawItem& item) {
    if (item.text.empty() || item.fontSize <= 0 || item.fontSize > kMaxFontSize) return;
    const std::string& path = item.fontPath.empty() ? fontPath : item.fontPath;
    auto load = [&](const std::string& text, bool bold, bool italic) {
        int style = (bold ? GlyphAtlas::kBold : 0) | (italic ? GlyphAtlas::kItalic : 0);
        GlyphAtlas* font = FontAt(path, item.fontSize, style);
        // A full texture is left to Text, which starts it over between draws.
        for (size_t i = 0; font && !font->full() && i < text.size();)
            font->Get(NextCodePoint(text, i));
    };
    if (item.spans.empty()) load(item.text, false, false);
    for (const TextSpan& span : item.spans) load(span.text, span.bold, span.italic);
}

// Gathers the glyphs of all spans first and places them afterwards, because the width must be
// known before the first one has its position.
void DrawListRenderer::Text(const DrawItem& item) {
    if (item.text.empty() || item.fontSize <= 0 || item.fontSize > kMaxFontSize) return;
    const std::string& path = item.fontPath.empty() ? fontPath : item.fontPath;
    // An item without spans is treated as one plain span, so the code below has a single case.
    const std::vector<TextSpan> plain{{.text = item.text, .color = item.color}};
    const std::vector<TextSpan>& spans = item.spans.empty() ? plain : item.spans;
    struct Piece {
        GlyphAtlas* font;
        char32_t cp;
        const GlyphAtlas::Glyph* glyph;
        Color color;
    };
    // Measure first: the anchor sits `align` along the line.
    std::vector<Piece> line;
    // A full texture grows (or, at its largest, starts over) and the line is gathered again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Glyphs gathered in the last attempt may belong to an atlas cleared since.
        line.clear();
        bool full = false;
        for (const TextSpan& span : spans) {
            int style = (span.bold ? GlyphAtlas::kBold : 0) | (span.italic ? GlyphAtlas::kItalic : 0);
            GlyphAtlas* font = FontAt(path, item.fontSize, style);
            // A span whose font cannot be loaded is left out; the others close up around it.
            if (!font) continue;
            for (size_t i = 0; i < span.text.size();) {
                char32_t cp = NextCodePoint(span.text, i);
                line.push_back({font, cp, font->Get(cp), span.color});
            }
            full = full || font->full();
        }
        if (!full) break;
        // Out of room: what is gathered still uses the old glyphs.
        Flush();
        for (const Piece& p : line)
            if (p.font->full()) p.font->Clear();
    }
    // Kerning applies between neighbours drawn from the same face.
    auto kerning = [&](size_t k) {
        return k > 0 && line[k - 1].font == line[k].font
                   ? line[k].font->Kerning(line[k - 1].cp, line[k].cp)
                   : 0;
    };
    float width = 0;
    // This sum must add the same kerning and advances as the placing loop below, or the alignment
    // drifts.
    for (size_t k = 0; k < line.size(); ++k)
        if (line[k].glyph) width += kerning(k) + line[k].glyph->advance;
    // With an align of 0.5, a position of 100 and advances of 10 and 12 with a kerning of -1, the
    // width is 21 and the line starts at 89.5, rounded to 90. Zero starts the line at the
    // position, one ends it there.
    float x = std::round(item.position.x - item.align * width);
    const float top = std::round(item.position.y);
    for (size_t k = 0; k < line.size(); ++k) {
        const auto* g = line[k].glyph;
        if (!g) continue;
        Use(line[k].font->texture());
        x += kerning(k);
        const Color c = line[k].color;
        // The corners run bottom left, bottom right, top right, top left. y grows upwards while v0
        // is the glyph's top edge, so the lower corners take v1.
        uint32_t v = Add({x, top - g->height}, {g->u0, g->v1}, c);
        Add({x + g->width, top - g->height}, {g->u1, g->v1}, c);
        Add({x + g->width, top}, {g->u1, g->v0}, c);
        Add({x, top}, {g->u0, g->v0}, c);
        indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
        x += g->advance;
    }
}

// Looks a name up in the atlas first and then among the run-time pictures, so the atlas wins when
// both have it. Fewer than three points draw nothing.
void DrawListRenderer::Sprite(const DrawItem& item) {
    if (item.points.size() < 3) return;
    const SpriteAtlas::Region* region =
        item.text.empty() || !atlas_ ? nullptr : atlas_->Find(item.text);
    unsigned texture = region ? atlas_->texture() : 0;
    if (!region && !item.text.empty() && pictures_) region = pictures_->Find(item.text, texture);
    if (!region) {
        // An empty name asks for a plain panel and is not counted. A name drawn many times counts
        // once, as this is a set.
        if (!item.text.empty()) missing_.insert(item.text);
        Fan(item.points, {}, item.color);
        return;
    }
    Use(texture);
    uint32_t first = 0;
    for (size_t i = 0; i < item.points.size(); ++i) {
        Vector2 uv = i < item.uvs.size() ? item.uvs[i] : Vector2{};
        // The item's uvs run across its own picture and are mapped into the region: with u0 = 0.25
        // and u1 = 0.5, a uv.x of 0.5 gives 0.375.
        Vector2 atlasUv{region->u0 + (region->u1 - region->u0) * uv.x,
                        region->v0 + (region->v1 - region->v0) * uv.y};
        uint32_t k = Add(item.points[i], atlasUv, item.color);
        if (i == 0) first = k;
        if (i >= 2) indices_.insert(indices_.end(), {first, k - 1, k});
    }
}

// The caller binds the target and sets the viewport. Blending stays on afterwards, and the last
// program and texture stay bound.
void DrawListRenderer::Draw(const DrawList& list, bool clear) {
    drawCalls_ = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source is added as it is because its colour already carries its alpha; the target is
    // dimmed by what that alpha covers.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (clear) {
        glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The vertex shader divides by the size, so an empty list size is raised to 1.
    const float width = static_cast<float>(std::max(list.width, 1)),
                height = static_cast<float>(std::max(list.height, 1));
    // Uniforms belong to a program and are written to the one in use, so both programs are
    // visited.
    glUseProgram(shapeProgram_);
    glUniform2f(shapeScreenUniform_, width, height);
    glUseProgram(program_);
    glUniform2f(screenUniform_, width, height);
    programInUse_ = program_;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not record this binding, and Flush uploads through it.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    texture_ = white_;
    if (list.pictures && list.pictures->size() > 0) {
        if (!pictures_) pictures_ = std::make_unique<PicturePages>();
        pictures_->Upload(list, *list.pictures, atlas_.get());
    }

    // Glyphs new to this frame go into their textures before anything is
    // drawn: changing a texture that a queued draw samples makes the driver
    // finish everything queued first.
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Text) LoadGlyphs(item);
    for (const DrawItem& item : list.items) {
        ClipTo(item);
        switch (item.kind) {
            case DrawItem::Kind::Polygon:
                Fan(item.points, item.colors, item.color);
                break;
            case DrawItem::Kind::Polyline:
                Use(0);
                // Each segment is a quad of its own, with no joins between them. n is the normal
                // at half the width: from (0, 0) to (10, 0) with width 4 it is (0, 2), so the quad
                // spans y from -2 to 2.
                for (size_t i = 0; i + 1 < item.points.size(); ++i) {
                    Vector2 a = item.points[i], b = item.points[i + 1];
                    Vector2 n = Vector2{-(b.y - a.y), b.x - a.x}.Normalized() * (item.width * 0.5f);
                    if (n.SqrMagnitude() == 0) n = {item.width * 0.5f, 0};
                    Color ca = i < item.colors.size() ? item.colors[i] : item.color;
                    Color cb = i + 1 < item.colors.size() ? item.colors[i + 1] : item.color;
                    uint32_t k = Add(a - n, {0.5f, 0.5f}, ca);
                    Add(a + n, {0.5f, 0.5f}, ca);
                    Add(b + n, {0.5f, 0.5f}, cb);
                    Add(b - n, {0.5f, 0.5f}, cb);
                    indices_.insert(indices_.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
                }
                break;
            case DrawItem::Kind::Circle: {
                Use(0);
                // A radius of 5 gets 12 segments, 40.9 gets 40 and 200 gets 64.
                int segments = std::clamp(static_cast<int>(item.radius), 12, 64);
                uint32_t center = Add(item.center, {0.5f, 0.5f}, item.color);
                // The last rim point repeats the first to close the circle: 12 segments take 13
                // rim points.
                for (int s = 0; s <= segments; ++s) {
                    float a = s * 2 * Mathf::PI / segments;
                    uint32_t k = Add(item.center + Vector2{std::cos(a), std::sin(a)} * item.radius,
                                     {0.5f, 0.5f}, item.color);
                    if (s > 0) indices_.insert(indices_.end(), {center, k - 1, k});
                }
                break;
            }
            case DrawItem::Kind::Text:
                Text(item);
                break;
            case DrawItem::Kind::Sprite:
                Sprite(item);
                break;
        }
    }
    // The last batch must go out while its scissor is still set.
    Flush();
    // glClear obeys the scissor, so one left on would cut the next frame's clear.
    if (scissor_) glDisable(GL_SCISSOR_TEST);
    scissor_ = false;
    if (pictures_) pictures_->EndFrame();
    glBindVertexArray(0);
}

size_t DrawListRenderer::runtimePictureCount() const {
    return pictures_ ? pictures_->pictureCount() : 0;
}

// Leaves a viewport of one pixel and blending off, so the caller must bind its target again before
// drawing. The batch state is untouched.
void DrawListRenderer::Warm(const std::function<bool()>& enough) {
    if (enough()) return;
    // Stand-ins of one texel with the glyph atlases' and the sprite atlas's
    // formats and sampling (the driver prepares its code for each).
    unsigned glyphs = 0, sprites = 0;
    glGenTextures(1, &glyphs);
    glGenTextures(1, &sprites);
    const uint8_t texel[4] = {0, 0, 0, 0};
    glBindTexture(GL_TEXTURE_2D, glyphs);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, texel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The texture has one channel, the coverage. Reading it into all four scales a premultiplied
    // colour and its alpha alike.
    const GLint coverage[] = {GL_RED, GL_RED, GL_RED, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, sprites);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (unsigned t : {glyphs, sprites}) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // As Draw draws: shapes by their own program, glyphs and sprites by the
    // textured one.
    glViewport(0, 0, 1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // On a screen of 1 by 1 these corners reach from -1 to 3 in clip space, so the triangle covers
    // the whole viewport. Their colour is all zero, which this blending leaves without effect on
    // the target.
    const Vertex corners[3] = {{0, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 0, 0},
                               {0, 2, 0, 0, 0, 0, 0, 0}};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    const bool shapes = shapeProgram_ != 0;
    const struct {
        unsigned program;
        int screen;
        unsigned texture;
    } draws[] = {{shapes ? shapeProgram_ : program_, shapes ? shapeScreenUniform_ : screenUniform_,
                  white_},
                 {program_, screenUniform_, glyphs},
                 {program_, screenUniform_, sprites}};
    for (const auto& d : draws) {
        // Asked again before each draw, as a single one may keep the driver busy for long.
        if (enough()) break;
        glUseProgram(d.program);
        glUniform2f(d.screen, 1, 1);
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDeleteTextures(1, &glyphs);
    glDeleteTextures(1, &sprites);
}

}  // namespace Engine
