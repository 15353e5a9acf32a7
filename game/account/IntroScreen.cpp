/*
 * Chooses the language in Awake, then starts loading the main scene in Start and holds back its
 * activation until LanguageManager is ready.
 */
#include "game/account/IntroScreen.h"

#include "engine/files/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/texts/LanguageManager.h"
#include "services/device/Device.h"

void IntroScreen::Awake() {
    LoadLoginInfo();
}

void IntroScreen::LoadLoginInfo() {
    LanguageManager* language = LanguageManager::Instance();
    if (auto text = world().dataFolder().ReadText("LoginInfo.bytes")) {
        loginInfo = LoginInfo::FromJson(*text);
        // The stored language is used only when a login record exists; without one the device's
        // locale decides.
        language->Setup(static_cast<SystemLanguage>(world().prefs().GetInt("Language", 0)));
        return;
    }
    language->Setup(LanguageOfLocale(Services::Device::Of(world()).LocaleLanguage()));
}

void IntroScreen::Start() {
    asyncOper = world().sceneManager().LoadSceneAsync(MAINSCENE);
    if (!asyncOper) {
        world().log.Error(std::string("no scene ") + MAINSCENE);
        return;
    }
    // Must be off before the wait begins, otherwise the main scene could appear before its texts
    // are ready.
    asyncOper->allowSceneActivation = false;
    StartCoroutine(WaitForActiveScene());
}

Engine::Routine IntroScreen::WaitForActiveScene() {
    while (!LanguageManager::Instance()->IsInit()) co_await Engine::NextFrame{};
    asyncOper->allowSceneActivation = true;
}
