#pragma once
#include "engine/scene/Object.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {
class World;
}  // namespace Engine

namespace Engine::Net {

class NetworkSession;

// Drives the World's running network session: incoming messages once per
// frame, dirty state once per physics step (after the components' own step).
class NetworkSystem final : public WorldSystem {
public:
    explicit NetworkSystem(World&) {}
    int Order() const override { return 100; }
    void FixedStep(float step) override;
    void Frame(float deltaTime) override;
    void KeepAlive() override;

    NetworkSession* active() const { return session_.Get(); }
    void SetActive(NetworkSession* session);

private:
    Ref<NetworkSession> session_;
};

}  // namespace Engine::Net
