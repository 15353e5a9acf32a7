#pragma once
#include <functional>
#include <map>
#include <string>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Kez {

// The library's resource templates by name ("Prefabs/KezUtil/NotiPopup"). There
// is no asset loader in the engine, so a template is a builder that makes a new
// instance of its objects at the top level of the current scene. One set per
// World; it starts with the library's two popup layouts, and an app or a test
// may replace them with layouts of its own.
class KezTemplates {
public:
    using Builder = std::function<Engine::GameObject*(Engine::World& world)>;

    static constexpr const char* NotiPopupName = "Prefabs/KezUtil/NotiPopup";
    static constexpr const char* TwoButtonPopupName = "Prefabs/KezUtil/TwoButtonPopup";

    static KezTemplates& Of(Engine::World& world);

    // Replaces a template of the same name. An empty builder removes it.
    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const;
    // A new instance, or null (and a log line) when no template has that name or
    // its builder made nothing.
    Engine::GameObject* Instantiate(Engine::World& world, const std::string& name) const;

private:
    std::map<std::string, Builder> builders_;
    bool defaultsAdded_ = false;
};

}  // namespace Kez
