/*
 * Runs a practice tee as a loop of phases: Aiming, Flying, Result, then a fresh ball. NextBall
 * builds the ball, hands it to the golfer, camera and input control, and enters Aiming. Update
 * turns the pointer into a pull and launches on release, but does not end the flight itself:
 * OnRest must be called for Flying to become Result. A later press in Update then calls NextBall
 * again.
 */
#include "app/golf/PracticeShot.h"

#include <cmath>
#include <string>

#include "app/golf/BallTrail.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/core/GolfBall.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/UIController.h"

using Engine::Vector2;
using Engine::Vector3;

void PracticeShot::NextBall() {
    if (Vantor::GolfBall* old = ball_.Get()) world().Destroy(&old->gameObject());
    Engine::GameObject* r = respawn.Get();
    if (!r) return;
    Engine::GameObject* g = world().CreateGameObject("GolfBall");
    g->transform().SetPosition(r->transform().position());
    // Only the heading is taken from the respawn point, so a pitched or rolled one doesn't tilt
    // the ball.
    g->transform().SetEulerAngles({0, r->transform().eulerAngles().y, 0});
    Vantor::GolfBallTemplate::Setup(*g);
    g->AddComponent<BallTrail>();
    // Setup has to run before this, as it gives the new object its GolfBall.
    ball_ = g->GetComponent<Vantor::GolfBall>();
    if (Vantor::Golfer* owner = golfer.Get()) owner->Ball = ball_.Get();
    if (Vantor::CameraController* cam = shotCamera.Get()) {
        cam->OnReset();
        cam->SetupTarget(ball_.Get());
    }
    if (Vantor::InputControl* in = input.Get()) {
        in->Reset(false);
        in->Setup();
        in->ShowBallImage();
    }
    if (Engine::Text* t = distance.Get()) t->text = "--- yd";
    phase_ = Phase::Aiming;
}

void PracticeShot::OnRest(Vector3 position) {
    // Only a ball in flight can score, so a repeated report neither changes the result nor
    // restarts the hold time.
    if (phase_ != Phase::Flying) return;
    Vantor::GolfTeeManager* t = tees.Get();
    float yards = t ? t->GetDistance(position) : 0.f;
    // Keeps the unrounded distance; the board shows whole yards, so 151.6 reads "152 yd".
    lastYards_ = yards;
    if (Engine::Text* d = distance.Get())
        d->text = std::to_string(static_cast<int>(std::lround(yards))) + " yd";
    phase_ = Phase::Result;
    restedAt_ = world().time.time;
}

void PracticeShot::Update() {
    Engine::Input& touch = world().GetSystem<Engine::Input>();
    if (touch.TakeBackKey()) {
        world().Quit();
        return;
    }
    Vantor::InputControl* in = input.Get();
    Vantor::GolfBall* b = ball_.Get();
    if (!in || !b) return;
    // A resized window moves the tee ball on the screen: the swing screen
    // measures again while nobody is pulling.
    const Engine::Screen& screen = Engine::Screen::Of(world());
    // The new size is stored only when all conditions hold, so a resize during a pull or a flight
    // stays pending until Aiming with the button up.
    if ((screen.width != screenWidth_ || screen.height != screenHeight_) &&
        phase_ == Phase::Aiming && !touch.GetMouseButton()) {
        screenWidth_ = screen.width;
        screenHeight_ = screen.height;
        if (Vantor::UI::UIController* c = controller.Get()) c->Initialize();
        in->Setup();
        in->ShowBallImage();
    }
    switch (phase_) {
        case Phase::Aiming:
            if (touch.GetMouseButtonUp()) {
                if (in->IsShooting()) {
                    // Power and angle are read before Reset changes the input control's state.
                    b->Shooting({}, in->PullingPower(), in->ArrowAngle());
                    in->Reset(true);
                    if (Vantor::CameraController* cam = shotCamera.Get())
                        cam->ChangeState(ECameraState::Look);
                    phase_ = Phase::Flying;
                } else {
                    // A release that doesn't count as a shot drops the pull and stays in Aiming.
                    in->Reset(false);
                }
            } else if (touch.GetMouseButton()) {
                Vector2 p = touch.mousePosition();
                // Sent as fractions of the window: x = 400 in a width of 800 becomes 0.5.
                in->OnInput({p.x / static_cast<float>(screen.width),
                             p.y / static_cast<float>(screen.height)});
            }
            break;
        case Phase::Flying:
            // The board counts the yards from the tee while the ball flies.
            if (Engine::Text* d = distance.Get(); d && respawn) {
                // Height is left out: an offset of x 3, z 4 counts as 5 however high the ball is.
                Vector3 v = b->transform().position() - respawn->transform().position();
                d->text =
                    std::to_string(static_cast<int>(std::lround(std::hypot(v.x, v.z)))) + " yd";
            }
            break;
        case Phase::Result:
            // With a hold of 2 seconds and a rest at 10.0, a press at 11.5 is ignored and one at
            // 12.0 brings the next ball.
            if (touch.GetMouseButtonDown() && world().time.time - restedAt_ >= resultHoldSeconds)
                NextBall();
            break;
    }
}
