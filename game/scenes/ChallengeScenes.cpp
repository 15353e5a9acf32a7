/*
 * Sets up the challenge and tutorial scenes and starts games in them. Register loads the courses,
 * prepares the device, makes the mode templates and map records, and keeps both in the World's
 * Challenges statics. The scene manager then calls back at each load of such a scene, which
 * restores the settings from those statics before the course is built. StartSinglePlay and
 * StartTutorial refuse until Register has succeeded and while another game runs, and otherwise
 * hand over to the NetworkManager. The tutorial's overlay is built into each of these scenes along
 * with the challenge screens.
 */
#include "game/scenes/ChallengeScenes.h"

#include "engine/net/NetworkIdentity.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/IronSourceManager.h"
#include "game/account/PlayerData.h"
#include "game/core/CameraController.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameSetting.h"
#include "game/core/InputControl.h"
#include "game/core/MapUIData.h"
#include "game/core/TutorialGolfer.h"
#include "game/core/UIController.h"
#include "game/modes/DesertHighwayMode.h"
#include "game/modes/EasyWarmUpMode.h"
#include "game/modes/MovingBalloonMode.h"
#include "game/modes/TutorialController.h"
#include "game/modes/TutorialMode.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shop/ChallengeScreens.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/UIAvatar.h"
#include "game/ui/UIBallList.h"
#include "game/ui/UIPopup.h"

using Engine::Color;
using Engine::GameObject;
using Engine::World;

