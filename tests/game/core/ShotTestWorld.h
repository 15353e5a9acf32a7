#pragma once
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
#include "game/core/ShotFlow.h"
#include "tests/game/core/CoreTestWorld.h"

namespace ShotTest {

using namespace Vantor;

// The match around a ball, as the tests see it: every call is recorded.
struct RecordingShotFlow : ShotFlow {
    struct TurnEnd {
        bool host = false;  // the host's measuring command, else the local end
        Engine::Vector3 position;
        EFieldType field = EFieldType::None;
    };
    bool multiPlay = false;
    bool host = true;
    std::string otherState = "PlayGame";
    std::vector<TurnEnd> turnEnds;
    std::vector<std::pair<EBallFlightType, bool>> shots;
    int drops = 0;
    Golfer* local = nullptr;
    DrawBallPath* replay = nullptr;

    bool IsMultiPlay() const override { return multiPlay; }
    bool IsHost() const override { return host; }
    void OnShooting(EBallFlightType t, bool perfect) override { shots.emplace_back(t, perfect); }
    void CmdSetupNextTurn(Engine::Vector3 p, EFieldType f) override {
        turnEnds.push_back({true, p, f});
    }
    void SetupNextTurnToClient(Engine::Vector3 p, EFieldType f) override {
        turnEnds.push_back({false, p, f});
    }
    void GetOtherPlayerState(std::function<void(const std::string&)> onState) override {
        onState(otherState);
    }
    void OnDropOtherPlayer() override { ++drops; }
    Golfer* LocalGolfer() const override { return local; }
    DrawBallPath* PathReplay() const override { return replay; }
};

// A device with the shot's match seam and, when asked, a course scene.
struct ShotWorld : CoreTestWorld {
    explicit ShotWorld(const std::string& scene = "", Engine::World::Options options = {})
        : CoreTestWorld(std::move(options)) {
        auto seam = std::make_unique<RecordingShotFlow>();
        flow = seam.get();
        ShotFlow::Install(world, std::move(seam));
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

    // Physics steps until the ball rests (or the limit).
    bool FlyUntilStop(Vantor::GolfBall* ball, int maxSteps = 5000) {
        for (int i = 0; i < maxSteps && !ball->HasStopped(); ++i)
            world.Step(world.time.fixedDeltaTime);
        return ball->HasStopped();
    }

    RecordingShotFlow* flow = nullptr;
};

}  // namespace ShotTest
