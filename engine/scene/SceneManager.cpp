#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/World.h"

namespace Engine {

void SceneManager::Register(const std::string& name, Builder builder) {
    if (!builders_.count(name)) order_.push_back(name);
    builders_[name] = std::move(builder);
}

int SceneManager::BuildIndex(const std::string& name) const {
    auto it = std::find(order_.begin(), order_.end(), name);
    return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!Has(name)) {
        world_.log.Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    pending_.push_back({name, nullptr, 0});
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        world_.log.Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({name, op, 0});
    return op;
}

Scene& SceneManager::GetActiveScene() const {
    return *world_.active_;
}

void SceneManager::EndOfFrame() {
    loading_ = false;
    // Loads run one at a time, in request order.
    bool activated = false;
    while (!pending_.empty()) {
        Pending& p = pending_.front();
        if (p.op) {
            // Loading takes a few frames; activation may be held back at 0.9.
            if (p.op->progress < 0.9f) {
                ++p.framesWaited;
                p.op->progress = std::min(0.9f, 0.3f * static_cast<float>(p.framesWaited));
                break;
            }
            if (!p.op->allowSceneActivation) break;
        }
        Pending done = std::move(p);
        pending_.erase(pending_.begin());
        Activate(done.name);
        if (done.op) {
            done.op->progress = 1.f;
            done.op->isDone = true;
            done.op->completed.Invoke(*done.op);
        }
        activated = true;
    }
    // A loaded scene is drawn at the end of this frame: its objects start first, so
    // nothing is seen as built before its Start has set it up (screens that hide
    // themselves, labels filled in).
    if (activated) world_.RunPendingStarts();
}

double SceneManager::Now() const {
    if (loadClock) return loadClock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SceneManager::KeepAliveIfDue() {
    if (!loading_) return;
    const double now = Now();
    if (now - lastKeepAlive_ < keepAliveInterval) return;
    lastKeepAlive_ = now;
    world_.KeepAlive();
}

void SceneManager::Activate(const std::string& name) {
    World::Scope scope(world_);
    std::unique_ptr<Scene> old = std::move(world_.active_);
    // The old scene's objects go first, except those kept across loads.
    world_.active_ = std::make_unique<Scene>(name, BuildIndex(name));
    world_.StructureChanged();
    // The load lasts until the new objects have started.
    loading_ = true;
    lastKeepAlive_ = Now();
    world_.UnloadScene(*old);
    old->isLoaded_ = false;
    world_.KeepAlive();
    builders_[name](world_, *world_.active_);
    world_.KeepAlive();
    sceneLoaded.Invoke(*world_.active_);
    activeSceneChanged.Invoke(*old, *world_.active_);
}

}  // namespace Engine
