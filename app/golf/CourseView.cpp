/*
 * Assembles the practice screen in one pass: course, tee set, camera, heads-up display, swing
 * controller, sounds, golfer and shot, ending with the first ball on the tee. The steps build on
 * one another: the camera needs the respawn point, and PracticeShot needs its camera, input,
 * golfer and controller before NextBall runs. When a ball comes to rest, the installed flow calls
 * back into PracticeShot through `onRest`. The small Make functions lend the same widgets to other
 * screens.
 */
#include "app/golf/CourseView.h"

#include "app/golf/GolfLook.h"
#include "app/golf/PracticeShot.h"
#include "app/golf/PracticeShotFlow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/LoginInfo.h"
#include "game/core/CameraController.h"
#include "game/core/CourseLoader.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/MapDatas.h"
#include "game/core/UIController.h"
#include "game/scenes/CourseScene.h"
#include "game/scenes/SceneWidgets.h"
#include "game/texts/LanguageManager.h"
#include "services/device/Device.h"

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

using Vantor::SceneWidgets;
constexpr auto Place = SceneWidgets::Place;
constexpr auto Panel = SceneWidgets::Panel;
constexpr auto Label = SceneWidgets::Label;
constexpr auto Canvas = SceneWidgets::Canvas;

// The course's name as its map card shows it, in the device's language; the course's own
// name when no card plays it.
std::string DisplayName(Engine::World& world, const std::filesystem::path& content,
                        const std::string& course) {
    // The table is read from the content folder on each call; if it does not load, the course's
    // own name is used.
    std::optional<MapDatas> rows =
        MapDatas::Load(content / Vantor::GameSetting::MapTablesFile, world.log);
    if (!rows) return course;
    for (size_t i = 0; i < rows->mapUIDatas.size(); ++i) {
        // The row's position matters as well as its content: the text key is built from `i`, so
        // the third row asks for MULTIPLAY_MAPUI_INDEX_2. Reordering the table would change the
        // names shown.
        if (rows->mapUIDatas[i].enterTeeName != course) continue;
        LanguageManager* language = LanguageManager::Instance();
        // Set up from the device's locale only if nothing has done so yet, so a language already
        // chosen stays.
        if (!language->IsInit())
            language->Setup(LanguageOfLocale(Services::Device::Of(world).LocaleLanguage()));
        std::string text = language->GetUIText("MULTIPLAY_MAPUI_INDEX_" + std::to_string(i));
        return text.empty() ? course : text;
    }
    return course;
}

}  // namespace

