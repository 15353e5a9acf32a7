#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/World.h"

namespace Services {

// Polls a World's relay clients once per frame, before the network session
// reads its transport.
class RelayClientSystem final : public Engine::WorldSystem {
public:
    explicit RelayClientSystem(Engine::World&) {}
    int Order() const override { return 90; }
    void Frame(float deltaTime) override;
    void KeepAlive() override;

    // Polls `poll` each frame while `alive` lasts, and calls `keepAlive` in the
    // middle of long work on the main thread.
    void Add(std::weak_ptr<void> alive, std::function<void()> poll,
             std::function<void()> keepAlive = {});

private:
    struct Entry {
        std::weak_ptr<void> alive;
        std::function<void()> poll, keepAlive;
    };
    std::vector<Entry> entries_;
};

}  // namespace Services
