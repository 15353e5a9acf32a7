/*
 * Checks small interface components one by one: timers, canvas scaling, animation callbacks,
 * scrolling, toggles, opening effects, the sprite library, button presses and texture movement.
 * Each test builds only the objects its component needs, steps the world by fixed amounts of time
 * and compares the result with a known state. Pointer tests also need an event system, a canvas
 * and a raycaster. The fixture keeps one world current; tests that run through several setups
 * create a world of their own for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/AnimNotify.h"
#include "game/ui/AnimationEvent_Hobnel.h"
#include "game/ui/BubbleEffect.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/CustomScrollRect.h"
#include "game/ui/DailyRewardItemEffect.h"
#include "game/ui/LoadingCircle.h"
#include "game/ui/ParticleTimerDeActive.h"
#include "game/ui/PointerDownToggle.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/RewardBoxTextAniHandler.h"
#include "game/ui/ToggleSpriteSwap.h"
#include "game/ui/TextureMover.h"
#include "game/ui/UICanvasSizeManager.h"

using namespace Engine;
using Vantor::UI::ButtonEvent;

namespace {

// Fixed figures for the timer test: a lifetime of 1 s and a duration of 2 s, which together make
// the three seconds after which the effect counts as played.
struct Particles : EffectParticles {
    float StartLifetimeMultiplier() const override { return 1; }
    float Duration() const override { return 2; }
};

class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        world.log.echoToStderr = false;
        world.log.StartCapture();
    }
    void Frame(float dt = 1.f / 60.f) { world.Step(dt); }

    World world;
    World::Scope scope{world};
};

}  // namespace

TEST_F(WidgetsTest, ATimerSwitchesItsObjectOffOnceItsEffectHasPlayed) {
    Particles particles;
    GameObject* g = world.CreateGameObject("Effect");
    auto* timer = g->AddComponent<ParticleTimerDeActive>();
    timer->duration = 10;  // the particle system's figures win
    timer->particleSystem = &particles;
    int starts = 0, completes = 0;
    timer->OnStart.Add([&] { ++starts; });
    timer->OnComplete.Add([&] { ++completes; });
    // The handlers were added after the component, so the object is switched off and on to begin a
    // fresh run that they can observe.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(starts, 1);
    // Stops just short of 3 s, and the next step ends just past it. Had the timer used its own 10
    // s, the object would still be on at the second check.
    world.RunFor(2.9f, 0.1f);
    EXPECT_TRUE(g->activeSelf());
    world.RunFor(0.2f, 0.1f);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completes, 1);

    // Disabling only the component switches the whole object off.
    GameObject* caption = world.CreateGameObject("Caption");
    auto* text = caption->AddComponent<RewardBoxTextAniHandler>();
    text->duration = 1;
    Frame();
    // Only the component is disabled here, with most of its one second left, and still the whole
    // object goes off at once.
    text->SetEnabled(false);
    EXPECT_FALSE(caption->activeSelf());
}

TEST_F(WidgetsTest, LargerScreensMatchTheSideThatGrewLess) {
    struct Case {
        // Growth is measured against 1080 x 1920. 1440 x 2560 grew by 360 and 640, so width grew
        // less and the match is 0. 2048 x 1536 changed by 968 and -384, so height wins and the
        // match is 1. When neither side is larger, the scaler keeps its value.
        int w, h;
        const char* logged;
        float match;
    } cases[] = {{1080, 2400, "width", 0},  {1440, 2560, "width", 0}, {2048, 1536, "hight", 1},
                 {720, 1280, "Normal", 0.5f}, {1080, 1920, "Normal", 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The manager reads the screen when it starts, so each size gets its own world and its own
        // start.
        World w;
        World::Scope s(w);
        w.log.echoToStderr = false;
        w.log.StartCapture();
        Screen::Of(w).width = c.w;
        Screen::Of(w).height = c.h;
        auto* scaler = CreateUiObject(w, "Lobby")->AddComponent<CanvasScaler>();
        // Neither 0 nor 1, so a scaler that was left alone can be told from one that was set.
        scaler->SetMatchWidthOrHeight(0.5f);
        auto* manager = w.CreateGameObject("Sizes")->AddComponent<UICanvasSizeManager>();
        // The empty entry must be skipped without stopping the real scaler from being set.
        manager->mainLobbyCanvasScaleList = {scaler, nullptr};
        w.Step(1.f / 60.f);
        EXPECT_TRUE(w.log.Contains(std::to_string(c.w - 1080) + " : " + std::to_string(c.h - 1920)));
        EXPECT_TRUE(w.log.Contains(c.logged));
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), c.match);
    }
}

TEST_F(WidgetsTest, AnimationEventsReachOnlyTheActionsSetUp) {
    auto* notify = world.CreateGameObject("Anim")->AddComponent<AnimNotify>();
    int first = 0;
    // Animation clips can fire before anyone has called Setup, so an event without an action has
    // to be harmless.
    notify->OnAnimEvent();  // nothing set up yet
    notify->Setup([&] { ++first; });
    notify->OnAnimEvent2();
    notify->OnAnimEvent3();
    // Index 1 has no action and -1 is no index at all; both are ignored. The final count of 1
    // therefore comes from OnAnimEvent alone.
    notify->OnAnimNotify(1);
    notify->OnAnimNotify(-1);
    notify->OnAnimEvent();
    EXPECT_EQ(first, 1);
    int second = 0;
    // The first slot is now empty, so the first event below must do nothing and only OnAnimEvent2
    // may raise the count.
    notify->Setup({}, [&] { ++second; });
    notify->OnAnimEvent();
    notify->OnAnimEvent2();
    EXPECT_EQ(second, 1);

    auto* end = world.CreateGameObject("End")->AddComponent<AnimationEvent_Hobnel>();
    int ended = 0;
    end->OnComplete.Add([&] { ++ended; });
    end->EndAnimationEvent();
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetsTest, AFlickStopsOnceItSlowsUnderAHundred) {
    GameObject* view = CreateUiObject(world, "View");
    view->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
    GameObject* content = CreateUiObject(world, "Content", view);
    // A hundred times as tall as the view, which leaves plenty of room for the glide. Movement is
    // unrestricted as well, so no edge can stop it early.
    content->GetComponent<RectTransform>()->SetSizeDelta({400, 40000});
    auto* scroll = view->AddComponent<CustomScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    Frame();
    scroll->SetVelocity({0, 1000});
    EXPECT_TRUE(scroll->IsScrolling());
    float lastSpeed = 1000;
    int frames = 0;
    // The limit of 600 frames, ten seconds at this step, turns a scroll that never stops into a
    // failed check instead of an endless loop.
    while (scroll->IsScrolling() && frames < 600) {
        // Holds the speed from just before the frame that stops the scroll. If it were already
        // under the threshold, the stop would have come a frame too late.
        lastSpeed = scroll->velocity().Magnitude();
        Frame();
        ++frames;
    }
    EXPECT_LT(frames, 600);
    EXPECT_GE(lastSpeed, CustomScrollRect::StopSpeed) << "it glided until it slowed";
    EXPECT_EQ(scroll->velocity().Magnitude(), 0);
}

TEST_F(WidgetsTest, APressToggleSwitchesOnTheFingerGoingDownAndSwapsItsPicture) {
    auto* events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = CreateUiObject(world, "Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    auto* group = canvas->AddComponent<ToggleGroup>();
    GameObject* g = CreateUiObject(world, "Record", canvas);
    g->GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    auto* image = g->AddComponent<Image>();
    auto* toggle = g->AddComponent<PointerDownToggle>();
    toggle->SetGroup(group);
    auto* swap = g->AddComponent<ToggleSpriteSwap>();
    swap->targetImage = image;
    swap->onSprite = "tab_on";
    swap->offSprite = "tab_off";
    GameObject* pressed = CreateUiObject(world, "Pressed", g);
    pressed->SetActive(false);
    swap->pressedState = pressed;
    Frame();
    EXPECT_EQ(image->sprite, "tab_off");

    // Taken after the first frame, once the canvas has been laid out. The press has to land on the
    // image, because that is what the raycaster finds.
    const Vector2 at = g->GetComponent<RectTransform>()->ScreenRect().center();
    events->PointerDown(0, at);
    EXPECT_TRUE(toggle->isOn()) << "on before the finger lifts";
    EXPECT_EQ(image->sprite, "tab_on");
    EXPECT_TRUE(pressed->activeSelf());
    events->PointerUp(0, at);
    // If the lift counted as a click too, it would toggle a second time and end up off.
    EXPECT_TRUE(toggle->isOn()) << "the lift does not switch it back";
    // The pressed child follows the finger, not the toggle: it goes off on the lift while the
    // toggle stays on.
    EXPECT_FALSE(pressed->activeSelf());
    swap->SetIsOn(false);
    EXPECT_EQ(image->sprite, "tab_off");
}

TEST_F(WidgetsTest, OpenAnimationSpinnerHighlightAndBubble) {
    GameObject* popup = world.CreateGameObject("Popup");
    // Switched off before the component is added, so that the activation two lines down is the one
    // that starts the animation.
    popup->SetActive(false);
    auto* anim = popup->AddComponent<PopupAnim>();
    popup->SetActive(true);
    EXPECT_TRUE(anim->isActive);
    world.RunFor(0.1f);
    // At 0.1 s the scale has swung past full size; by 0.4 s it has settled.
    EXPECT_GT(popup->transform().localScale().x, 1.f);
    world.RunFor(0.3f);
    EXPECT_NEAR(popup->transform().localScale().x, 1, 1e-4f);

    GameObject* spinner = CreateUiObject(world, "Spinner");
    auto* circle = spinner->AddComponent<LoadingCircle>();
    circle->rectComponent = spinner->GetComponent<RectTransform>();
    world.RunFor(0.25f, 0.05f);
    // A quarter of a second turns the spinner by -50 degrees, which is 200 degrees per second
    // clockwise. Euler angles are read back between 0 and 360, so -50 appears as 310.
    EXPECT_NEAR(spinner->transform().localEulerAngles().z, 310, 0.5f);  // -50 degrees

    GameObject* slot = CreateUiObject(world, "Slot");
    // Kept off while the fields are filled in, because the effect begins on activation and needs
    // its image and starting colour by then.
    slot->SetActive(false);
    auto* highlight = slot->AddComponent<Image>();
    highlight->color = {1, 0.5f, 0, 1};
    auto* effect = slot->AddComponent<DailyRewardItemEffect>();
    effect->effectImage = highlight;
    effect->initColor = highlight->color;
    effect->isLoopPlay = true;
    slot->SetActive(true);
    world.RunFor(1.05f, 0.05f);
    // At this point of the loop the image is fully transparent and the slot a tenth larger. The
    // second check, two seconds on, finds both back at their starting values.
    EXPECT_NEAR(highlight->color.a, 0, 1e-3f);
    EXPECT_NEAR(slot->transform().localScale().x, 1.1f, 1e-3f);
    world.RunFor(2.f, 0.05f);
    EXPECT_NEAR(highlight->color.a, 1, 1e-3f);
    EXPECT_NEAR(slot->transform().localScale().x, 1, 1e-3f);

    LanguageManager::Instance()->Setup(SystemLanguage::English);
    GameObject* bubble = CreateUiObject(world, "Bubble");
    auto* be = bubble->AddComponent<BubbleEffect>();
    be->upgradePopup = bubble->AddComponent<Image>();
    // Starts out transparent. The bubble is still there at 1.4 s and switches its own object off
    // before 1.6 s.
    be->upgradePopup->color = {1, 1, 1, 0};
    be->StartEffect();
    world.RunFor(1.4f, 0.05f);
    EXPECT_TRUE(bubble->activeSelf());
    world.RunFor(0.2f, 0.05f);
    EXPECT_FALSE(bubble->activeSelf());
}

TEST_F(WidgetsTest, TheSpriteLibraryServesTheWholeRun) {
    auto* first = world.CreateGameObject("Resources")->AddComponent<ResourceManager>();
    first->flagList = {"flag_kr"};
    Frame();
    EXPECT_EQ(ResourceManager::Instance(), first);
    // The library moves its object out of the current scene into the persistent one, so a scene
    // change does not take the sprites with it.
    EXPECT_EQ(first->gameObject().scene(), &world.persistentScene());
}

TEST_F(WidgetsTest, APressedButtonShrinksWithItsGroupAndComesBack) {
    auto* events = world.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = CreateUiObject(world, "Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<GraphicRaycaster>();
    GameObject* button = CreateUiObject(world, "Button", canvas);
    button->GetComponent<RectTransform>()->SetSizeDelta({300, 120});
    button->AddComponent<Image>();
    auto* press = button->AddComponent<ButtonEvent>();
    GameObject* badge = CreateUiObject(world, "Badge", canvas);
    // Rests at twice the size to show that the pressed scale is absolute: the badge goes to 0.92,
    // not to 2 x 0.92 = 1.84, and returns to its own 2.
    badge->transform().SetLocalScale({2, 2, 2});
    press->eventGroupTrs = {badge};
    Frame();
    const Vector2 at = button->GetComponent<RectTransform>()->ScreenRect().center();
    // The second round guards the remembered resting scales: if a press had overwritten them, the
    // badge would not come back to 2 again.
    for (int round = 0; round < 2; ++round) {
        events->PointerDown(0, at);
        world.RunFor(0.1f, 0.02f);
        EXPECT_NEAR(button->transform().localScale().x, 0.92f, 1e-4f);
        EXPECT_NEAR(badge->transform().localScale().x, 0.92f, 1e-4f) << "pressed to the same size";
        events->PointerUp(0, at);
        world.RunFor(0.1f, 0.02f);
        EXPECT_NEAR(button->transform().localScale().x, 1, 1e-4f);
        EXPECT_NEAR(badge->transform().localScale().x, 2, 1e-4f);
    }
}

// The scroller moves its renderer's material pattern along v with the
// engine's clock: steadily inwards or outwards whatever the speed's sign, or
// swinging within its range about its offset.
TEST_F(WidgetsTest, TheTextureScrollerMovesTheMaterialOffsetWithTime) {
    using Direction = TextureMover::MovementDirection;
    struct Case {
        Direction direction;
        float speed;
        float perSecond;  // the offset's v after each second (not swinging)
    };
    // The direction alone sets the sign and the speed counts by its size: 2 and -2 both give -2
    // away from the centre, while -2 gives 2 towards it.
    const Case steady[] = {
        {Direction::AwayFromCenter, 2, -2},
        {Direction::AwayFromCenter, -2, -2},
        {Direction::TowardsCenter, -2, 2},
        {Direction::TowardsCenter, 0.5f, 0.5f},
    };
    for (const Case& c : steady) {
        // Joins direction and speed into one number, since several cases share the same direction.
        SCOPED_TRACE(static_cast<int>(c.direction) * 100 + c.speed);
        World w;
        World::Scope s(w);
        GameObject* water = w.CreateGameObject("Water");
        auto* renderer = water->AddComponent<MeshRenderer>();
        auto* mover = water->AddComponent<TextureMover>();
        mover->movementDirection = c.direction;
        mover->movementSpeed = c.speed;
        for (int second = 1; second <= 3; ++second) {
            w.RunFor(1, 0.05f);
            // Compared with the engine's own clock, not with the loop counter, because the steps
            // need not add up to exact whole seconds.
            const double time = w.time.time;
            EXPECT_FLOAT_EQ(renderer->material.textureOffset.x, 0);
            EXPECT_NEAR(renderer->material.textureOffset.y, c.perSecond * time, 1e-3);
        }
    }

    // Swinging with the defaults: between -0.2 and 0.7, reaching both ends.
    GameObject* water = world.CreateGameObject("Water");
    auto* renderer = water->AddComponent<MeshRenderer>();
    water->AddComponent<TextureMover>()->movementDirection = Direction::PingPong;
    // Both start outside the expected range on the opposite side, so the first frame replaces
    // them.
    float low = 1, high = -1;
    // 400 frames of 0.02 s make 8 s of swinging, during which both ends have to be reached.
    for (int i = 0; i < 400; ++i) {
        Frame(0.02f);
        const float v = renderer->material.textureOffset.y;
        EXPECT_GE(v, -0.2f - 1e-4f);
        EXPECT_LE(v, 0.7f + 1e-4f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The tolerance is wider than for the limits above, because the pattern is sampled once a
    // frame and may turn between two samples.
    EXPECT_NEAR(low, -0.2f, 0.01f);
    EXPECT_NEAR(high, 0.7f, 0.01f);
}
