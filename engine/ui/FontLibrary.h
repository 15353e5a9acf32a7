#pragma once
#include <map>
#include <memory>
#include <string>

namespace Engine {

class Font;
class World;

// The fonts of one World, loaded once per file. `defaultPath` is the font of
// every text that names none; it starts as Font::DefaultPath().
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    static FontLibrary& Of(World& world);

    std::string defaultPath;
    // Null (logged once per path) when the file cannot be opened.
    std::shared_ptr<Font> Get(const std::string& path, World* log = nullptr);
    std::shared_ptr<Font> Default(World* log = nullptr) { return Get(defaultPath, log); }

private:
    std::map<std::string, std::shared_ptr<Font>> fonts_;
};

}  // namespace Engine
