/*
 * Gives the physics tests a world to build in, helpers that lay out simple bodies, and a component
 * that logs contacts. A test places objects with Box and Ball, adds a ContactRecorder where it
 * wants to listen, and advances the world through Steps or the world's own run calls. It then
 * reads the recorder's notes, which stand in the order the callbacks came.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Collision.h"
#include "engine/scene/World.h"

// Writes down the contact and trigger callbacks its object receives.
class ContactRecorder : public Engine::Component {
public:
    // Holds copies of the text, so a note can still be read after the other object is switched off
    // or gone.
    struct Note {
        std::string what;  // "enter", "exit", "trigger-enter", "trigger-exit"
        std::string other;
        std::string tag;
        int layer = 0;
        // The world's fixed step count at the callback. Times the step length it gives seconds:
        // step 31 at 0.02 s is 0.62 s.
        int step = 0;
    };
    void OnCollisionEnter(const Engine::Collision& c) override {
        Add("enter", c.gameObject->name, c.tag, c.layer);
        // Set on enter only, so it keeps the normal of the latest touch after the contact has
        // ended.
        lastNormal = c.normal;
    }
    void OnCollisionExit(const Engine::Collision& c) override {
        Add("exit", c.gameObject->name, c.tag, c.layer);
    }
    // A trigger callback passes the other collider and no contact details, so lastNormal stays as
    // it was.
    void OnTriggerEnter(Engine::Collider& other) override {
        Add("trigger-enter", other.gameObject().name, other.gameObject().tag,
            other.gameObject().layer);
    }
    void OnTriggerExit(Engine::Collider& other) override {
        Add("trigger-exit", other.gameObject().name, other.gameObject().tag,
            other.gameObject().layer);
    }
    // Matches the whole word: "enter" does not count "trigger-enter".
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& note : notes) n += note.what == what;
        return n;
    }
    std::vector<Note> notes;
    Engine::Vector3 lastNormal;

private:
    void Add(std::string what, std::string other, std::string tag, int layer) {
        // The values fill Note in the order of its fields, so the two must change together.
        notes.push_back({std::move(what), std::move(other), std::move(tag), layer,
                         world().time.fixedStepCount});
    }
};

// A world with helpers to lay out boxes and balls.
struct PhysicsTestScene {
    Engine::World world;
    // Declared after the world, so it opens once the world exists and closes before the world is
    // destroyed.
    Engine::World::Scope scope{world};

    Engine::GameObject* Box(const std::string& name, Engine::Vector3 center, Engine::Vector3 size,
                            int layer = 0, const std::string& tag = "Untagged",
                            bool trigger = false) {
        Engine::GameObject* g = world.CreateGameObject(name);
        g->layer = layer;
        g->tag = tag;
        g->transform().SetPosition(center);
        // No Rigidbody is added, so the box is static. Size is the full edge length, not half of
        // it.
        auto* box = g->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return g;
    }
    // The position is the ball's centre, and the layer is left at its default.
    Engine::GameObject* Ball(const std::string& name, Engine::Vector3 at, float radius = 0.1f) {
        Engine::GameObject* g = world.CreateGameObject(name);
        g->tag = "Ball";
        g->transform().SetPosition(at);
        g->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        g->AddComponent<Engine::Rigidbody>()->SetMass(0.045f);
        return g;
    }
    Engine::PhysicsWorld& physics() { return world.GetSystem<Engine::PhysicsWorld>(); }
    // Physics steps on the virtual clock (the default step is 0.02 s).
    void Steps(int n) {
        // Each call advances by exactly one fixed step, so n calls give n physics steps.
        for (int i = 0; i < n; ++i) world.Step(world.time.fixedDeltaTime);
    }
};
