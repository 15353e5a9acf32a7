#pragma once
#include <memory>
#include <optional>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/account/LoginInfo.h"

namespace Engine {
struct AsyncOperation;
}

// The first scene: picks the language from the saved login record and loads the main
// scene in the background, activating it once the text tables exist.
class IntroScreen : public Engine::Component {
public:
    static constexpr const char* MAINSCENE = "MainScene";

    void Awake() override;
    void Start() override;

    void LoadLoginInfo();

    std::optional<LoginInfo> loginInfo;
    std::shared_ptr<Engine::AsyncOperation> asyncOper;

private:
    Engine::Routine WaitForActiveScene();
};
