/*
 * Keeps one shared Font per path, opened at size 32 on first request, so that texts naming the
 * same file share its faces; a failed load stays in the map as a null entry.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/scene/World.h"
#include "engine/ui/Font.h"

namespace Engine {

FontLibrary::FontLibrary() : defaultPath(Font::DefaultPath()) {}
FontLibrary::~FontLibrary() = default;

FontLibrary& FontLibrary::Of(World& world) {
    return world.Statics<FontLibrary>();
}

std::shared_ptr<Font> FontLibrary::Get(const std::string& path, World* log) {
    auto it = fonts_.find(path);
    if (it != fonts_.end()) return it->second;
    std::string error;
    std::shared_ptr<Font> font = Font::Load(path, 32, &error);
    if (!font && log) log->log.Error("[Font] " + error);
    fonts_.emplace(path, font);  // a failure is remembered, so it is logged once
    return font;
}

}  // namespace Engine
