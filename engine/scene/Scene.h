/*
 * Holds a scene's name, index and root objects, whose lifetime it owns; friends such as GameObject
 * edit the root list directly.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// The objects of one loaded scene, as an ordered list of roots.
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    // Defined in Scene.cpp, where GameObject is complete, as deleting the roots requires.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return isLoaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const { return roots_.size(); }

private:
    friend class World;
    friend class GameObject;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool isLoaded_ = true;
    // The position here is a root's sibling index.
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Engine
