#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/MatchMakingAccount.h"
#include "game/core/UIBase.h"
#include "game/net/MatchMakingScreen.h"
#include "game/net/NetworkManager.h"
#include "game/ui/InterfaceManager.h"

// What a relay search needs around it in a test: the search's view of an account with
// one map everybody may enter, and a main scene whose match-making screen shows the
// opponent at once and enters the course.
namespace InstantPairing {

struct OneMapAccount : MatchMakingAccount {
    OneMapAccount(std::string map, std::string scene)
        : mapName(std::move(map)), sceneName(std::move(scene)) {}
    std::string mapName, sceneName;
    void GetMaintanenceTitleData(std::function<void()> passed) override { passed(); }
    std::string MatchVersion() const override { return "7"; }
    int GetScore() const override { return 1000; }
    int GetCoin() const override { return 500; }
    std::vector<MapUIData> MapUIDatas() const override {
        return {{mapName, 0, 0, sceneName, mapName}};
    }
};

class InstantMatchScreen : public Vantor::UI::UIBase, public Vantor::MatchMakingScreen {
public:
    void SetOtherPlayerProfile(const PlayerInfo&,
                               std::function<void()> enterScene) override {
        if (enterScene) enterScene();
    }
    void OnRestart() override {}
    void OnBackButtonClick() override {}
};

// Installs the account's search view and the main scene, and opens it.
inline void Install(Engine::World& w, const std::string& map, const std::string& scene) {
    Engine::World::Scope s(w);
    MatchMakingAccount::Install(w, std::make_unique<OneMapAccount>(map, scene));
    w.sceneManager().Register(Vantor::NetworkManager::MainSceneName,
                              [](Engine::World& world, Engine::Scene&) {
                                  auto* im = world.CreateGameObject("UI")
                                                 ->AddComponent<Vantor::InterfaceManager>();
                                  auto* screen = world.CreateGameObject("Match")
                                                     ->AddComponent<InstantMatchScreen>();
                                  screen->id = "match";
                                  im->RegisterUI(screen);
                              });
    w.sceneManager().LoadScene(Vantor::NetworkManager::MainSceneName);
    w.Step(w.time.fixedDeltaTime);
}

}  // namespace InstantPairing
