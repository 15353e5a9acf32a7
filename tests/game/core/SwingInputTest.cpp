#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/core/CameraController.h"
#include "game/core/GameSetting.h"
#include "game/core/Golfer.h"
#include "game/core/MapDetaile.h"
#include "game/core/MatchCatalog.h"
#include "tests/game/core/ShotTestWorld.h"
#include "tests/game/core/SwingScene.h"

using namespace ShotTest;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kStep = 0.02f;

// The swing controller alone, its swing steps taken by hand.
struct Swing : ::testing::Test {
    ShotWorld device;
    SwingScreen screen{device.world};
    UI::UIController& c = *screen.controller;

    // Pulls to a pixel and lets the pulled ball get there.
    void PullTo(float x, float y, int steps = 60) {
        c.UpdateController(SwingScreen::At(x, y));
        for (int i = 0; i < steps; ++i) c.SwingStep(kStep);
    }
};

TEST_F(Swing, PullAreaFollowsTheTargetCircleAndTheBall) {
    EXPECT_FLOAT_EQ(c.PullArea(false).x, 540 - 160);
    EXPECT_FLOAT_EQ(c.PullArea(true).x, 540 + 160);
    EXPECT_FLOAT_EQ(c.PullArea(false).y, 150);
    EXPECT_FLOAT_EQ(c.PullArea(true).y, SwingScreen::BallY);
}

TEST_F(Swing, PullAreaTakesTheReferenceResolutionOfItsCanvas) {
    auto* scaler = c.GetComponentInParent<Engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    scaler->referenceResolution = {720, 1280};
    Engine::Canvas::ForceUpdateCanvases(device.world);
    c.Initialize();
    // 1080 pixels across a 720-unit canvas: the circle's 160 units of reach
    // are 240 pixels.
    EXPECT_FLOAT_EQ(c.PullArea(false).x, 540 - 240);
    EXPECT_FLOAT_EQ(c.PullArea(true).x, 540 + 240);
}

TEST_F(Swing, TheBallImageSitsWhereTheMainCameraSeesTheTeeBall) {
    Engine::GameObject* camObj = device.world.CreateGameObject("Main Camera");
    camObj->transform().SetPosition({0, 1, -10});
    camObj->AddComponent<Engine::Camera>();
    Engine::GameObject* respawn = device.world.CreateGameObject("Respawn");
    respawn->tag = "Respawn";
    respawn->transform().SetPosition({0, 1, 0});
    c.SetupBallPosition();
    c.ShowBallImage();
    EXPECT_NEAR(c.ballImage->transform().position().x, 540, 1e-2f);
    EXPECT_NEAR(c.ballImage->transform().position().y, 960, 1e-2f);
    // Above the view's centre line the tee appears higher on the screen.
    respawn->transform().SetPosition({0, 3, 0});
    c.SetupBallPosition();
    c.ShowBallImage();
    EXPECT_GT(c.ballImage->transform().position().y, 960);
    EXPECT_TRUE(c.ballImage->gameObject().activeSelf());
}

TEST_F(Swing, PowerRateFromTheVerticalPull) {
    struct Case {
        float dy;  // pixels below the ball
        float rate;
    };
    const Case cases[] = {{0, 0.5f},     {50, 0.5f},      {79.41f, 0.55f},
                          {200, 0.755f}, {402.94f, 1.1f}, {461.76f, 1.2f},
                          {530, 1.2f},   {900, 1.2f}};  // held at the bottom of the pull area
    for (const Case& k : cases) {
        SCOPED_TRACE(k.dy);
        c.SetActiveUI();
        PullTo(SwingScreen::BallX, SwingScreen::BallY - k.dy);
        EXPECT_NEAR(c.GetDistYRate(), k.rate, 2e-3f);
        EXPECT_EQ(c.IsCanShooting(), c.GetDistYRate() >= 0.55f);
        EXPECT_LE(c.PullingDistance().y, 0.f);
        // The bottom of the pull area, give or take the shake of a strong pull.
        EXPECT_GE(c.PullingDistance().y, 150 - SwingScreen::BallY - 6);
    }
    // Above the ball and sideways only: the weakest rate.
    c.SetActiveUI();
    PullTo(SwingScreen::BallX + 120, SwingScreen::BallY + 300);
    EXPECT_FLOAT_EQ(c.GetDistYRate(), 0.5f);
    EXPECT_NEAR(c.PullingDistance().x, 120, 1e-2f);
    EXPECT_NEAR(c.GetPullingPosition().x, 120 * 0.04f, 1e-3f);
    // Sideways beyond the pull area is held at its edge.
    PullTo(0, SwingScreen::BallY - 200);
    EXPECT_NEAR(c.PullingDistance().x, -160, 1e-2f);
}

