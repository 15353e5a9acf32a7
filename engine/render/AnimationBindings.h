#pragma once
#include <functional>
#include <map>
#include <string>

namespace Engine {

class GameObject;
class World;

// Setters for animated property names beyond the engine's own, per World (the
// UI registers colours, fills and anchored positions here).
class AnimationBindings {
public:
    using Setter = std::function<void(GameObject&, float)>;
    static AnimationBindings& Of(World& world);
    void Register(const std::string& property, Setter setter) {
        setters_[property] = std::move(setter);
    }
    const Setter* Find(const std::string& property) const {
        auto it = setters_.find(property);
        return it == setters_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Setter> setters_;
};

}  // namespace Engine