namespace Vantor {

namespace {

// What the device keeps for the challenge scenes between games: the mode templates and
// the map records, put back into the settings whenever a challenge scene loads (a game
// against the computer prepares the settings for itself).
struct Challenges {
    bool registered = false;
    std::vector<ModeDetaile> modes;
    std::vector<::MapDetaile> records;
};

// Makes a mode object that survives scene loads, because the kept mode list refers to it from one
// game to the next. The `if constexpr` lets a mode that is no SingleplayMode compile without a
// `ruleContext` member; its argument is then ignored.
template <class M>
M* ModeTemplate(World& w, const char* name, const char* ruleContext) {
    GameObject* g = w.CreateGameObject(name);
    w.DontDestroyOnLoad(g);
    M* mode = g->AddComponent<M>();
    if constexpr (std::is_base_of_v<SingleplayMode, M>) mode->ruleContext = ruleContext;
    return mode;
}

// Can run any number of times: the single-play and tutorial modes are removed before the kept ones
// are added, so none doubles, and modes of other types stay as they are.
void InstallChallenges(World& w) {
    Challenges& c = w.Statics<Challenges>();
    GameSetting* settings = GameSetting::Instance();
    auto& list = settings->modeList;
    std::erase_if(list, [](const ModeDetaile& m) {
        return m.modeType == EModeType::Singleplay || m.modeType == EModeType::Tutorial;
    });
    list.insert(list.end(), c.modes.begin(), c.modes.end());
    // With no kept records the settings' own list stays. Otherwise copies are handed out, so that
    // the kept ones are there to restore from at the next load.
    if (!c.records.empty()) {
        settings->singleMapInfoList.clear();
        for (const auto& r : c.records) settings->singleMapInfoList.push_back(r.Copy());
    }
}

}  // namespace

const std::vector<std::string>& ChallengeScenes::Maps() {
    static const std::vector<std::string> maps = {"EasyWarmUp", "MovingBalloon", "CrossTheRiver",
                                                  "DesertHighway"};
    return maps;
}

// The factory that Register hands to the NetworkManager for the tutorial's golfer. Its `assetId`
// is the same text as the name it is registered under, so the two should change together.
GameObject* ChallengeScenes::MakeTutorialGolfer(World& w) {
    auto* g = w.CreateGameObject("TutorialGolfer");
    auto* id = g->AddComponent<Engine::Net::NetworkIdentity>();
    id->assetId = "TutorialGolfer";
    id->localPlayerAuthority = true;
    g->AddComponent<TutorialGolfer>()->golfBallPrefab = CourseScene::BallTemplate(w);
    g->AddComponent<InputControl>();
    return g;
}

bool ChallengeScenes::Register(World& world, const std::filesystem::path& content,
                               std::string& error, const CourseScene::Options& look) {
    World::Scope scope(world);
    std::vector<CourseScene::Options> scenes;
    for (const std::string& map : Maps()) {
        CourseScene::Options o;
        o.scene = SceneName(map);
        o.map = map;
        o.course = CourseScene::LoadCourse(content, map, error);
        // The courses are all loaded before modes or scenes are registered, so one that cannot be
        // loaded leaves nothing half done.
        if (!o.course) return false;
        o.modes = {};
        o.dressBall = look.dressBall;
        o.clipSeconds = look.clipSeconds;
        // The caller's `dress` is copied into the closure, as `look` may be gone when the scene is
        // built. It runs last, after the challenge screens and the tutorial are in place.
        o.dress = [dress = look.dress](World& w, const CourseScene::Parts& parts) {
            GameObject* canvas = SceneWidgets::Canvas(w, "ChallengeCanvas", 30);
            UI::ChallengeScreens::Build(w, canvas);
            BuildTutorial(w, parts);
            if (dress) dress(w, parts);
        };
        scenes.push_back(std::move(o));
    }
    CourseScene::Device device = CourseScene::Prepare(world, scenes.front());
    device.net->SetTutorialGolferPrefab("TutorialGolfer", MakeTutorialGolfer);
    // The result popups' videos: loaded from the start, kept for the whole run.
    IronSourceManager::Instance();

    Challenges& c = world.Statics<Challenges>();
    // A repeated Register destroys the templates of the last one before it makes new ones; the
    // settings' list drops its old entries only at InstallChallenges below.
    for (const auto& m : c.modes)
        if (m.mode) world.Destroy(&m.mode->gameObject());
    c.modes = {
        {EModeType::Singleplay, ModeTemplate<EasyWarmUpMode>(world, "EasyWarmUpMode", "SHOTOUT_EASY"),
         "EasyWarmUp"},
        {EModeType::Singleplay,
         ModeTemplate<MovingBalloonMode>(world, "MovingBalloonMode", "SHOTOUT_BALLON"), "MovingBalloon"},
        // The river is crossed by a shot that stays in the field: on a raft or beyond.
        {EModeType::Singleplay, ModeTemplate<EasyWarmUpMode>(world, "CrossTheRiverMode", "SHOTOUT_RIVER"),
         "CrossTheRiver"},
        {EModeType::Singleplay,
         ModeTemplate<DesertHighwayMode>(world, "DesertHighwayMode", "SHOTOUT_DESERT"), "DesertHighway"},
        {EModeType::Tutorial, ModeTemplate<TutorialMode>(world, "TutorialMode", ""), ""},
    };
    GameSetting* settings = GameSetting::Instance();
    // If the tables cannot be read, registration goes on with the records kept from before, or
    // none.
    if (settings->LoadMapTables(content / GameSetting::MapTablesFile)) {
        c.records.clear();
        for (const auto& r : settings->singleMapInfoList) c.records.push_back(r.Copy());
    }
    c.registered = true;
    // The options are captured by value because `scenes` ends with this function.
    for (const CourseScene::Options& o : scenes)
        world.sceneManager().Register(o.scene, [o](World& w, Engine::Scene&) {
            InstallChallenges(w);
            CourseScene::Build(w, o);
        });
    InstallChallenges(world);
    return true;
}

bool ChallengeScenes::StartSinglePlay(World& world, const MapUIData& row, std::string& error) {
    NetworkManager* net = NetworkManager::Instance();
    // `net` is tested before its state is read below, and the scene named by the row must be
    // registered, so a row for an unknown map fails here and not during loading.
    if (!world.Statics<Challenges>().registered || !net ||
        !world.sceneManager().Has(row.enterSceneName)) {
        error = "no course scene for the challenge '" + row.enterTeeName + "'";
        return false;
    }
    if (net->NetworkState() != ENetworkState::None) {
        error = "another game is running";
        return false;
    }
    net->StartSinglePlay(row.gameType, row.modeType, ERuleType::AddOn, row.enterSceneName,
                         row.enterTeeName);
    return true;
}

bool ChallengeScenes::StartTutorial(World& world, std::string& error) {
    NetworkManager* net = NetworkManager::Instance();
    if (!world.Statics<Challenges>().registered || !net) {
        error = "no tutorial scene";
        return false;
    }
    if (net->NetworkState() != ENetworkState::None) {
        error = "another game is running";
        return false;
    }
    // Before sign-in the tutorial's balls come from the account's offline catalog.
    PlayerData* player = PlayerData::Instance();
    // The short circuit covers an account without a back-end: it takes the offline items just as
    // one not signed in.
    if (!player->backend || !player->backend->IsSignedIn()) player->SetTempCustomItem();
    net->StartTutorial();
    return true;
}

TutorialController* ChallengeScenes::BuildTutorial(World& w, const CourseScene::Parts& parts) {
    GameObject* canvas = SceneWidgets::Canvas(w, "TutorialCanvas", 25);
    auto* c = canvas->AddComponent<TutorialController>();
    // Anchored to the parent's centre, so `at` is an offset from the middle: {0, 380} lies above
    // it and {0, -420} below.
    auto image = [&](GameObject* parent, const char* name, const char* sprite, Engine::Vector2 at,
                     Engine::Vector2 size, Color color) {
        Engine::Image* i = SceneWidgets::Panel(w, parent, name, sprite, color);
        SceneWidgets::Place(&i->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return &i->gameObject();
    };
    // The touch area under everything else of the script: it moves the bubbles on.
    Engine::Image* touch = SceneWidgets::Panel(w, canvas, "TouchRect", "", Color{0, 0, 0, 0});
    // Anchors from {0, 0} to {1, 1} with no offset or size stretch it over the whole canvas. It is
    // made first so that what follows lies over it and gets touches before it.
    SceneWidgets::Place(&touch->gameObject(), {0, 0}, {1, 1}, {}, {});
    touch->raycastTarget = true;
    // The buttons hold this handle and test it, so a click after the controller is gone does
    // nothing.
    Engine::Ref<TutorialController> self(c);
    touch->gameObject().AddComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->OnTouch();
    });
    c->touchRect = &touch->gameObject();
    // The caddie's bubbles, one per step, above the caddie panel.
    for (int i = 0; i < 7; ++i) {
        // The texts count from 1: bubble 0 shows TUTORIAL_1 and bubble 6 shows TUTORIAL_7.
        // TUTORIAL_8 is the skip button's, so one more bubble would need another key.
        GameObject* bubble = image(canvas, ("Script" + std::to_string(i)).c_str(), "btn_primary",
                                   {0, 380}, {900, 260}, Color{1, 1, 1, 0.95f});
        Engine::Text* text = SceneWidgets::Label(w, bubble, "Text",
                                                 UI::UIPopup::UIText("TUTORIAL_" + std::to_string(i + 1)),
                                                 44);
        text->color = Color{0.12f, 0.16f, 0.22f, 1};
        // Scaled to nothing, not deactivated: the bubble stays active but unseen until its scale
        // is raised.
        bubble->transform().SetLocalScale({0, 0, 1});
        c->listScriptes.emplace_back(bubble);
        if (i == 6) c->lastScriptText = text;
    }
    const Color hint{1, 0.85f, 0.1f, 1};
    c->animSwipeFinger = image(canvas, "SwipeFinger", "img_center_circle", {0, -200}, {140, 140}, hint);
    c->swipeArrow = image(canvas, "SwipeArrow", "img_arrow", {0, -60}, {500, 60}, hint);
    c->animPullFinger = image(canvas, "PullFinger", "img_center_circle", {0, -420}, {140, 140}, hint);
    c->pullArrow = image(canvas, "PullArrow", "img_arrow", {0, -560}, {60, 260}, hint);
    c->animBallButtonFinger =
        image(canvas, "BallButtonFinger", "img_center_circle", {380, -700}, {140, 140}, hint);
    c->ballListFX = image(canvas, "BallListFX", "img_ring", {420, -820}, {220, 220}, hint);
    c->animBallItemFinger = image(canvas, "BallItemFinger", "img_center_circle", {0, -420}, {140, 140}, hint);
    // The pointers start hidden; the loop must name each one made above, or it would show from the
    // scene's start.
    for (auto* g : {c->animSwipeFinger.Get(), c->swipeArrow.Get(), c->animPullFinger.Get(),
                    c->pullArrow.Get(), c->animBallButtonFinger.Get(), c->ballListFX.Get(),
                    c->animBallItemFinger.Get()})
        g->SetActive(false);
    // The hint line over the course.
    GameObject* hintRoot = image(canvas, "Hint", "", {0, 640}, {960, 140}, Color{0, 0, 0, 0.55f});
    auto* hintPopup = hintRoot->AddComponent<UI::UIPopup>();
    hintPopup->messageText = SceneWidgets::Label(w, hintRoot, "Message", "", 48);
    hintPopup->id = "tutorialHint";
    // A hint is no dialog: the back key passes it by.
    hintPopup->isForceHide = false;
    c->messagePopup = hintPopup;
    // The skip button asks whether to leave.
    Engine::Image* skip = SceneWidgets::Panel(w, canvas, "Skip", "btn_primary", Color::white());
    // Fixed to the top right corner, so it keeps its distance from the edges on any screen shape.
    SceneWidgets::Place(&skip->gameObject(), {1, 1}, {1, 1}, {-140, -220}, {220, 100});
    skip->raycastTarget = true;
    SceneWidgets::Label(w, &skip->gameObject(), "Text", UI::UIPopup::UIText("TUTORIAL_8"), 40)->color =
        Color{0.12f, 0.16f, 0.22f, 1};
    skip->gameObject().AddComponent<Engine::Button>()->onClick.Add([self] {
        if (self) self->ReturnToMainScenePopup();
    });
    c->skipButtonObj = &skip->gameObject();
    skip->gameObject().SetActive(false);
    // Without screens the popup is not registered, and the avatar and ball list are not set on the
    // controller.
    if (parts.screens) {
        parts.screens->RegisterPopup(hintPopup);
        c->avatar = parts.screens->GetUIComponent<UI::UIAvatar>("avatar");
        c->ballList = parts.screens->GetUIComponent<UI::UIBallList>("ballList");
    }
    hintRoot->SetActive(false);
    c->controllerUI = parts.swing;
    if (parts.camera) c->cameraCtrl = parts.camera->GetComponent<CameraController>();
    return c;
}

}  // namespace Vantor
