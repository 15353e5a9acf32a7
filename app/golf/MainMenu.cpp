#include "app/golf/MainMenu.h"

#include "app/golf/VsComputerGame.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/core/ContentRoot.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MainScene.h"

void MainMenu::Open(Engine::World& world, const std::filesystem::path& content, bool signIn) {
    ContentRoot::Set(world, content);
    Vantor::MainScene::Options menu;
    menu.signIn = signIn;
    menu.startGame = [content](Engine::World& w, const MapUIData& row, std::string& why) {
        VsComputerGame::Options game;
        game.course = row.enterTeeName;
        game.fromMainScene = true;
        return VsComputerGame::Start(w, content, game, why) != nullptr;
    };
    Vantor::MainScene::Register(world, menu);
    world.sceneManager().LoadScene(signIn ? Vantor::IntroScene::Name
                                          : Vantor::NetworkManager::MainSceneName);
}
