/*
 * Sets up a small match-making scene under the connection manager's main scene name: a canvas with
 * one panel that carries the pairing screen, registered with an InterfaceManager.
 */
#include "game/scenes/MatchLobbyScene.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/PairingScreen.h"
#include "game/scenes/SceneWidgets.h"
#include "game/ui/InterfaceManager.h"

namespace Vantor {

void MatchLobbyScene::Register(Engine::World& world) {
    // Loading the scene by this name runs Build; the screen pointer it returns is dropped here, so
    // only direct callers of Build receive it.
    world.sceneManager().Register(NetworkManager::MainSceneName,
                                  [](Engine::World& w, Engine::Scene&) { Build(w); });
}

PairingScreen* MatchLobbyScene::Build(Engine::World& world) {
    Engine::GameObject* ui = world.CreateGameObject("UI");
    auto* im = ui->AddComponent<InterfaceManager>();
    Engine::GameObject* canvas = SceneWidgets::Canvas(world, "MatchCanvas", 0);
    Engine::Image* panel = SceneWidgets::Panel(world, canvas, "Match", "",
                                               Engine::Color{0.05f, 0.2f, 0.1f, 0.9f});
    SceneWidgets::Place(&panel->gameObject(), {0, 0}, {1, 1}, {}, {});
    auto* screen = panel->gameObject().AddComponent<PairingScreen>();
    screen->id = "match";
    screen->label = SceneWidgets::Label(world, &panel->gameObject(), "MatchText",
                                        PairingScreen::SearchingText, 64);
    // Comes after id and label are set, so the manager is handed a screen that already has both.
    im->RegisterUI(screen);
    return screen;
}

}  // namespace Vantor
