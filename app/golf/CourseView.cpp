#include "app/golf/CourseView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/golf/BallTrail.h"
#include "app/golf/CourseHud.h"
#include "app/golf/FreeCamera.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CourseLoader.h"
#include "game/core/GolfTeeManager.h"

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kBallRadius = 0.12f;  // drawn size; the shot's own ball brings its own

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
    GameObject* golfTee = parts.tee->Find("GolfTeePosition");
    GameObject* cameraPoint = parts.tee->Find("CameraPoint");
    Vector3 start = respawn->transform().position();

    parts.ball = world.CreateGameObject("GolfBall");
    parts.ball->tag = "Ball";
    parts.ball->AddComponent<Engine::SphereCollider>()->SetRadius(kBallRadius);
    parts.ball->AddComponent<BallTrail>();
    parts.ball->transform().SetPosition(golfTee->transform().position() +
                                        Vector3::up() * (0.2f + kBallRadius));

    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    parts.camera = cam->AddComponent<Engine::Camera>();
    parts.camera->fieldOfView = 55;
    parts.camera->farClipPlane = 1500;
    parts.freeCamera = cam->AddComponent<FreeCamera>();
    parts.freeCamera->pivot = start;
    parts.freeCamera->courseYaw = respawn->transform().eulerAngles().y;
    Vector3 offset = cameraPoint->transform().position() - start;
    parts.freeCamera->height = std::max(offset.y, 1.f);
    parts.freeCamera->distance =
        std::max(std::sqrt(offset.x * offset.x + offset.z * offset.z), 2.f);
    parts.freeCamera->Apply();

    // Heads-up display on the 1080x1920 reference.
    world.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    GameObject* hud = Engine::CreateUiObject(world, "HUD");
    hud->AddComponent<Engine::CanvasScaler>()->SetMatchWidthOrHeight(0.5f);
    hud->AddComponent<Engine::Canvas>();
    hud->AddComponent<Engine::GraphicRaycaster>();

    Engine::Image* top = Panel(world, hud, "TopBar", "img_top_bar", Color{0, 0, 0, 0.45f});
    Place(&top->gameObject(), {0, 1}, {1, 1}, {0, -90}, {0, 180});
    parts.title = Label(world, &top->gameObject(), "CourseName", parts.tee->name, 64);

    Engine::Image* board =
        Panel(world, hud, "DistanceBoard", "img_distance_board", Color{0.1f, 0.3f, 0.12f, 0.85f});
    Place(&board->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -290}, {420, 130});
    parts.distance = Label(world, &board->gameObject(), "Distance", "--- yd", 72);

    Engine::Image* hint = Panel(world, hud, "HintPanel", "", Color{0, 0, 0, 0.35f});
    Place(&hint->gameObject(), {0, 0}, {1, 0}, {0, 90}, {-120, 110});
    Label(world, &hint->gameObject(), "Hint", "Drag to look around  ·  Esc to quit", 40);

    auto* hudLogic = hud->AddComponent<CourseHud>();
    hudLogic->ball = parts.ball;
    hudLogic->distance = parts.distance;
    hudLogic->tee = start;
    return parts;
}
