#pragma once

namespace Engine {

// An engine service that runs inside the loop (physics, networking, tweens,
// audio). Systems run in ascending Order().
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual int Order() const { return 0; }
    // After the components' FixedUpdate of each physics step.
    virtual void FixedStep(float /*step*/) {}
    // After the components' Update.
    virtual void Frame(float /*deltaTime*/) {}
    // After LateUpdate, before end-of-frame destruction.
    virtual void LateFrame(float /*deltaTime*/) {}
    // Between the steps of long work on the main thread (a scene load): keep
    // the links alive (answer the peer, queue what arrives) without running
    // game code.
    virtual void KeepAlive() {}
};

}  // namespace Engine
