#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Scene;
class World;

// An asynchronous scene load. Progress climbs to 0.9 while loading and holds
// there until `allowSceneActivation` is true; then the scene activates,
// progress becomes 1 and `isDone` true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;
};

// Scenes by name, each made by a builder function; one scene is loaded at a
// time beside the objects that survive scene loads.
class SceneManager {
public:
    using Builder = std::function<void(World&, Scene&)>;

    explicit SceneManager(World& world) : world_(world) {}

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) > 0; }
    int BuildIndex(const std::string& name) const;

    // Replaces the loaded scene at the end of this frame.
    bool LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& GetActiveScene() const;

    Event<Scene&> sceneLoaded;
    Event<Scene&, Scene&> activeSceneChanged;  // old, new

    // Called by the World at the end of each frame.
    void EndOfFrame();

    // A scene is built in one piece on the main thread; meanwhile, every
    // `keepAliveInterval` seconds of `loadClock` (a steady clock unless set)
    // the World keeps its links alive, so that a slow load does not look to
    // the peer like a device gone.
    double keepAliveInterval = 0.1;
    std::function<double()> loadClock;
    // Called as the load creates and starts objects.
    void KeepAliveIfDue();

private:
    struct Pending {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // null for a plain load
        int framesWaited = 0;
    };
    void Activate(const std::string& name);

    double Now() const;

    World& world_;
    bool loading_ = false;
    double lastKeepAlive_ = 0;
    std::map<std::string, Builder> builders_;
    std::vector<std::string> order_;
    std::vector<Pending> pending_;
};

}  // namespace Engine
