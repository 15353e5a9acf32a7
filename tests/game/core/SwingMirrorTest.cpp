/*
 * Runs two devices of an online game in one process, a host and a client, and checks that what one
 * player does with the swing input also shows on the other's screen. SetUp starts the host, joins
 * the client over the in-memory network and waits until each world holds both participants'
 * inputs. A test then feeds touches through Touch or Pull, which go into the device's own input
 * and step both worlds so that messages can travel, and ends the swing with Release. Each block
 * that works on a device's objects first opens a scope on that device's world.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/net/InMemoryNetwork.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSession.h"
#include "game/core/CameraController.h"
#include "game/core/MatchConnection.h"
#include "tests/game/core/ShotTestWorld.h"
#include "tests/game/core/SwingScene.h"

using namespace ShotTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Seconds of game time per frame: the 300 steps that StepUntil allows by default are 6 s.
constexpr float kStep = 0.02f;

// Reports a multiplayer game. Device installs it before it builds the screen and the camera, so
// both start out under that game type.
struct OnlineGame : MatchConnection {
    EGameType GameType() const override { return EGameType::Multiplay; }
};

// One device of a 1-vs-1 game: the swing screen, a shot camera behind a
// ball, and a session whose participants carry the swing input.
struct Device {
    explicit Device(const char* name) : shot("", Engine::World::Options{.name = name}) {
        Engine::World::Scope scope(shot.world);
        MatchConnection::Install(shot.world, std::make_unique<OnlineGame>());
        screen = std::make_unique<SwingScreen>(shot.world);
        Engine::GameObject* camObj = shot.world.CreateGameObject("Main Camera");
        camObj->transform().SetPosition({0, 6, -12});
        cam = camObj->AddComponent<CameraController>();
        ball = shot.SpawnBall({0, 0.2f, 0});
        // Without gravity the ball does not fall, so the camera angle measured from it changes
        // through the drag alone.
        ball->Body()->SetUseGravity(false);
        cam->SetupTarget(ball);
        Engine::GameObject* g = shot.world.CreateGameObject("NetworkManager");
        shot.world.DontDestroyOnLoad(g);
        session = g->AddComponent<Engine::Net::NetworkSession>();
        // The registered name, the identity's assetId and playerPrefab below are the same string;
        // a participant is made by looking the name up.
        session->RegisterPrefab("Swinger", [](Engine::World& w) {
            Engine::GameObject* p = w.CreateGameObject("Swinger");
            auto* id = p->AddComponent<Engine::Net::NetworkIdentity>();
            id->assetId = "Swinger";
            id->localPlayerAuthority = true;
            p->AddComponent<InputControl>();
            w.DontDestroyOnLoad(p);
            return p;
        });
        session->playerPrefab = "Swinger";
    }
    std::vector<InputControl*> Inputs() { return shot.world.FindObjectsOfType<InputControl>(true); }
    // The input this device's player controls. An input whose netId is still 0 is passed over, so
    // the result is null until the participant is on the network; SetUp waits for that before any
    // test uses it.
    InputControl* Own() {
        for (InputControl* c : Inputs())
            if (c->hasAuthority() && c->netId() != 0) return c;
        return nullptr;
    }
    InputControl* Other() {
        for (InputControl* c : Inputs())
            if (!c->hasAuthority() && c->netId() != 0) return c;
        return nullptr;
    }
    UI::UIController& Controller() { return *screen->controller; }

    // Declared first and so destroyed last: the screen and the raw pointers below refer to objects
    // that live in this world.
    ShotWorld shot;
    std::unique_ptr<SwingScreen> screen;
    CameraController* cam = nullptr;
    GolfBall* ball = nullptr;
    Engine::Net::NetworkSession* session = nullptr;
};

struct SwingMirror : ::testing::Test {
    // Declared before the devices so that it outlives the sessions using its transports.
    Engine::Net::InMemoryNetwork net;
    Device host{"host"};
    Device client{"client"};

    void SetUp() override {
        {
            Engine::World::Scope s(host.shot.world);
            // The host has to open "match" before the client joins under the same name.
            ASSERT_TRUE(host.session->StartHost(net.CreateTransport("match")));
        }
        {
            Engine::World::Scope s(client.shot.world);
            ASSERT_TRUE(client.session->StartClient(net.CreateTransport("match")));
        }
        // Four inputs must exist, two per world, before any of them is initialized; Touch and
        // Release use Own() without a null check.
        ASSERT_TRUE(StepUntil(
            [&] { return host.Own() && host.Other() && client.Own() && client.Other(); }));
        for (Device* d : {&host, &client}) {
            Engine::World::Scope s(d->shot.world);
            for (InputControl* c : d->Inputs()) c->Initialize(nullptr);
        }
    }
    // The host steps first in each frame, so whatever the client sends during its own step is seen
    // by the host in the next frame at the earliest. The tests therefore step a few extra frames
    // before they compare.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            host.shot.world.Step(kStep);
            client.shot.world.Step(kStep);
        }
    }
    // Checks before each step and once more after the last, so a condition that already holds
    // costs no frame.
    bool StepUntil(const std::function<bool()>& done, int max = 300) {
        for (int i = 0; i < max; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // One frame of the player's touch on a device, then both devices step.
    void Touch(Device& d, float x, float y) {
        {
            Engine::World::Scope s(d.shot.world);
            // Read before OnInput, so it is the angle the arrow had when this touch came in, not
            // the one the touch leads to.
            lastSentArrow = d.Controller().ArrowEulerAngle();
            d.Own()->OnInput(SwingScreen::At(x, y));
        }
        Step();
    }
    Vector3 lastSentArrow;
    // Touches the ball for two frames to take hold of it, then holds the finger at the offset.
    // Screen y grows upwards, so a positive dy pulls down: (-60, 400) puts the finger at (480,
    // 300).
    void Pull(Device& d, float dx, float dy, int frames) {
        Touch(d, SwingScreen::BallX, SwingScreen::BallY);
        Touch(d, SwingScreen::BallX, SwingScreen::BallY);
        for (int i = 0; i < frames; ++i) Touch(d, SwingScreen::BallX + dx, SwingScreen::BallY - dy);
    }
    // Ends the swing, with a shot or without. It doesn't step the worlds, so callers step before
    // they look at the other device.
    void Release(Device& d, bool shot) {
        Engine::World::Scope s(d.shot.world);
        d.Own()->Reset(shot);
    }
};

TEST_F(SwingMirror, EachDeviceShowsTheOthersPullAndTheSameFrozenArrow) {
    for (Device* shooter : {&client, &host}) {
        Device& watcher = shooter == &client ? host : client;
        SCOPED_TRACE(shooter == &client ? "the client pulls" : "the host pulls");
        for (Device* d : {&host, &client}) {
            Engine::World::Scope s(d->shot.world);
            d->Own()->ShowBallImage();  // the turn's set-up shows the ball again
        }
        Pull(*shooter, -60, 400, 40);
        Step(10);  // the last messages arrive and the watcher's swing catches up
        ASSERT_TRUE(watcher.Controller().IsActiveController());
        // The watcher's pull only approaches the shooter's, hence the tolerances here. The arrow
        // after the shot is compared exactly.
        EXPECT_NEAR(watcher.Controller().PullingDistance().y,
                    shooter->Controller().PullingDistance().y, 8.f);
        EXPECT_NEAR(watcher.Controller().GetDistYRate(), shooter->Controller().GetDistYRate(),
                    0.02f);
        // Taken before the release, as the angle that the watcher must still show once its
        // controller has closed.
        const Vector3 frozen = shooter->Controller().ArrowEulerAngle();
        Release(*shooter, true);
        Step(5);
        EXPECT_FALSE(watcher.Controller().IsActiveController());
        EXPECT_EQ(watcher.Controller().ArrowEulerAngle(), frozen);
        EXPECT_EQ(watcher.Controller().arrowRectTr->transform().localEulerAngles(),
                  shooter->Controller().arrowRectTr->transform().localEulerAngles());
        // Lets 1.2 s pass so that the first swing is over on both devices before the roles change.
        Step(60);
    }
}

TEST_F(SwingMirror, TheHostKeepsTheShootersArrowAsSynchronizedState) {
    Pull(client, 0, 300, 30);
    Step(5);
    // The client sends its arrow every frame of the pull; the host's copy
    // holds the last one and hands it back with the object's state.
    EXPECT_EQ(host.Other()->SyncedArrowAngle(), lastSentArrow);
    EXPECT_NE(lastSentArrow.z, 90.f);
    // The shooter's own object carries the synchronized angle as well, not just the host's copy of
    // it.
    EXPECT_EQ(client.Own()->SyncedArrowAngle(), host.Other()->SyncedArrowAngle());
    Release(client, false);
    Step(5);
    EXPECT_FALSE(host.Controller().arrowRectTr->gameObject().activeSelf());  // no shot: all hidden
}

TEST_F(SwingMirror, ACameraDragTurnsTheOtherDevicesCameraToo) {
    // Starts 440 pixels to the left of the ball, so the finger doesn't take hold of it and the
    // move to x 600 turns the camera instead of pulling.
    Touch(client, 100, 1000);
    for (int i = 0; i < 30; ++i) Touch(client, 600, 1000);
    Step(5);
    // Horizontal angle between the camera's set-up offset and its present place relative to the
    // ball. Height is dropped, so only the turn around the ball counts.
    auto angle = [](Device& d) {
        Vector3 v = d.cam->transform().position() - d.ball->transform().position();
        v.y = 0;
        return Vector3::SignedAngle(d.cam->OffsetToBall(), v, Vector3::up());
    };
    // Without this lower limit two cameras that never moved would agree at 0 and pass the next
    // check.
    EXPECT_GT(angle(client), 5.f);
    EXPECT_NEAR(angle(host), angle(client), 0.5f);
    Release(client, false);
}

}  // namespace