TEST_F(Swing, ArrowStartsUpSwingsLeftFirstAndFasterWithThePull) {
    EXPECT_FLOAT_EQ(c.ArrowRotSpeed(), 6);  // the scene's value until the turn sets it
    c.SetControllerByItem(nullptr, "", "");
    EXPECT_FLOAT_EQ(c.ArrowRotSpeed(), 3);  // no map settings
    c.SetActiveUI();
    EXPECT_FLOAT_EQ(c.ArrowAngle(), 0);
    EXPECT_NEAR(c.ArrowEulerAngle().z, 90, 1e-3f);
    c.UpdateController(SwingScreen::At(SwingScreen::BallX, SwingScreen::BallY - 300));
    c.SwingStep(kStep);
    c.SwingStep(kStep);
    EXPECT_GT(c.ArrowAngle(), 0.f);  // left of straight up
    EXPECT_GT(c.ArrowEulerAngle().z, 90.f);

    // A sideways pull only: half the base speed, a full swing in 2 pi / 1.5 s.
    // The first step still runs at the rate of the disarmed controller (0).
    c.SetDisableUI({0, 0, 90}, true);
    c.SetActiveUI();
    c.UpdateController(SwingScreen::At(SwingScreen::BallX + 100, SwingScreen::BallY));
    for (int k = 1; k <= 210; ++k) {
        c.SwingStep(kStep);
        const float phase = 3 * 0.5f * kStep * (k - 1);
        ASSERT_NEAR(c.ArrowAngle(), std::sin(phase) * 45, 1e-2f) << k;
    }
}

TEST_F(Swing, ConcentrationSlowsTheArrowWhereItemsAreAllowed) {
    struct Catalog : MatchCatalog {
        float GetCatalogCustomDataFloat(const std::string& id,
                                        const std::string& key) const override {
            if (key != "CONCENTRATION") return 0;
            return id == "ball"     ? 4.f
                   : id == "caddie" ? 3.f
                   : id == "driver" ? 2.f
                   : id == "tee"    ? 1.f
                                    : 0.f;
        }
    };
    MatchCatalog::Install(device.world, std::make_unique<Catalog>());
    Engine::GameObject* g = device.world.CreateGameObject("Golfer");
    g->SetActive(false);
    auto* golfer = g->AddComponent<Golfer>();
    golfer->SetHasItemInfo("caddie", "driver", "1", "tee");

    c.SetControllerByItem(golfer, "ballSprite", "ball");
    EXPECT_FLOAT_EQ(c.ArrowRotSpeed(), 3 * 0.9f);  // 10 % in total
    EXPECT_EQ(c.ballImage->sprite, "ballSprite");
    c.SetBallItem("", "plain");  // a new ball keeps the turn's other stats
    EXPECT_FLOAT_EQ(c.ArrowRotSpeed(), 3 * 0.94f);

    MapDetaile map;
    map.IsUsableItem = false;
    map.arrowSpeed = 2.5f;
    GameSetting::Instance()->SetMapDetaileRecord(&map);
    c.SetControllerByItem(golfer, "", "ball");
    EXPECT_FLOAT_EQ(c.ArrowRotSpeed(), 2.5f);
    GameSetting::Instance()->SetMapDetaileRecord(nullptr);
}