std::optional<CourseView::Parts> CourseView::Build(Engine::World& world,
                                                   const std::filesystem::path& content,
                                                   const std::string& name, std::string& error) {
    // Loaded before the world is touched, so a missing or broken course file leaves nothing behind
    // in it.
    std::shared_ptr<const CourseData> data = Vantor::CourseScene::LoadCourse(content, name, error);
    if (!data) return std::nullopt;

    Engine::World::Scope scope(world);
    Parts parts;
    parts.course = CourseLoader::Build(world, *data);
    // The tee manager switches on the set played (the first usable one).
    auto* manager = world.FindObjectOfType<Vantor::GolfTeeManager>();
    // The tee set played is the parent of the first respawn point. Without a respawn point there
    // is no tee set, and the build stops below.
    GameObject* respawn = Vantor::CourseScene::FirstRespawn(world, *data);
    parts.tee = respawn ? respawn->parent() : nullptr;
    if (!parts.tee) {
        error = "course '" + name + "' has no usable tee set";
        return std::nullopt;
    }
    GameObject* cameraPoint = parts.tee->Find("CameraPoint");
    const Vector3 start = respawn->transform().position();

    // The main camera carries the shot camera.
    parts.camera = Vantor::CourseScene::MakeMainCamera(world, start, cameraPoint->transform().position());
    GameObject* cam = &parts.camera->gameObject();
    auto* shotCamera = cam->GetComponent<Vantor::CameraController>();
    shotCamera->SetupLocation();

    // Heads-up display and the swing controller on the 1080x1920 reference.
    world.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    GameObject* hud = Canvas(world, "HUD", 0);
    Engine::Image* top = Panel(world, hud, "TopBar", "img_top_bar", Color{0, 0, 0, 0.45f});
    // Anchored to both sides of the canvas, the bar takes its width from the canvas, and the size
    // adds 0 to it; only the height of 180 is fixed. Its centre lies 90 below the top edge, half
    // that height, so the bar touches the edge.
    Place(&top->gameObject(), {0, 1}, {1, 1}, {0, -90}, {0, 180});
    parts.title = Label(world, &top->gameObject(), "CourseName",
                        DisplayName(world, content, parts.tee->name), 64);
    Engine::Image* board =
        Panel(world, hud, "DistanceBoard", "img_distance_board", Color{0.1f, 0.3f, 0.12f, 0.85f});
    Place(&board->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, -290}, {420, 130});
    parts.distance = Label(world, &board->gameObject(), "Distance", "--- yd", 72);
    Engine::Image* hint = Panel(world, hud, "HintPanel", "", Color{0, 0, 0, 0.35f});
    // Stretched like the top bar, but with -120 as its width: on the 1080-wide reference the panel
    // is 960 wide, 60 clear on either side.
    Place(&hint->gameObject(), {0, 0}, {1, 0}, {0, 70}, {-120, 100});
    Label(world, &hint->gameObject(), "Hint",
          "Pull the ball down, release to drive  ·  drag beside it to aim", 34);
    Vantor::UI::UIController* controller = Vantor::CourseScene::MakeSwingScreen(world);
    Vantor::CourseScene::MakeSounds(world, ClipSeconds(world));
    world.CreateGameObject("GolfLook")->AddComponent<GolfLook>();

    // The golfer that owns the ball and binds the swing input; it takes no
    // turns of its own here.
    GameObject* golferObject = world.CreateGameObject("Golfer");
    // Switched off before the component is added, so that the golfer does not begin to act on its
    // own.
    golferObject->SetActive(false);
    auto* golfer = golferObject->AddComponent<Vantor::Golfer>();
    auto* input = world.CreateGameObject("Input")->AddComponent<Vantor::InputControl>();
    input->Initialize(golfer);

    auto flow = std::make_unique<PracticeShotFlow>();
    // Ownership moves into ShotFlow::Install on the next line; this plain pointer is kept only to
    // set `onRest` once the shot exists.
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
    // The callback holds a Ref, not a pointer, as the flow may outlive the shot; Get then gives
    // null and the call is dropped.
    Engine::Ref<PracticeShot> shot = parts.shot;
    flowRaw->onRest = [shot](Vector3 p, EFieldType) {
        if (PracticeShot* s = shot.Get()) s->OnRest(p);
    };
    // Comes last, since the shot's fields and the flow's callback have to be in place before a
    // ball is played.
    parts.shot->NextBall();
    return parts;
}

// Opens this file's private canvas helper to other screens, so that they share one look.
GameObject* CourseView::MakeCanvas(Engine::World& world, const std::string& name, int order) {
    return Canvas(world, name, order);
}

// Creates the panel and places it in one call; the anchors are fractions of the parent, as {0, 0}
// to {1, 0} for its bottom edge.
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


// The returned function keeps a reference to the world, which must therefore outlive it. The audio
// backend is looked up at each call; one that is not the SDL backend cannot tell a clip's length,
// so the fixed tone length stands in.
std::function<float(const std::string&)> CourseView::ClipSeconds(Engine::World& world) {
    return [&world](const std::string& clip) {
        auto* device = dynamic_cast<Engine::SdlAudioBackend*>(
            &world.GetSystem<Engine::AudioSystem>().backend());
        return device ? device->ClipSeconds(clip) : Engine::SdlAudioBackend::kToneSeconds;
    };
}
