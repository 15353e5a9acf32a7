/*
 * Registers the intro scene's builder under its name; the builder lays the sky and the company
 * label on one canvas and adds an IntroScreen beside it.
 */
#include "game/scenes/IntroScene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/IntroScreen.h"
#include "game/scenes/SceneWidgets.h"

namespace Vantor {

void IntroScene::Register(Engine::World& world) {
    world.sceneManager().Register(Name, [](Engine::World& w, Engine::Scene&) { Build(w); });
}

void IntroScene::Build(Engine::World& w) {
    Engine::GameObject* canvas = SceneWidgets::Canvas(w, "IntroCanvas", 0);
    Engine::Image* sky =
        SceneWidgets::Panel(w, canvas, "Sky", "", Engine::Color{0.31f, 0.64f, 0.91f, 1});
    // Anchors from {0, 0} to {1, 1} with no extra size stretch the sky over the whole canvas.
    SceneWidgets::Place(&sky->gameObject(), {0, 0}, {1, 1}, {}, {});
    Engine::Text* company = SceneWidgets::Label(w, canvas, "Company", "VANTOR", 96);
    company->fontStyle = Engine::Text::FontStyle::Bold;
    w.CreateGameObject("IntroScreen")->AddComponent<IntroScreen>();
}

}  // namespace Vantor
