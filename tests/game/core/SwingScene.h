/*
 * Builds the swing controller's screen in code, so that tests can drive it with touches at known
 * pixels. The constructor makes the event system and the canvas, hangs the images under the
 * controller object and hands them to the controller. Only then does it bring the layout up to
 * date, initialize the controller and tell it where the ball is. At converts a pixel to the
 * normalized form that the swing input takes.
 */
#pragma once
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/InputControl.h"
#include "game/core/UIController.h"

namespace ShotTest {

// The swing controller screen on a phone-sized overlay canvas (one canvas
// unit per pixel): the ball image at (540, 700), the target circle of width
// 200 at (540, 500), so the finger pulls down to y 150 and sideways between
// x 380 and 700.
struct SwingScreen {
    static constexpr float BallX = 540, BallY = 700;

    explicit SwingScreen(Engine::World& world) {
        world.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
        Engine::GameObject* canvasObj = Engine::CreateUiObject(world, "ControllerCanvas");
        canvasObj->AddComponent<Engine::Canvas>();
        canvasObj->AddComponent<Engine::CanvasScaler>();
        canvasObj->AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject* screen = Engine::CreateUiObject(world, "Controller", canvasObj);
        controller = screen->AddComponent<UI::UIController>();
        // Makes an image under the controller's object. Positions are anchored ones, counted from
        // the middle of the 1080 x 1920 canvas, so pixel (540, 500) is written {0, 500 - 960}.
        auto image = [&](const char* name, Engine::Vector2 at, Engine::Vector2 size,
                         const char* tag = "Untagged") {
            Engine::GameObject* g = Engine::CreateUiObject(world, name, screen);
            g->tag = tag;
            auto* rt = g->GetComponent<Engine::RectTransform>();
            rt->SetSizeDelta(size);
            rt->SetAnchoredPosition(at);
            return g->AddComponent<Engine::Image>();
        };
        // The ball's pixel (540, 700) becomes (0, -260) from the middle.
        const Engine::Vector2 ball{BallX - 540, BallY - 960};
        controller->centerCircleRectTr = image("CenterCircle", {0, 500 - 960}, {200, 200})
                                             ->GetComponent<Engine::RectTransform>();
        controller->driveImgRectTr =
            image("Driver", ball, {300, 300})->GetComponent<Engine::RectTransform>();
        controller->arrowRectTr = image("Arrow", ball + Engine::Vector2{0, 150}, {40, 200})
                                      ->GetComponent<Engine::RectTransform>();
        controller->circleImages[0] = image("Ring0", {0, 500 - 960}, {220, 220});
        controller->circleImages[1] = image("Ring1", {0, 500 - 960}, {260, 260});
        controller->pullingBallImage = image("PulledBall", ball, {80, 80});
        controller->ballImage = image("Ball", ball, {80, 80}, "Ball");
        // Brings the canvas layout up to date before the controller starts working with these
        // rectangles.
        Engine::Canvas::ForceUpdateCanvases(world);
        controller->Initialize();
        // Takes screen pixels, unlike the anchored positions above.
        controller->SetupBallPosition({BallX, BallY, 0});
    }

    // Normalized screen coordinates of a pixel.
    static Engine::Vector2 At(float x, float y) { return {x / 1080.f, y / 1920.f}; }

    // Belongs to the world, which must outlive this struct.
    UI::UIController* controller = nullptr;
};

}  // namespace ShotTest
