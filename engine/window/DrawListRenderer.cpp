#include "engine/window/DrawListRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/window/PngFile.h"

namespace Engine {

namespace {

constexpr uint64_t kTextKeepFrames = 300;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f));
}
SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Sprite names come from content and code; keep them to plain file names so a
// name cannot reach outside the sprite folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
    });
}

}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::filesystem::path spriteFolder)
    : renderer_(renderer), spriteFolder_(std::move(spriteFolder)) {
    if (!TTF_WasInit()) TTF_Init();
}

DrawListRenderer::~DrawListRenderer() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : sprites_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

TTF_Font* DrawListRenderer::FontAt(const std::string& path, int size) {
    auto key = std::make_pair(path, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    fonts_[key] = font;  // a font that does not open is not tried again
    return font;
}

const DrawListRenderer::CachedText* DrawListRenderer::TextTexture(const std::string& path, int size,
                                                                  const std::string& text) {
    auto key = std::make_tuple(path, size, text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* font = FontAt(path, size);
        if (!font) return nullptr;
        // White glyphs, tinted per draw: one texture serves every colour.
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
        if (!surface) return nullptr;
        CachedText cached;
        cached.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        cached.width = surface->w;
        cached.height = surface->h;
        SDL_FreeSurface(surface);
        if (!cached.texture) return nullptr;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        it = texts_.emplace(key, cached).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_Texture* DrawListRenderer::SpriteTexture(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (!spriteFolder_.empty() && IsPlainName(name)) {
        std::filesystem::path file = spriteFolder_ / (name + ".png");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            if (auto image = PngFile::Read(file)) {
                texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_STATIC, image->width, image->height);
                if (texture) {
                    SDL_UpdateTexture(texture, nullptr, image->rgba.data(), image->width * 4);
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                }
            }
        }
    }
    if (!texture) ++missingSprites_;
    sprites_[name] = texture;
    return texture;
}

void DrawListRenderer::DrawText(const std::string& path, int size, const std::string& text, float x,
                                float yTop, float align, Color color) {
    if (text.empty() || size <= 0 || size > 1024) return;
    const CachedText* t = TextTexture(path.empty() ? fontPath : path, size, text);
    if (!t) return;
    SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->texture, c.a);
    SDL_FRect dst{x - align * t->width, height_ - yTop, static_cast<float>(t->width),
                  static_cast<float>(t->height)};
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void DrawListRenderer::DrawSprite(const DrawItem& item) {
    if (item.points.size() < 3) return;
    SDL_Texture* texture = item.text.empty() ? nullptr : SpriteTexture(item.text);
    SDL_Color c = ToSdl(item.color);
    std::vector<SDL_Vertex> v;
    for (size_t i = 0; i < item.points.size(); ++i) {
        Vector2 uv = i < item.uvs.size() ? item.uvs[i] : Vector2{};
        v.push_back({{item.points[i].x, height_ - item.points[i].y}, c, {uv.x, uv.y}});
    }
    std::vector<int> index;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i)
        index.insert(index.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), index.data(),
                       static_cast<int>(index.size()));
    if (texture || item.text.empty()) return;

    // No picture: the panel says which sprite belongs here.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (Vector2 p : item.points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Small, in the top-left corner: the panel's own children stay readable.
    int size = static_cast<int>(std::min((maxY - minY) * 0.2f, 20.f));
    if (size < 9 || maxX - minX < 16) return;
    float luminance = 0.3f * item.color.r + 0.59f * item.color.g + 0.11f * item.color.b;
    float alpha = std::max(item.color.a, 0.5f) * 0.7f;
    Color ink = luminance > 0.55f ? Color{0.1f, 0.1f, 0.1f, alpha} : Color{1, 1, 1, alpha};
    SDL_Rect clip{static_cast<int>(minX), static_cast<int>(height_ - maxY),
                  static_cast<int>(maxX - minX), static_cast<int>(maxY - minY)};
    SDL_RenderSetClipRect(renderer_, &clip);
    float pad = std::max(2.f, size * 0.3f);
    DrawText(fontPath, size, item.text, minX + pad, maxY - pad * 0.5f, 0, ink);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void DrawListRenderer::Draw(const DrawList& list) {
    ++frame_;
    height_ = list.height;
    SDL_Color clear = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    std::vector<SDL_Vertex> v;
    std::vector<int> index;
    // Opaque shapes skip blending: the software renderer's blend is the cost
    // of a frame's large ground and sky pieces.
    bool blending = true;
    auto flush = [&]() {
        if (!index.empty()) {
            SDL_SetRenderDrawBlendMode(renderer_,
                                       blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()),
                               index.data(), static_cast<int>(index.size()));
        }
        v.clear();
        index.clear();
    };
    auto useBlend = [&](const DrawItem& item) {
        bool translucent = item.color.a < 0.999f;
        for (const Color& c : item.colors) translucent |= c.a < 0.999f;
        if (translucent != blending) {
            flush();
            blending = translucent;
        }
    };
    auto vertex = [&](Vector2 p, Color c) {
        v.push_back({{p.x, height_ - p.y}, ToSdl(c), {0, 0}});
        return static_cast<int>(v.size()) - 1;
    };
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Kind::Text && item.kind != DrawItem::Kind::Sprite)
            useBlend(item);
        switch (item.kind) {
            case DrawItem::Kind::Polygon: {
                if (item.points.size() < 3) break;
                int first = -1;
                for (size_t i = 0; i < item.points.size(); ++i) {
                    int k = vertex(item.points[i],
                                   i < item.colors.size() ? item.colors[i] : item.color);
                    if (first < 0) first = k;
                }
                for (int i = first + 1; i + 1 < static_cast<int>(v.size()); ++i)
                    index.insert(index.end(), {first, i, i + 1});
                break;
            }
            case DrawItem::Kind::Polyline:
                for (size_t i = 0; i + 1 < item.points.size(); ++i) {
                    Vector2 a = item.points[i], b = item.points[i + 1];
                    Vector2 n = Vector2{-(b.y - a.y), b.x - a.x}.Normalized() * (item.width * 0.5f);
                    if (n.SqrMagnitude() == 0) n = {item.width * 0.5f, 0};
                    Color ca = i < item.colors.size() ? item.colors[i] : item.color;
                    Color cb = i + 1 < item.colors.size() ? item.colors[i + 1] : item.color;
                    int k = vertex(a - n, ca);
                    vertex(a + n, ca);
                    vertex(b + n, cb);
                    vertex(b - n, cb);
                    index.insert(index.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
                }
                break;
            case DrawItem::Kind::Circle: {
                int segments = Mathf::Clamp(static_cast<int>(item.radius), 12, 48);
                int center = vertex(item.center, item.color);
                for (int s = 0; s <= segments; ++s) {
                    float a = s * 2 * Mathf::PI / segments;
                    vertex(item.center + Vector2{std::cos(a), std::sin(a)} * item.radius,
                           item.color);
                    if (s > 0) index.insert(index.end(), {center, center + s, center + s + 1});
                }
                break;
            }
            case DrawItem::Kind::Text:
                flush();
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                DrawText(item.fontPath, item.fontSize, item.text, item.position.x, item.position.y,
                         item.align, item.color);
                break;
            case DrawItem::Kind::Sprite:
                flush();
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                DrawSprite(item);
                break;
        }
    }
    flush();

    // Let go of texts that have not been drawn for a while.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
