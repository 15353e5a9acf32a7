#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"
#include "game/core/BallAbility.h"
#include "game/core/CourseLoader.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/MatchCatalog.h"
#include "tests/common/RecordingShotFlow.h"
#include "tests/game/core/CoreTestWorld.h"

namespace ShotTest {

using namespace Vantor;

// A catalog with the given stats per item.
struct StatCatalog : MatchCatalog {
    std::map<std::pair<std::string, std::string>, float> stats;
    float GetCatalogCustomDataFloat(const std::string& id, const std::string& key) const override {
        auto it = stats.find({id, key});
        return it == stats.end() ? 0.f : it->second;
    }
};

// A device whose balls report to a recording match flow and, when asked, a course scene.
struct ShotWorld : CoreTestWorld {
    explicit ShotWorld(const std::string& scene = "", Engine::World::Options options = {})
        : CoreTestWorld(std::move(options)) {
        auto recorder = std::make_unique<RecordingShotFlow>();
        flow = recorder.get();
        ShotFlow::Install(world, std::move(recorder));
        if (!scene.empty()) {
            CourseLoader::RegisterAll(world);
            world.sceneManager().LoadScene(scene);
            world.Step(world.time.fixedDeltaTime);
        }
    }

    // A ball on the tee as a golfer spawns it: kinematic until launched.
    Vantor::GolfBall* SpawnBall(Engine::Vector3 at, float yaw = 0) {
        Engine::GameObject* g = world.CreateGameObject("GolfBall");
        g->transform().SetPosition(at);
        g->transform().SetEulerAngles({0, yaw, 0});
        GolfBallTemplate::Setup(*g);
        auto* ball = g->GetComponent<GolfBall>();
        world.Step(world.time.fixedDeltaTime);  // Start
        return ball;
    }

    // A ball on the course's tee of that name, facing down its line; null without one.
    Vantor::GolfBall* SpawnBallOnTee(const std::string& teeName) {
        auto* tees = world.FindObjectOfType<GolfTeeManager>();
        Engine::GameObject* tee = tees ? tees->SetActive(teeName) : nullptr;
        if (!tee) return nullptr;
        return SpawnBall(tee->transform().position(), tee->transform().eulerAngles().y);
    }

    // Physics steps until the ball rests (or the limit).
    bool FlyUntilStop(Vantor::GolfBall* ball, int maxSteps = 5000) {
        for (int i = 0; i < maxSteps && !ball->HasStopped(); ++i)
            world.Step(world.time.fixedDeltaTime);
        return ball->HasStopped();
    }

    RecordingShotFlow* flow = nullptr;
};

}  // namespace ShotTest
