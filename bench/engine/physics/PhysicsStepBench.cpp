// One physics step of a ball in flight: through the engine's physics world
// over a loaded course, and the same sphere in a bare Bullet world (alone,
// and with the course's boxes) to see what the layer costs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/ContentRoot.h"
#include "game/core/CourseLoader.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kRadius = 0.1f;
const btVector3 kStart(0, 30, 100), kLaunch(0, 10, 60);

void BM_EngineStepOverCourse(benchmark::State& state) {
    Engine::World world;
    world.log.echoToStderr = false;
    Engine::World::Scope scope(world);
    ContentRoot::Set(world, std::string(GOLF_SOURCE_DIR) + "/content");
    CourseLoader::RegisterAll(world);
    world.sceneManager().LoadScene("MiddleWater_00");
    world.Step(kStep);

    Engine::GameObject* ball = world.CreateGameObject("Ball");
    ball->tag = "Ball";
    ball->AddComponent<Engine::SphereCollider>()->SetRadius(kRadius);
    auto* rb = ball->AddComponent<Engine::Rigidbody>();
    rb->SetMass(0.045f);
    rb->SetMaxAngularVelocity(50);
    rb->SetCollisionDetectionMode(Engine::CollisionDetectionMode::Continuous);
    auto& physics = world.GetSystem<Engine::PhysicsWorld>();
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());

    int n = 0;
    for (auto _ : state) {
        if (n++ % 50 == 0) {
            ball->transform().SetPosition({0, 30, 100});
            rb->SetVelocity({0, 10, 60});
        }
        rb->AddForce({0, 0, -0.3f});  // the ball's drag, as the game adds it each step
        physics.FixedStep(kStep);
    }
}
BENCHMARK(BM_EngineStepOverCourse);

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape sphere{kRadius};
    std::unique_ptr<btRigidBody> body;
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        btVector3 inertia;
        sphere.calculateLocalInertia(0.045f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.045f, nullptr, &sphere, inertia);
        body = std::make_unique<btRigidBody>(info);
        body->setCcdMotionThreshold(kRadius * 0.5f);
        body->setCcdSweptSphereRadius(kRadius * 0.9f);
        world.addRigidBody(body.get());
    }
    void AddBox(btVector3 center, btVector3 size) {
        boxes.push_back(std::make_unique<btBoxShape>(size * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(boxes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    ~BareWorld() {
        for (auto& o : statics) world.removeCollisionObject(o.get());
        world.removeRigidBody(body.get());
    }
    void Run(benchmark::State& state) {
        int n = 0;
        for (auto _ : state) {
            if (n++ % 50 == 0) {
                body->setWorldTransform(btTransform(btQuaternion::getIdentity(), kStart));
                body->setLinearVelocity(kLaunch);
                body->activate(true);
            }
            body->applyCentralForce(btVector3(0, 0, -0.3f));
            world.stepSimulation(kStep, 0, kStep);
        }
    }
};

void BM_BareBulletSphere(benchmark::State& state) {
    BareWorld bare;
    bare.Run(state);
}
BENCHMARK(BM_BareBulletSphere);

void BM_BareBulletSphereOverCourseBoxes(benchmark::State& state) {
    BareWorld bare;
    std::string error;
    auto course = CourseLoader::Load(
        std::string(GOLF_SOURCE_DIR) + "/content/courses/MiddleWater.course.json", error);
    if (!course) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto* list : {&course->surfaces, &course->water, &course->outOfBounds})
        for (const auto& p : *list)
            bare.AddBox(btVector3(p.center.x, p.center.y, p.center.z),
                        btVector3(p.size.x, p.size.y, p.size.z));
    state.counters["colliders"] = static_cast<double>(bare.statics.size() + 1);
    bare.Run(state);
}
BENCHMARK(BM_BareBulletSphereOverCourseBoxes);

}  // namespace
