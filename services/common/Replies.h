#pragma once
#include <functional>
#include <memory>

namespace Engine {
class World;
}

namespace Services {

// Delivers a stand-in's replies on its World's main thread, after the call that asked for
// them has returned. Replies still waiting when their stand-in goes are dropped.
class Replies {
public:
    explicit Replies(Engine::World& world) : world_(world) {}
    void Post(std::function<void()> reply);
    // After `seconds` of the World's unscaled clock (at the earliest the next frame).
    void PostAfter(double seconds, std::function<void()> reply);

private:
    Engine::World& world_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Services