TEST_F(Swing, StrongPullShakesTheDriverAndPulledBall) {
    c.SetActiveUI();
    const Vector2 driver = c.driveImgRectTr->anchoredPosition();
    PullTo(SwingScreen::BallX, SwingScreen::BallY - 300);
    EXPECT_EQ(c.driveImgRectTr->anchoredPosition(), driver);  // rate 1.0: still
    PullTo(SwingScreen::BallX, SwingScreen::BallY - 450);
    EXPECT_NE(c.driveImgRectTr->anchoredPosition(), driver);
}

// The swing input on a golfer, with the shot camera behind the ball.
struct SwingInput : Swing {
    Golfer* golfer = nullptr;
    InputControl* input = nullptr;
    CameraController* cam = nullptr;
    GolfBall* ball = nullptr;

    SwingInput() {
        Engine::GameObject* camObj = device.world.CreateGameObject("Main Camera");
        camObj->transform().SetPosition({0, 6, -12});
        cam = camObj->AddComponent<CameraController>();
        Engine::GameObject* g = device.world.CreateGameObject("Golfer");
        g->SetActive(false);
        golfer = g->AddComponent<Golfer>();
        input = device.world.CreateGameObject("Input")->AddComponent<InputControl>();
        ball = device.SpawnBall({0, 0.2f, 0});
        ball->Body()->SetUseGravity(false);
        golfer->Ball = ball;
        cam->SetupTarget(ball);
        input->Initialize(golfer);
        // The golfer binds its camera when it initialises.
        input->SetCameraRotate(0);
    }
    // One frame of a held touch at a pixel, the way the golfer feeds it.
    void Touch(float x, float y) {
        input->OnInput(SwingScreen::At(x, y));
        device.world.Step(kStep);
    }
};

TEST_F(SwingInput, ATouchOnTheBallOpensTheControllerOnTheNextFrame) {
    Touch(SwingScreen::BallX, SwingScreen::BallY);
    EXPECT_TRUE(input->HasBall);
    EXPECT_FALSE(input->IsControllerActive());
    Touch(SwingScreen::BallX, SwingScreen::BallY - 200);  // not applied
    EXPECT_TRUE(input->IsControllerActive());
    EXPECT_TRUE(c.IsActiveController());
    EXPECT_EQ(input->SyncedInputPos(), Vector2{});
    for (int i = 0; i < 30; ++i) Touch(SwingScreen::BallX + 50, SwingScreen::BallY - 300);
    EXPECT_NEAR(input->PullingPower().z, 0.925f, 2e-3f);
    EXPECT_NEAR(input->PullingPower().x, 50 * 0.04f, 1e-2f);
    EXPECT_TRUE(input->IsShooting());
    // Pulling right of the ball turns the shot to the left.
    EXPECT_NEAR(ball->transform().eulerAngles().y, 360 - 50 * 0.04f, 1e-2f);
    // The arrow angle as the shot reads it: right of straight up is positive.
    EXPECT_NEAR(input->ArrowAngle(), -c.ArrowAngle(), 0.051f);
}

TEST_F(SwingInput, AWeakPullIsNoShotAndHidesEverythingAtOnce) {
    Touch(SwingScreen::BallX, SwingScreen::BallY);
    Touch(SwingScreen::BallX, SwingScreen::BallY);
    for (int i = 0; i < 30; ++i) Touch(SwingScreen::BallX, SwingScreen::BallY - 70);
    EXPECT_FALSE(input->IsShooting());
    input->Reset(false);
    EXPECT_FALSE(c.IsActiveController());
    EXPECT_FALSE(c.arrowRectTr->gameObject().activeSelf());
    EXPECT_FALSE(c.pullingBallImage->gameObject().activeSelf());
    EXPECT_FALSE(input->HasBall);
}

