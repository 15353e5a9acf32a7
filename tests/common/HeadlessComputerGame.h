#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/account/BackendConnection.h"
#include "game/core/AIGolfer.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/MatchCatalog.h"
#include "game/core/MatchInventory.h"
#include "game/scenes/AccountSetup.h"
#include "game/scenes/CourseScene.h"
#include "game/scenes/ShotLogMode.h"
#include "tests/common/SourceTree.h"

// One headless device playing a game against the computer golfer on the
// practice range, as the course scene builder sets it up, with a scripted human
// that pulls straight down on its turns. Shared by the game tests and the
// benchmark that times a whole game.
class HeadlessComputerGame {
public:
    struct Catalog : MatchCatalog {
        // The computer's balls are listed by name on its picker.
        std::optional<std::string> GetCatalogDisplayName(const std::string& id) const override {
            if (id == "ball_long" || id == "ball_wind") return id;
            return std::nullopt;
        }
        float GetCatalogCustomDataFloat(const std::string& id,
                                        const std::string& key) const override {
            if (id == "ball_long" && key == "DISTANCE") return 10;
            if (id == "ball_wind" && key == "WIND") return 30;
            return 0;
        }
    };
    struct Inventory : MatchInventory {
        float GetItemUpgradeLevelDistance(const std::string& id, int level) const override {
            return id == "driver_ai" ? 230.f + 10.f * level : 0.f;
        }
    };

    static constexpr int kShots = 6;
    static constexpr int kMaxSteps = 50 * 60 * 6;  // six minutes of virtual time

    HeadlessComputerGame() : world(Engine::World::Options{.name = "host", .seed = 31}) {}

    // Sets the game up and lets the computer join; an error text if it could not. With an
    // account the golfers play with catalog items (the account's own and the computer's
    // default loadout); without one with a small catalog of the computer's driver and balls.
    std::string Start(bool withAccount = false) {
        world.log.echoToStderr = false;
        world.log.StartCapture();
        ContentRoot::Set(world, SourceContent());
        Vantor::CourseScene::Options options;
        options.scene = "AIPracticeRange";
        std::string error;
        options.map = course;
        options.course = Vantor::CourseScene::LoadCourse(SourceContent(), options.map, error);
        if (!options.course) return error;
        options.shots = kShots;
        Vantor::CourseScene::Opponent computer;
        if (withAccount) {
            account = Vantor::AccountSetup::Start(world, SourceContent(), error);
            if (!account) return error;
        } else {
            MatchCatalog::Install(world, std::make_unique<Catalog>());
            MatchInventory::Install(world, std::make_unique<Inventory>());
            computer.driver = "driver_ai";
            computer.balls = {"ball_wind", "ball_long"};
        }
        ai = Vantor::CourseScene::StartAgainstComputer(world, options, computer, error);
        return ai ? "" : error;
    }

    void Step() { world.Step(world.time.fixedDeltaTime); }
    Vantor::GameManager* Manager() { return world.FindObjectOfType<Vantor::GameManager>(true); }
    // The turns the game scored so far.
    const std::vector<Vantor::ShotLogMode::Shot>& Shots() {
        return Vantor::ShotLogMode::Shots(world);
    }

    // The scripted human: on its own turn it touches the ball image, pulls
    // straight down for a second and lets go.
    void HumanFrame() {
        Vantor::GameManager* gm = Manager();
        Vantor::Golfer* g = gm ? gm->CurrentGolfer() : nullptr;
        auto& input = world.GetSystem<Engine::Input>();
        if (!g || !g->hasAuthority() || gm->GameState() != EGameState::Ready || !g->InputEvent() ||
            !g->InputEvent()->bUsable) {
            humanFrame = 0;
            return;
        }
        const Engine::Vector2 ball{Vantor::CourseScene::BallScreenX,
                                   Vantor::CourseScene::BallScreenY};
        if (humanFrame == 0)
            input.PointerDown(0, ball);
        else if (humanFrame < 60)
            input.PointerMove(0, ball - Engine::Vector2{0, 12.f * humanFrame});
        else if (humanFrame == 60)
            input.PointerUp(0, ball - Engine::Vector2{0, 12.f * 59});
        ++humanFrame;
    }

    // Plays until the game ends (or kMaxSteps), with the scripted human and a
    // hook after every frame; true when it ended.
    bool PlayToEnd(
        const std::function<void(Vantor::GameManager*, Vantor::AIGolfer*)>& afterFrame = {}) {
        for (int steps = 0; steps < kMaxSteps; ++steps) {
            Vantor::GameManager* gm = Manager();
            if (gm && gm->GameState() == EGameState::End) return true;
            HumanFrame();
            Step();
            gm = Manager();
            if (afterFrame && gm)
                afterFrame(gm, dynamic_cast<Vantor::AIGolfer*>(gm->CurrentGolfer()));
        }
        return false;
    }

    // The course file played (a 1-vs-1 map has a fee and a reward on the back-end).
    std::string course = "PracticeRange";
    Engine::World world;
    std::unique_ptr<BackendConnection> account;  // goes before the World
    Vantor::AIPlayer* ai = nullptr;
    int humanFrame = 0;
};
