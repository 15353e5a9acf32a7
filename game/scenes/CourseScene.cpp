/*
 * Builds a playable course scene in code and starts games on it. Prepare sets up what must outlast
 * a scene load: the ball and mode templates, the game settings, the registered scene and the
 * network manager with its spawn functions. Build runs when that scene loads and makes the course,
 * screens, sounds, camera and match manager. StartAgainstComputer chains Prepare, the local game's
 * start and JoinComputer. The ball template kept in the world's statics links the halves, so
 * Prepare has to run before a golfer is made.
 */
#include "game/scenes/CourseScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/LoginInfo.h"
#include "game/core/AIGolfer.h"
#include "game/core/CameraController.h"
#include "game/core/CourseLoader.h"
#include "game/core/GameManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GolfBallTemplate.h"
#include "game/core/GolfTeeManager.h"
#include "game/core/Golfer.h"
#include "game/core/InputControl.h"
#include "game/core/SoundManager.h"
#include "game/core/UIController.h"
#include "game/core/UIWind.h"
#include "game/modes/TestMode.h"
#include "game/modes/TotalDriveRule.h"
#include "game/modes/VantorRule.h"
#include "game/net/AIPlayer.h"
#include "game/net/NetworkManager.h"
#include "game/net/Player.h"
#include "game/scenes/CourseEffects.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ShotLogMode.h"
#include "game/shop/MatchResultScreen.h"
#include "game/tables/item/SheetBallInfo.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/CountDownPopup.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/GameHUD.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"
#include "game/ui/UIEmoticon.h"
#include "game/ui/UIRuleContextPopup.h"
#include "game/ui/UILoading.h"
#include "services/device/Device.h"

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using Engine::World;

