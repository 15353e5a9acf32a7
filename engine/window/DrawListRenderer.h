#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/window/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;

namespace Engine {

// Draws a DrawList with an SDL renderer: shapes as triangles, text through
// SDL2_ttf, sprites from "<sprite folder>/<name>.png" or, where no picture
// exists, as a panel of the image's colour labelled with the sprite's name.
// Text and picture textures are kept between frames; a text unused for a few
// seconds is let go.
class DrawListRenderer {
public:
    explicit DrawListRenderer(SDL_Renderer* renderer, std::filesystem::path spriteFolder = {});
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // The font of sprite-name labels and of text items that name none.
    std::string fontPath;

    // Clears the target with the list's clear colour and draws every item.
    void Draw(const DrawList& list);

    size_t cachedTextCount() const { return texts_.size(); }
    // Sprite names that had no picture (each reported once in the log by the caller).
    int missingSpriteCount() const { return missingSprites_; }

private:
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    _TTF_Font* FontAt(const std::string& path, int size);
    const CachedText* TextTexture(const std::string& path, int size, const std::string& text);
    SDL_Texture* SpriteTexture(const std::string& name);
    void DrawText(const std::string& path, int size, const std::string& text, float x, float yTop,
                  float align, Color color);
    void DrawSprite(const DrawItem& item);

    SDL_Renderer* renderer_;
    std::filesystem::path spriteFolder_;
    int height_ = 0;
    uint64_t frame_ = 0;
    int missingSprites_ = 0;
    std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, std::string>, CachedText> texts_;
    std::map<std::string, SDL_Texture*> sprites_;  // null: no picture
};

}  // namespace Engine