TEST_F(SwingInput, AShotFreezesTheArrowForAMomentThenHidesIt) {
    Touch(SwingScreen::BallX, SwingScreen::BallY);
    Touch(SwingScreen::BallX, SwingScreen::BallY);
    for (int i = 0; i < 40; ++i) Touch(SwingScreen::BallX, SwingScreen::BallY - 400);
    ASSERT_TRUE(input->IsShooting());
    const Vector3 frozen = c.ArrowEulerAngle();
    for (auto& ring : c.circleImages) ASSERT_GT(ring->color.a, 0.f);  // the pull showed them
    input->Reset(true);
    EXPECT_FALSE(c.pullingBallImage->gameObject().activeSelf());
    // The power rings go with the shot: the ball's flight shows none.
    for (auto& ring : c.circleImages) EXPECT_EQ(ring->color.a, 0.f);
    EXPECT_TRUE(c.arrowRectTr->gameObject().activeSelf());
    device.world.RunFor(0.5f, kStep);
    EXPECT_EQ(c.arrowRectTr->transform().localEulerAngles(), frozen);
    device.world.RunFor(0.4f, kStep);
    EXPECT_FALSE(c.arrowRectTr->gameObject().activeSelf());
    EXPECT_FALSE(c.driveImgRectTr->gameObject().activeSelf());
}

TEST_F(SwingInput, ATouchBesideTheBallOnlyTurnsTheCameraEvenOverTheBall) {
    Touch(SwingScreen::BallX + 300, SwingScreen::BallY);
    EXPECT_FALSE(input->HasBall);
    const Vector3 start = cam->transform().position();
    // The finger 500 pixels right of where it went down: about a degree a frame.
    for (int i = 0; i < 20; ++i) Touch(SwingScreen::BallX - 200 + 500, SwingScreen::BallY);
    Touch(SwingScreen::BallX, SwingScreen::BallY);  // slides onto the ball
    EXPECT_FALSE(input->HasBall);
    EXPECT_FALSE(input->IsControllerActive());
    EXPECT_NE(cam->transform().position(), start);
    for (int i = 0; i < 200; ++i) Touch(SwingScreen::BallX + 800, SwingScreen::BallY);
    Vector3 v = cam->transform().position() - ball->transform().position();
    v.y = 0;
    EXPECT_NEAR(Vector3::Angle(cam->OffsetToBall(), v), 15.f, 1e-2f);  // the camera's limit
    // The turning amount is kept for the next drag.
    const float kept = input->PrevSwipeDistance();
    input->Reset(false);
    EXPECT_EQ(input->PrevSwipeDistance(), kept);
    EXPECT_GT(kept, 0.5f);
}

// A scripted pull and release on a test course, as the golfer releases it.
TEST(SwingOnCourse, APullAndReleaseDrivesTheBallToRestInADrivingRange) {
    ShotWorld device("PracticeRange_00");
    SwingScreen screen(device.world);
    GolfTeeManager* tees = device.world.FindObjectOfType<GolfTeeManager>();
    Engine::GameObject* respawn = tees->SetActive("PracticeRange");
    ASSERT_NE(respawn, nullptr);
    Engine::GameObject* g = device.world.CreateGameObject("Golfer");
    g->SetActive(false);
    auto* golfer = g->AddComponent<Golfer>();
    auto* input = device.world.CreateGameObject("Input")->AddComponent<InputControl>();
    GolfBall* ball = device.SpawnBall(respawn->transform().position());
    golfer->Ball = ball;
    input->Initialize(golfer);

    auto touch = [&](float x, float y) {
        input->OnInput(SwingScreen::At(x, y));
        device.world.Step(kStep);
    };
    touch(SwingScreen::BallX, SwingScreen::BallY);
    touch(SwingScreen::BallX, SwingScreen::BallY);
    for (int i = 0; i < 60; ++i) touch(SwingScreen::BallX, SwingScreen::BallY - 12.f * i);
    ASSERT_TRUE(input->IsShooting());
    const Vector3 pull = input->PullingPower();
    const float arrow = input->ArrowAngle();
    EXPECT_NEAR(pull.z, 1.2f, 1e-3f);
    EXPECT_LE(std::fabs(arrow), 45.f);
    ball->Shooting({0, 0, 0}, pull, arrow);
    input->Reset(true);

    ASSERT_TRUE(device.FlyUntilStop(ball));
    ASSERT_EQ(device.flow->turnEnds.size(), 1u);
    const float yards = tees->GetDistance(device.flow->turnEnds[0].position);
    EXPECT_GT(yards, 300.f);
    EXPECT_LT(yards, 600.f);
}

}  // namespace