namespace Vantor {

namespace {

// A short tone where the device cannot say how long a sound plays.
constexpr float kToneSeconds = 0.35f;

// One set per world, reached through its statics. The plain pointer is what golfers are given; the
// references let the next Prepare see whether the old templates still exist before it destroys
// them.
struct Templates {
    GameObject* ball = nullptr;
    Engine::Ref<GameObject> ballTemplate, modeTemplate;
};

GameObject* MakePlayer(World& w) {
    auto* g = w.CreateGameObject("Player");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    // The same name under which Prepare registers this function as the player prefab.
    id->assetId = "Player";
    id->localPlayerAuthority = true;
    g->AddComponent<Player>();
    // The player has to survive the load of the course scene.
    w.DontDestroyOnLoad(g);
    return g;
}

// The match's screens and popups, registered by the ids the match and the
// modes look them up by: the HUD with its wind widget and caddie panel on a
// canvas under the swing screen's.
InterfaceManager* MakeScreens(World& w, UI::GameHUD*& hud, int dots) {
    GameObject* ui = w.CreateGameObject("UI");
    auto* im = ui->AddComponent<InterfaceManager>();
    GameObject* canvas = SceneWidgets::Canvas(w, "HUDCanvas", 0);
    // Sets the id before registering, since the id is the key the screen is looked up by.
    auto screen = [&](auto* s, const char* id) {
        s->id = id;
        im->RegisterUI(s);
    };
    // The avatar panel is made before the HUD because the HUD's builder takes it.
    auto* avatar = UI::UIAvatar::Build(w, canvas);
    hud = UI::GameHUD::Build(w, canvas, avatar, dots);
    screen(hud, "gameInfo");
    screen(avatar, "avatar");
    // The ball list lies over the swing screen: its button and pickers take their taps.
    GameObject* over = SceneWidgets::Canvas(w, "BallListCanvas", 2);
    // The emoticons first: the opened ball list covers their button.
    screen(UI::UIEmoticon::Build(w, over), "emoticon");
    screen(UI::UIBallList::Build(w, over), "ballList");
    screen(w.CreateGameObject("Loading", ui)->AddComponent<UI::UILoading>(), "loading");
    // Order 30 lies over the play canvases (0 to 3) and under the message boxes (40).
    screen(UI::MatchResultScreen::Build(w, SceneWidgets::Canvas(w, "RewardCanvas", 30)), "reward");
    // As for the screens, but a popup starts hidden and goes into the manager's popup list.
    auto popup = [&](auto* p, const char* id) {
        p->id = id;
        p->gameObject().SetActive(false);
        im->RegisterPopup(p);
    };
    popup(UI::CountDownPopup::Build(w, canvas), "CountDown");
    popup(w.CreateGameObject("TimeOut", ui)->AddComponent<UI::UIPopup>(), "timeOut");
    // Whose turn it is, and that the opponent has gone.
    auto* turn = w.CreateGameObject("Turn", ui)->AddComponent<UI::UIPopup>();
    turn->messageText = SceneWidgets::Label(w, &turn->gameObject(), "Message", "", 64);
    popup(turn, "turn");
    // The message boxes over everything else of the course, so they are seen.
    GameObject* boxes = SceneWidgets::Canvas(w, "MessageCanvas", 40);
    popup(UI::NoticePopup::Build(w, boxes), "noticePopup");
    popup(UI::ErrorPopup::Build(w, boxes), "errorPopup");
    auto* distance = w.CreateGameObject("Distance", ui)->AddComponent<UI::UIPopup>();
    distance->messageText = SceneWidgets::Label(w, &distance->gameObject(), "Yards", "", 96);
    popup(distance, "distance");
    popup(UI::UIRuleContextPopup::Build(w, boxes), "shotout");
    popup(ReturnMainPopup::Build(w, SceneWidgets::Canvas(w, "QuestionCanvas", 40)), "returnMain");
    return im;
}

}  // namespace

GameObject* CourseScene::MakeAIPlayer(World& world, const Opponent& opponent) {
    GameObject* g = world.CreateGameObject("AIPlayer");
    g->AddComponent<Engine::Net::NetworkIdentity>()->localPlayerAuthority = true;
    auto* ai = g->AddComponent<AIPlayer>();
    // A function rather than an object: the computer's golfer is built only when this is called,
    // with the ball template held at that moment.
    ai->golferPrefab = [](World& w) { return MakeGolfer(w, true); };
    // The scene's loadout in every map's item set, with every ball to choose
    // from; the nicknames it plays under.
    ItemDetaile set;
    // Without a caddie the set keeps its default avatar.
    if (!opponent.caddie.empty()) set.avatarId = {opponent.caddie};
    set.driverId = {{opponent.driver, opponent.driverLevel, opponent.driverLevel}};
    set.ballId = opponent.balls;
    // Both limits equal the number of balls, so a list of three balls always gives a count of
    // three.
    set.minBallCount = set.maxBallCount = static_cast<int>(opponent.balls.size());
    // Five equal sets, so the loadout is the same whichever of them is used.
    ai->itemArr.assign(5, set);
    ai->aiplayerList = {{"Birdie Bill", "US"}, {"Sandy Wedge", "AU"}, {"Fore Fiona", "UK"},
                        {"Eagle Eun", "KR"},   {"Chip Chen", "CN"},   {"Putt Paulo", "BR"}};
    // None leaves the level that AIPlayer starts with.
    if (opponent.level != EAILevel::None) ai->level = opponent.level;
    return g;
}

// Builds the golfer of a person or of the computer. They differ in the name, the asset id and the
// golfer component; the ball and the input control are set up the same way.
GameObject* CourseScene::MakeGolfer(World& w, bool computer) {
    auto* g = w.CreateGameObject(computer ? "AIGolfer" : "Golfer");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = computer ? "AIGolfer" : "Golfer";
    id->localPlayerAuthority = true;
    Golfer* golfer =
        computer ? static_cast<Golfer*>(g->AddComponent<AIGolfer>()) : g->AddComponent<Golfer>();
    // Null until Prepare has stored a ball template for this world.
    golfer->golfBallPrefab = w.Statics<Templates>().ball;
    g->AddComponent<InputControl>();
    return g;
}

GameObject* CourseScene::BallTemplate(World& w) {
    // Null before the first Prepare. The next Prepare destroys the object and stores another, so
    // ask again for each game instead of keeping the pointer.
    return w.Statics<Templates>().ball;
}

bool CourseScene::IsCourseName(const std::string& name) {
    // The name becomes part of a file path in LoadCourse, so dots, slashes and spaces are refused:
    // "EasyWarmUp" passes, "../x" and an empty name do not. At most 99 characters are allowed. The
    // unsigned char matters because isalnum is undefined for negative values.
    return !name.empty() && name.size() < 100 &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::shared_ptr<const CourseData> CourseScene::LoadCourse(const std::filesystem::path& content,
                                                          const std::string& name,
                                                          std::string& error) {
    if (!IsCourseName(name)) {
        error = "'" + name + "' is not a course name";
        return nullptr;
    }
    std::optional<CourseData> course =
        CourseLoader::Load(content / "courses" / (name + ".course.json"), error);
    // The error text is the one the loader was given to fill.
    if (!course) return nullptr;
    // FirstRespawn looks for the first usable tee set, so a course without one would give the
    // scene no starting place.
    if (std::none_of(course->tees.begin(), course->tees.end(),
                     [](const CourseData::Tee& t) { return t.usable; })) {
        error = "course '" + name + "' has no usable tee set";
        return nullptr;
    }
    // Shared and const, so several holders can use one loaded course without copying it.
    return std::make_shared<const CourseData>(std::move(*course));
}

GameObject* CourseScene::FirstRespawn(World& world, const CourseData& course) {
    auto usable = std::find_if(course.tees.begin(), course.tees.end(),
                               [](const CourseData::Tee& t) { return t.usable; });
    // The tee manager is looked up in the world, so the course must already be built. The result
    // is null when there is no manager or no usable tee set.
    auto* tees = world.FindObjectOfType<GolfTeeManager>();
    return tees && usable != course.tees.end() ? tees->GetRespawnTr(usable->name) : nullptr;
}

CourseScene::Parts CourseScene::Build(World& w, const Options& options) {
    Parts parts;
    // Opened on its own, without the menu: the popups speak the device's language.
    if (LanguageManager* language = LanguageManager::Instance(); !language->IsInit())
        language->Setup(LanguageOfLocale(Services::Device::Of(w).LocaleLanguage()));
    // A loaded course goes before the caller's own builder, and only the loaded course sets a
    // respawn point here. Otherwise the camera below is worked out from the origin.
    if (options.course) {
        CourseLoader::Build(w, *options.course);
        parts.respawn = FirstRespawn(w, *options.course);
    } else if (options.buildCourse) {
        options.buildCourse(w);
    }
    // The camera point is looked up beside the respawn point, under the same parent.
    GameObject* cameraPoint = parts.respawn && parts.respawn->parent()
                                  ? parts.respawn->parent()->Find("CameraPoint")
                                  : nullptr;

    UI::GameHUD* hud = nullptr;
    parts.screens = MakeScreens(w, hud, options.dots);
    w.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    // Made before the effects, which hang a glow on this screen when there is one.
    if (options.swingScreen) {
        parts.swing = MakeSwingScreen(w);
        parts.screens->RegisterUI(parts.swing);
    }
    MakeSounds(w, options.clipSeconds);
    CourseEffects::Build(w, parts.swing);

    Vector3 at = parts.respawn ? parts.respawn->transform().position() : Vector3{};
    // Without a camera point both positions are the same, which MakeMainCamera copes with.
    Vector3 from = cameraPoint ? cameraPoint->transform().position() : at;
    parts.camera = MakeMainCamera(w, at, from);

    // The match flow manager, scene object 1 on every device.
    GameObject* g = w.CreateGameObject("GameManager");
    g->AddComponent<Engine::Net::NetworkIdentity>()->sceneId = 1;
    parts.manager = g->AddComponent<GameManager>();
    // The packed ball pictures by the ball table's names, the default ball's first.
    for (const ItemSheetTypes::BallInfo& ball : ItemSheetTypes::SheetBallInfo::CompiledRows())
        if (ball.id > 0) parts.manager->itemImageDatas.ballImageSprites.push_back(ball.imagename);
    // The map's settings reach the HUD (turn time), its wind widget and the ball list.
    Engine::Ref<UI::GameHUD> hudRef(hud);
    // The handler below is kept by the manager's event and may run after a screen has gone, so it
    // holds references it can test instead of plain pointers.
    Engine::Ref<UI::UIBallList> listRef(parts.screens->GetUIComponent<UI::UIBallList>("ballList"));
    parts.manager->eventSetupMap.Add([hudRef, listRef] {
        if (listRef) listRef->SetupAttribute();
        if (!hudRef) return;
        hudRef->SetupAttribute();
        if (hudRef->WindComp) hudRef->WindComp->SetupAttribute();
    });
    // Called once the parts are filled in, so the caller can reach the screens, the camera and the
    // manager.
    if (options.dress) options.dress(w, parts);
    SceneWidgets::LabelGroup(w, false);
    return parts;
}

CourseScene::Device CourseScene::Prepare(World& world, const Options& options) {
    // The Instance() lookups below name no world, so this one is made the current one for them.
    World::Scope scope(world);
    Device device;
    // A device plays one game after another: the templates of the last one go.
    Templates& templates = world.Statics<Templates>();
    if (templates.ballTemplate) world.Destroy(templates.ballTemplate.Get());
    if (templates.modeTemplate) world.Destroy(templates.modeTemplate.Get());
    device.ballTemplate = options.makeBall ? options.makeBall(world) : GolfBallTemplate::Build(world);
    if (options.dressBall) options.dressBall(*device.ballTemplate);
    // The template is dressed first and then switched off, so that it takes no part in play
    // itself. It is kept across loads because golfers in the next scene are given it.
    device.ballTemplate->SetActive(false);
    world.DontDestroyOnLoad(device.ballTemplate);
    templates.ball = device.ballTemplate;
    templates.ballTemplate = device.ballTemplate;
    // The shots logged in an earlier game must not count towards this one.
    ShotLogMode::Shots(world).clear();

    device.settings = GameSetting::Instance();
    MapDetaile map;
    map.mapName = options.map;
    map.turnTime = options.turnTime;
    map.minWindPower = options.minWindPower;
    map.maxWindPower = options.maxWindPower;
    // The same single map goes into both lists, so single play and matches find the same wind and
    // turn time.
    device.settings->mapInfoList = {map};
    device.settings->singleMapInfoList = {map};
    GameObject* modeTemplate = world.CreateGameObject("ModeTemplate");
    world.DontDestroyOnLoad(modeTemplate);
    templates.modeTemplate = modeTemplate;
    // The caller's mode if there is one, else the mode that logs shots.
    device.mode = options.addMode ? options.addMode(*modeTemplate)
                                  : modeTemplate->AddComponent<ShotLogMode>();
    // Zero or fewer shots keeps the mode's own turn limit.
    if (options.shots > 0) device.mode->maxTurnCount = options.shots;
    device.settings->modeList.clear();
    // A test-play game of a course opened directly keeps the mode of test play
    // unless the caller gives its own.
    Mode* testMode = device.mode;
    if (!options.addMode) {
        GameObject* testTemplate = world.CreateGameObject("TestModeTemplate");
        world.DontDestroyOnLoad(testTemplate);
        testMode = testTemplate->AddComponent<TestMode>();
        if (options.shots > 0) testMode->maxTurnCount = options.shots;
    }
    // With modes Multiplay and Test and no addMode, the list pairs Multiplay with ShotLogMode and
    // Test with TestMode. With addMode both entries point to the caller's mode.
    for (EModeType type : options.modes)
        device.settings->modeList.push_back(
            {type, type == EModeType::Test ? testMode : device.mode, ""});
    // The rule objects, found by their names.
    device.settings->ruleList.clear();
    GameObject* rules = world.CreateGameObject("Rules");
    world.DontDestroyOnLoad(rules);
    device.settings->ruleList.push_back(
        world.CreateGameObject(ToString(ERuleType::LongHit), rules)->AddComponent<VantorRule>());
    device.settings->ruleList.push_back(
        world.CreateGameObject(ToString(ERuleType::AddOn), rules)->AddComponent<TotalDriveRule>());

    // The scene is built later, at its load, so the function keeps its own copy of the options;
    // the caller's may be gone by then.
    world.sceneManager().Register(options.scene,
                                  [options](World& w, Engine::Scene&) { Build(w, options); });
    // The way back: an empty main scene unless the device has its own.
    if (!world.sceneManager().Has(NetworkManager::MainSceneName))
        world.sceneManager().Register(NetworkManager::MainSceneName, [](World&, Engine::Scene&) {});

    // A manager that already exists is used again, and its spawn functions are set anew for this
    // game.
    device.net = NetworkManager::Instance();
    if (!device.net)
        device.net = world.CreateGameObject("NetworkManager")->AddComponent<NetworkManager>();
    device.net->SetPlayerPrefab("Player", MakePlayer);
    device.net->SetGolferPrefab("Golfer", [](World& w) { return MakeGolfer(w, false); });
    // The opponent is copied into the function, since it is called after Prepare has returned.
    device.net->SetAIPlayerPrefab(
        [computer = options.computer](World& w) { return MakeAIPlayer(w, computer); });
    // Without a relay in the options, the manager's link is left as it is.
    if (options.relay) device.net->SetRelayLink(options.relay);
    return device;
}

AIPlayer* CourseScene::JoinComputer(World& world, NetworkManager& net, const Opponent& opponent,
                                    std::string& error) {
    GameObject* aiObj = MakeAIPlayer(world, opponent);
    auto* ai = aiObj->GetComponent<AIPlayer>();
    // The count must be exactly two, so this device's own player has to be listed before the call.
    // On failure the result is null and the reason is in error.
    if (!net.Spawn(aiObj) || net.ConnectPlayerCount() != 2) {
        error = "the computer did not join the game";
        return nullptr;
    }
    return ai;
}

AIPlayer* CourseScene::StartAgainstComputer(World& world, const Options& options,
                                            const Opponent& opponent, std::string& error) {
    World::Scope scope(world);
    NetworkManager* net = Prepare(world, options).net;
    // The map and scene names must be those Prepare has just put into the settings and registered.
    if (!net->StartLocalGame(EGameType::AIPlay, EModeType::Multiplay, options.map, options.scene)) {
        error = "the game against the computer did not start";
        return nullptr;
    }
    // The computer joins as the second participant once this device's own is listed.
    for (int i = 0; i < 50 && net->ConnectPlayerCount() < 1; ++i)
        world.Step(world.time.fixedDeltaTime);
    if (net->ConnectPlayerCount() != 1) {
        error = "this device did not join its own game";
        return nullptr;
    }
    return JoinComputer(world, *net, opponent, error);
}

Engine::Camera* CourseScene::MakeMainCamera(World& world, Vector3 start, Vector3 cameraPoint) {
    // Its pitch puts the tee ball where the swing screen expects it, low in
    // the middle of the screen.
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Engine::Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 1500;
    // From the camera point to the ball's start, so y is negative when the camera stands higher.
    Vector3 offset = start - cameraPoint;
    // The level distance, whatever the direction. The floor of 1 keeps the angle from reaching
    // straight down when one point lies over the other: 2 units of height then give about 63
    // degrees, not 90.
    float ahead = std::max(std::hypot(offset.x, offset.z), 1.f);
    // How far the ball lies below the horizon as seen from the camera point: 2 units down over 5
    // ahead is about 21.8 degrees.
    float below = std::atan2(-offset.y, ahead) * Engine::Mathf::Rad2Deg;
    // Half the screen height, 960 units, spans half the field of view, so a screen offset becomes
    // an angle through this tangent. The result is negative for a ball in the lower half: a
    // BallScreenY of 480, for example, gives about -16.1 degrees.
    float tanHalf = std::tan(camera->fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    float ballBelowAxis =
        std::atan((BallScreenY - 960.f) / 960.f * tanHalf) * Engine::Mathf::Rad2Deg;
    // With the example's angles the pitch is 21.8 - 16.1 = 5.7 degrees, which leaves the ball 16.1
    // degrees under the view axis. Only the rotation is set here; the camera's position is not.
    cam->transform().SetEulerAngles({below + ballBelowAxis, 0, 0});
    cam->AddComponent<CameraController>();
    return camera;
}

UI::UIController* CourseScene::MakeSwingScreen(World& world) {
    GameObject* canvas = SceneWidgets::Canvas(world, "ControllerCanvas", 1);
    GameObject* screen = Engine::CreateUiObject(world, "Controller", canvas);
    // Anchored from corner to corner with no offset, so the screen fills its canvas.
    SceneWidgets::Place(screen, {0, 0}, {1, 1}, {}, {});
    auto* c = screen->AddComponent<UI::UIController>();
    // Positions count from the middle of the screen. Each image takes taps, and the tag tells the
    // ball apart from the others.
    auto image = [&](const char* name, const char* sprite, Vector2 at, Vector2 size, Color color,
                     const char* tag = "Untagged") {
        Engine::Image* i = SceneWidgets::Panel(world, screen, name, sprite, color);
        i->gameObject().tag = tag;
        i->raycastTarget = true;
        SceneWidgets::Place(&i->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return i;
    };
    // The constants count from the lower left corner of a 1080 by 1920 screen, so half of each
    // side is taken off: a point at (540, 480) would become (0, -480).
    const Vector2 ball{BallScreenX - 540.f, BallScreenY - 960.f};
    const Vector2 circle{0, CircleScreenY - 960.f};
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
    // The layout is brought up to date first, so that Initialize meets rectangles in their final
    // places. It also has to come after all the images above are assigned.
    Engine::Canvas::ForceUpdateCanvases(world);
    c->Initialize();
    return c;
}

void CourseScene::MakeSounds(World& world,
                             const std::function<float(const std::string&)>& clipSeconds) {
    static const char* const names[] = {"BallFairwayLand", "BallRoughLand", "BallBunkerLand",
                                        "BallGrassDetect", "BallRoadLand",  "BallWaterDrop",
                                        "OBCrowd",         "PerfectScream", "ShotoutSuccess",
                                        "GameRewardScreen", "CoinDrop"};
    GameObject* g = world.CreateGameObject("SoundManager");
    g->AddComponent<Engine::AudioSource>();
    // Looping sound gets a source of its own, apart from the one on the manager's object.
    auto* loop = world.CreateGameObject("LoopSource", g)->AddComponent<Engine::AudioSource>();
    loop->SetLoop(true);
    auto* sounds = g->AddComponent<SoundManager>();
    sounds->loopSource = loop;
    // One clip per name, since sounds are told apart by it. The length comes from the caller's
    // function if there is one, else each clip lasts 0.35 seconds.
    for (const char* name : names)
        sounds->clips.push_back(
            Engine::AudioClip::Create(name, clipSeconds ? clipSeconds(name) : kToneSeconds));
}

}  // namespace Vantor
