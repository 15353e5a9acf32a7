#include "app/golf/CourseView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/golf/GolfLook.h"
#include "app/golf/PracticeShot.h"
#include "app/golf/PracticeShotFlow.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CameraController.h"
#include "game/core/CourseLoader.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIController.h"

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Where the swing screen puts the tee ball and the target circle (reference
// pixels from the bottom).
constexpr float kBallScreenY = 700;
constexpr float kCircleScreenY = 500;

bool IsPlainName(const std::string& name) {
    return !name.empty() && name.size() < 100 &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

RectTransform* Place(GameObject* g, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                     Vector2 size) {
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Engine::Image* Panel(Engine::World& world, GameObject* parent, const std::string& name,
                     const std::string& sprite, Color color) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    auto* image = g->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Engine::Text* Label(Engine::World& world, GameObject* parent, const std::string& name,
                    const std::string& text, int size) {
    GameObject* g = Engine::CreateUiObject(world, name, parent);
    Place(g, {0, 0}, {1, 1}, {}, {});
    auto* t = g->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->color = Color::white();
    t->raycastTarget = false;
    return t;
}

GameObject* Canvas(Engine::World& world, const std::string& name, int order) {
    GameObject* g = Engine::CreateUiObject(world, name);
    g->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    g->AddComponent<Engine::Canvas>()->sortingOrder = order;
    g->AddComponent<Engine::GraphicRaycaster>();
    return g;
}

// The swing controller screen: the ball image over the tee ball, the pulled
// copy, the driver, the swinging arrow and the target circle with its rings.
Vantor::UI::UIController* SwingScreen(Engine::World& world) {
    GameObject* canvas = Canvas(world, "ControllerCanvas", 1);
    GameObject* screen = Engine::CreateUiObject(world, "Controller", canvas);
    Place(screen, {0, 0}, {1, 1}, {}, {});
    auto* c = screen->AddComponent<Vantor::UI::UIController>();
    auto image = [&](const char* name, const char* sprite, Vector2 at, Vector2 size, Color color,
                     const char* tag = "Untagged") {
        Engine::Image* i = Panel(world, screen, name, sprite, color);
        i->gameObject().tag = tag;
        i->raycastTarget = true;
        Place(&i->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return i;
    };
    const Vector2 ball{0, kBallScreenY - 960.f};
    const Vector2 circle{0, kCircleScreenY - 960.f};
    c->centerCircleRectTr =
        image("CenterCircle", "img_center_circle", circle, {200, 200}, Color{1, 1, 1, 0.25f})
            ->GetComponent<RectTransform>();
    c->driveImgRectTr =
        image("Driver", "img_driver", ball, {300, 300}, Color{0.2f, 0.2f, 0.25f, 0.5f})
            ->GetComponent<RectTransform>();
    c->arrowRectTr =
        image("Arrow", "img_arrow", ball + Vector2{0, 150}, {40, 200}, Color{1, 0.85f, 0.1f, 1})
            ->GetComponent<RectTransform>();
    c->circleImages[0] = image("Ring0", "img_ring", circle, {220, 220}, Color{1, 1, 1, 0.5f});
    c->circleImages[1] = image("Ring1", "img_ring", circle, {260, 260}, Color{1, 1, 1, 0.5f});
    c->pullingBallImage = image("PulledBall", "img_ball", ball, {80, 80}, Color::white());
    c->ballImage = image("Ball", "img_ball", ball, {80, 80}, Color{1, 1, 1, 0.35f}, "Ball");
    Engine::Canvas::ForceUpdateCanvases(world);
    c->Initialize();
    return c;
}

// The sounds of a drive by name, each as long as the device plays it (a
// synthesized tone where the content has no file).
void AddSounds(Engine::World& world) {
    static const char* const names[] = {"BallFairwayLand", "BallRoughLand", "BallBunkerLand",
                                        "BallGrassDetect", "BallRoadLand",  "BallWaterDrop",
                                        "OBCrowd",         "PerfectScream", "ShotoutSuccess"};
    auto* device =
        dynamic_cast<Engine::SdlAudioBackend*>(&world.GetSystem<Engine::AudioSystem>().backend());
    GameObject* g = world.CreateGameObject("SoundManager");
    g->AddComponent<Engine::AudioSource>();
    auto* loop = world.CreateGameObject("LoopSource", g)->AddComponent<Engine::AudioSource>();
    loop->SetLoop(true);
    auto* sounds = g->AddComponent<Vantor::SoundManager>();
    sounds->loopSource = loop;
    for (const char* name : names)
        sounds->clips.push_back(Engine::AudioClip::Create(
            name, device ? device->ClipSeconds(name) : Engine::SdlAudioBackend::kToneSeconds));
}

}  // namespace

std::optional<CourseView::Parts> CourseView::Build(Engine::World& world,
                                                   const std::filesystem::path& content,
                                                   const std::string& name, std::string& error) {
    if (!IsPlainName(name)) {
        error = "'" + name + "' is not a course name";
        return std::nullopt;
    }
    std::optional<CourseData> data =
        CourseLoader::Load(content / "courses" / (name + ".course.json"), error);
    if (!data) return std::nullopt;

    Engine::World::Scope scope(world);
    Parts parts;
    parts.course = CourseLoader::Build(world, *data);
    // The tee manager switches on the set played (the first usable one).
    auto usable = std::find_if(data->tees.begin(), data->tees.end(),
                               [](const CourseData::Tee& t) { return t.usable; });
    auto* manager = world.FindObjectOfType<Vantor::GolfTeeManager>();
    GameObject* respawn =
        manager && usable != data->tees.end() ? manager->GetRespawnTr(usable->name) : nullptr;
    parts.tee = respawn ? respawn->parent() : nullptr;
    if (!parts.tee) {
        error = "course '" + name + "' has no usable tee set";
        return std::nullopt;
    }
    GameObject* cameraPoint = parts.tee->Find("CameraPoint");
    const Vector3 start = respawn->transform().position();

    // The main camera carries the shot camera.
    parts.camera = MakeMainCamera(world, start, cameraPoint->transform().position());
    GameObject* cam = &parts.camera->gameObject();
    auto* shotCamera = cam->GetComponent<Vantor::CameraController>();
    shotCamera->SetupLocation();

    // Heads-up display and the swing controller on the 1080x1920 reference.
    world.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    GameObject* hud = Canvas(world, "HUD", 0);
    Engine::Image* top = Panel(world, hud, "TopBar", "img_top_bar", Color{0, 0, 0, 0.45f});
    Place(&top->gameObject(), {0, 1}, {1, 1}, {0, -90}, {0, 180});
    parts.title = Label(world, &top->gameObject(), "CourseName", parts.tee->name, 64);
    Engine::Image* board =
        Panel(world, hud, "DistanceBoard", "img_distance_board", Color{0.1f, 0.3f, 0.12f, 0.85f});
    Place(&board->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -290}, {420, 130});
    parts.distance = Label(world, &board->gameObject(), "Distance", "--- yd", 72);
    Engine::Image* hint = Panel(world, hud, "HintPanel", "", Color{0, 0, 0, 0.35f});
    Place(&hint->gameObject(), {0, 0}, {1, 0}, {0, 70}, {-120, 100});
    Label(world, &hint->gameObject(), "Hint",
          "Pull the ball down, release to drive  ·  drag beside it to aim", 34);
    Vantor::UI::UIController* controller = SwingScreen(world);
    AddSounds(world);
    world.CreateGameObject("GolfLook")->AddComponent<GolfLook>();

    // The golfer that owns the ball and binds the swing input; it takes no
    // turns of its own here.
    GameObject* golferObject = world.CreateGameObject("Golfer");
    golferObject->SetActive(false);
    auto* golfer = golferObject->AddComponent<Vantor::Golfer>();
    auto* input = world.CreateGameObject("Input")->AddComponent<Vantor::InputControl>();
    input->Initialize(golfer);

    auto flow = std::make_unique<PracticeShotFlow>();
    PracticeShotFlow* flowRaw = flow.get();
    Vantor::ShotFlow::Install(world, std::move(flow));
    parts.shot = world.CreateGameObject("PracticeShot")->AddComponent<PracticeShot>();
    parts.shot->input = input;
    parts.shot->shotCamera = shotCamera;
    parts.shot->tees = manager;
    parts.shot->golfer = golfer;
    parts.shot->respawn = respawn;
    parts.shot->distance = parts.distance;
    parts.shot->controller = controller;
    Engine::Ref<PracticeShot> shot = parts.shot;
    flowRaw->onRest = [shot](Vector3 p, EFieldType) {
        if (PracticeShot* s = shot.Get()) s->OnRest(p);
    };
    parts.shot->NextBall();
    return parts;
}

Engine::Camera* CourseView::MakeMainCamera(Engine::World& world, Vector3 start,
                                           Vector3 cameraPoint) {
    // Its pitch puts the tee ball where the swing screen expects it, low in
    // the middle of the screen.
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Engine::Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 1500;
    Vector3 offset = start - cameraPoint;
    float ahead = std::max(std::hypot(offset.x, offset.z), 1.f);
    float below = std::atan2(-offset.y, ahead) * Engine::Mathf::Rad2Deg;
    float tanHalf = std::tan(camera->fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    float ballBelowAxis =
        std::atan((kBallScreenY - 960.f) / 960.f * tanHalf) * Engine::Mathf::Rad2Deg;
    cam->transform().SetEulerAngles({below + ballBelowAxis, 0, 0});
    cam->AddComponent<Vantor::CameraController>();
    return camera;
}

GameObject* CourseView::MakeCanvas(Engine::World& world, const std::string& name, int order) {
    return Canvas(world, name, order);
}

Engine::Image* CourseView::MakePanel(Engine::World& world, GameObject* parent,
                                     const std::string& name, const std::string& sprite,
                                     Color color, Vector2 anchorMin, Vector2 anchorMax,
                                     Vector2 position, Vector2 size) {
    Engine::Image* image = Panel(world, parent, name, sprite, color);
    Place(&image->gameObject(), anchorMin, anchorMax, position, size);
    return image;
}

Engine::Text* CourseView::MakeLabel(Engine::World& world, GameObject* parent,
                                    const std::string& name, const std::string& text, int size) {
    return Label(world, parent, name, text, size);
}

Vantor::UI::UIController* CourseView::MakeSwingScreen(Engine::World& world) {
    return SwingScreen(world);
}

void CourseView::MakeSounds(Engine::World& world) {
    AddSounds(world);
}

bool CourseView::IsCourseName(const std::string& name) {
    return IsPlainName(name);
}
