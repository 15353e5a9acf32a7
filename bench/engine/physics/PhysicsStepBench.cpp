// One physics step of a ball in flight over a loaded course: through the
// engine's physics world, and through a bare Bullet world built from the very
// same colliders (triggers as triggers, the same shapes, margins, groups,
// damping, sleep thresholds and spin clamp), so the difference is what the
// layer costs. BM_EngineOverBareBullet runs both in turns and prints the ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/core/ContentRoot.h"
#include "game/core/CourseLoader.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.1f;
constexpr float kMass = 0.045f;
constexpr float kMaxSpin = 50;
constexpr int kFlightSteps = 50;  // the ball is thrown again after this many steps
const Engine::Vector3 kStart{0, 30, 100}, kLaunch{0, 10, 60}, kDrag{0, 0, -0.3f};

btVector3 Bt(Engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

// The engine's course with a ball, as the game sets one up.
struct EngineCourse {
    Engine::World world;
    Engine::GameObject* ball = nullptr;
    Engine::Rigidbody* rb = nullptr;
    Engine::PhysicsWorld* physics = nullptr;
    int n = 0;

    EngineCourse() {
        world.log.echoToStderr = false;
        Engine::World::Scope scope(world);
        ContentRoot::Set(world, std::string(GOLF_SOURCE_DIR) + "/content");
        CourseLoader::RegisterAll(world);
        world.sceneManager().LoadScene("MiddleWater_00");
        world.Step(kStep);

        ball = world.CreateGameObject("Ball");
        ball->tag = "Ball";
        ball->AddComponent<Engine::SphereCollider>()->SetRadius(kRadius);
        rb = ball->AddComponent<Engine::Rigidbody>();
        rb->SetMass(kMass);
        rb->SetMaxAngularVelocity(kMaxSpin);
        rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
        physics = &world.GetSystem<Engine::PhysicsWorld>();
    }
    void Step() {
        if (n++ % kFlightSteps == 0) {
            ball->transform().SetPosition(kStart);
            rb->SetVelocity(kLaunch);
        }
        rb->AddForce(kDrag);  // the ball's drag, as the game adds it each step
        physics->FixedStep(kStep);
    }
};

// The same world in Bullet alone, read off the engine's colliders.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::unique_ptr<btRigidBody> body;
    float angularDrag = 0;
    std::string error;
    int n = 0;

    explicit BareWorld(EngineCourse& course) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Statics asleep and bounds refreshed for moving bodies only, as the engine sets it.
        world.setForceUpdateAllAabbs(false);
        Engine::World::Scope scope(course.world);
        for (Engine::Collider* c : course.world.FindObjectsOfType<Engine::Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->gameObject().GetComponent<Engine::Rigidbody>()) {
                if (&c->gameObject() != course.ball) error = "a body other than the ball";
                continue;
            }
            AddStatic(*c);
        }
        AddBall(*course.ball->GetComponent<Engine::Collider>(), *course.rb);
    }
    ~BareWorld() {
        for (auto& o : statics) world.removeCollisionObject(o.get());
        if (body) world.removeRigidBody(body.get());
    }

    // The shape the engine builds for a collider at the object's scale.
    std::unique_ptr<btCollisionShape> ShapeOf(const Engine::Collider& c, Engine::Vector3 scale) {
        Engine::Collider::Shape d = c.GetShape();
        Engine::Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        switch (d.kind) {
            case Engine::Collider::Shape::Kind::Box: {
                Engine::Vector3 h = Engine::Vector3::Scale(d.halfExtents, s);
                h = {std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)};
                auto box = std::make_unique<btBoxShape>(Bt(h));
                float smallest = std::min({h.x, h.y, h.z});
                if (smallest < 0.08f) box->setMargin(smallest * 0.5f);
                return box;
            }
            case Engine::Collider::Shape::Kind::Sphere:
                return std::make_unique<btSphereShape>(
                    std::max(d.radius * std::max({s.x, s.y, s.z}), 1e-4f));
            case Engine::Collider::Shape::Kind::Plane:
                return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
            case Engine::Collider::Shape::Kind::Mesh:
                error = "a mesh collider";
                return std::make_unique<btEmptyShape>();
        }
        return nullptr;
    }

    btTransform PoseOf(const Engine::Collider& c) {
        const Engine::Transform& t = c.transform();
        Engine::Quaternion rot = t.rotation();
        bool plane = c.GetShape().kind == Engine::Collider::Shape::Kind::Plane;
        Engine::Vector3 offset =
            plane ? Engine::Vector3{} : Engine::Vector3::Scale(c.center(), t.lossyScale());
        return btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w),
                           Bt(t.position() + rot * offset));
    }

    void AddStatic(const Engine::Collider& c) {
        shapes.push_back(ShapeOf(c, c.transform().lossyScale()));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(PoseOf(c));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        o->forceActivationState(ISLAND_SLEEPING);
        o->setFriction(c.friction());
        o->setRestitution(c.bounciness());
        if (c.isTrigger())
            world.addCollisionObject(o.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::DefaultFilter |
                                         btBroadphaseProxy::KinematicFilter);
        else
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::DefaultFilter);
        statics.push_back(std::move(o));
    }

    void AddBall(const Engine::Collider& c, const Engine::Rigidbody& rb) {
        shapes.push_back(ShapeOf(c, c.transform().lossyScale()));
        auto* sphere = static_cast<btSphereShape*>(shapes.back().get());
        btVector3 inertia;
        sphere->calculateLocalInertia(rb.mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, sphere, inertia);
        info.m_startWorldTransform = PoseOf(c);
        body = std::make_unique<btRigidBody>(info);
        body->setFriction(c.friction());
        body->setRestitution(c.bounciness());
        float r = sphere->getRadius();
        body->setCcdMotionThreshold(r * 0.5f);
        body->setCcdSweptSphereRadius(r * 0.9f);
        body->setDamping(0, 0);
        body->setSleepingThresholds(0.1f, 0.1f);
        angularDrag = rb.angularDrag();
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter,
                           btBroadphaseProxy::AllFilter);
    }

    void Step() {
        if (n++ % kFlightSteps == 0) {
            // Placed as the engine places a moved body: same spin, new origin.
            btTransform t = body->getWorldTransform();
            t.setOrigin(Bt(kStart));
            body->setWorldTransform(t);
            body->setInterpolationWorldTransform(t);
            body->setLinearVelocity(Bt(kLaunch));
            body->activate(true);
        }
        body->applyCentralForce(Bt(kDrag));
        body->activate(true);
        // The world's per-step drag and spin clamp.
        if (body->isActive() && angularDrag > 0)
            body->setAngularVelocity(body->getAngularVelocity() *
                                     std::max(0.f, 1.f - angularDrag * kStep));
        world.stepSimulation(kStep, 0, kStep);
        btVector3 w = body->getAngularVelocity();
        if (w.length2() > kMaxSpin * kMaxSpin) body->setAngularVelocity(w * (kMaxSpin / w.length()));
    }
};

