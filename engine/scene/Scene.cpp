/*
 * Builds a scene and lists its roots.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
Scene::~Scene() = default;

// The list is a separate copy of borrowed pointers, so adding or reordering roots does not disturb
// a caller's loop.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace Engine
