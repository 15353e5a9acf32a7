/*
 * Runs the Android permission flow behind a button: find what is missing, explain it if the
 * platform asks for that, request it, and quit the game on a refusal. Awake obtains the plugin and
 * connects the button, whose click enters requestPermission() without arguments. The overload
 * taking a list does the actual request, either directly or once the explanation popup is closed,
 * and onRequestPermissionResult receives the outcome.
 */
#include "game/kez/kezsample.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/kez/KezPlugin.h"
#include "game/kez/NotiPopup.h"

namespace {
// The key text is a secret: the log only says whether there is one.
std::string MaskedKey(const std::string& key) {
    // size() counts bytes, so a key with 5 of them is logged as "******** (hidden, 5 chars)".
    return key.empty() ? "(none)" : "******** (hidden, " + std::to_string(key.size()) + " chars)";
}
}  // namespace

void kezsample::Awake() {
    _kezPlugin = &KezPlugin::instance();
    _kezPlugin->setPluginDebug(false);
    initUi();
    world().log.Info("Hash Key : " + MaskedKey(_kezPlugin->getKezValue()));
}

void kezsample::initUi() {
    Engine::GameObject* object = world().Find("btnRequest");
    Engine::Button* button = object ? object->GetComponent<Engine::Button>() : nullptr;
    if (!button) {
        world().log.Warning("kezsample : button btnRequest not found");
        return;
    }
    Engine::Ref<kezsample> self(this);
    button->onClick.Add([self] {
        if (self) self->requestPermission();
    });
}

void kezsample::requestPermission() {
    if (!_kezPlugin) return;
    const std::vector<std::string> need = checkPermission(_permissionNames);
    // With nothing missing the platform is not asked; the result handler is called directly with
    // success and no list of failures.
    if (need.empty()) {
        onRequestPermissionResult(true, std::nullopt);
        return;
    }
    const std::vector<std::string> explain = getNeedDescriptionPermission(need);
    if (explain.empty()) {
        requestPermission(need);
        return;
    }
    world().log.Info("need description count for permission:  " + std::to_string(explain.size()));
    // Passes need rather than explain. If both permissions are missing and just one calls for a
    // reason, the popup still names both and its button requests both.
    showPermissionDescription(need);
}

std::vector<std::string> kezsample::checkPermission(
    const std::vector<std::string>& permissionNames) {
    Engine::Log& log = world().log;
    log.Info("checkPermission() ss");
    std::vector<std::string> need;
    for (const std::string& name : permissionNames) {
        if (_kezPlugin->checkPermission(name)) continue;
        log.Info("need permission : " + name);
        need.push_back(name);
    }
    log.Info("checkPermission() ee request permission count : " + std::to_string(need.size()));
    return need;
}

std::vector<std::string> kezsample::getNeedDescriptionPermission(
    const std::vector<std::string>& requestPermissionNames) {
    Engine::Log& log = world().log;
    log.Info("getNeedDescriptionPermission() ss");
    std::vector<std::string> explain;
    for (const std::string& name : requestPermissionNames) {
        // Keeps the order of the input and drops names without a rationale, so the result is a
        // subset of the missing permissions.
        if (!_kezPlugin->shouldShowRequestPermissionRationale(name)) continue;
        log.Info("shouldShowRequestPermissionRationale()  " + name + "-" + "True");
        explain.push_back(name);
    }
    log.Info("getNeedDescriptionPermission() ee result count : " + std::to_string(explain.size()));
    return explain;
}

void kezsample::showPermissionDescription(const std::vector<std::string>& needPermission) {
    std::string text;
    // The Korean text says that no function needs explaining. Closing the popup then reaches
    // requestPermission with an empty list, which logs and returns.
    if (needPermission.empty()) {
        text = "설명이 필요한 기능이 없습니다.";
    } else {
        text =
            "게임 저장을 위해서 아래기능을 꼭 허용해야합니다.\n"
            "허용하지 않으면 게임을 진행 할 수없습니다.\n";
        for (const std::string& name : needPermission) text += name + "\n";
    }
    Engine::Ref<kezsample> self(this);
    // The list is captured by value because the popup's button is pressed long after the caller's
    // vector has gone.
    Kez::NotiPopup::create("안드로이드 권한 요구", text, [self, needPermission] {
        if (self) self->requestPermission(needPermission);
    });
}

void kezsample::requestPermission(const std::vector<std::string>& requestPermissionNames) {
    Engine::Log& log = world().log;
    log.Info("requestPermission() ss");
    if (requestPermissionNames.empty()) {
        log.Info("is not request permission ");
        return;
    }
    // The plugin takes the names as one string: A and B go out as "A,B", with no comma at either
    // end.
    std::string joined;
    for (const std::string& name : requestPermissionNames) {
        if (!joined.empty()) joined += ",";
        joined += name;
        log.Info("request permission : " + name);
    }
    Engine::Ref<kezsample> self(this);
    _kezPlugin->requestPermission(
        joined, [self](bool success, const std::optional<std::vector<std::string>>& fail) {
            if (self) self->onRequestPermissionResult(success, fail);
        });
}

void kezsample::onRequestPermissionResult(
    bool success, const std::optional<std::vector<std::string>>& /*failPermission*/) {
    // Success needs no further step here; a refusal leads to the popup that ends the game.
    world().log.Info(std::string("requestPermission() ") + (success ? "True" : "False"));
    if (!success) showGameNotiQuit();
}

void kezsample::showGameNotiQuit() {
    // Captures the World instead of this component, so closing the popup still quits the game if
    // the component has been destroyed meanwhile.
    Engine::World* world = &this->world();
    Kez::NotiPopup::create("게임 종료",
                           "게임 진행에 필요한 권한이 거부되었습니다.\n"
                           "어플리케이션 관리자에서 권한을 허가해주세요.\n"
                           "게임을 종료합니다.",
                           [world] { world->Quit(); });
}