void BM_EngineStepOverCourse(benchmark::State& state) {
    EngineCourse course;
    state.counters["colliders"] = static_cast<double>(course.physics->ColliderCount());
    for (auto _ : state) course.Step();
}
BENCHMARK(BM_EngineStepOverCourse);

void BM_BareBulletSameWorld(benchmark::State& state) {
    EngineCourse course;
    BareWorld bare(course);
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    state.counters["colliders"] = static_cast<double>(bare.statics.size() + 1);
    for (auto _ : state) bare.Step();
}
BENCHMARK(BM_BareBulletSameWorld);

// The thread's own CPU time in seconds: time taken by other processes on a
// shared machine is left out, where the wall clock counts it.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both in turns, a flight at a time, so a busy machine slows both alike;
// "ratio" is the engine's CPU time over the bare world's, "wall_ratio" the
// same on the wall clock.
void BM_EngineOverBareBullet(benchmark::State& state) {
    EngineCourse course;
    BareWorld bare(course);
    if (!bare.error.empty()) {
        state.SkipWithError(bare.error.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration engine{}, anchor{};
    double engineCpu = 0, anchorCpu = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = ThreadSeconds();
        for (int i = 0; i < kFlightSteps; ++i) course.Step();
        auto t1 = Clock::now();
        double c1 = ThreadSeconds();
        for (int i = 0; i < kFlightSteps; ++i) bare.Step();
        auto t2 = Clock::now();
        double c2 = ThreadSeconds();
        engine += t1 - t0;
        anchor += t2 - t1;
        engineCpu += c1 - c0;
        anchorCpu += c2 - c1;
    }
    state.counters["ratio"] = engineCpu / anchorCpu;
    state.counters["wall_ratio"] =
        std::chrono::duration<double>(engine) / std::chrono::duration<double>(anchor);
}
BENCHMARK(BM_EngineOverBareBullet);

}  // namespace
