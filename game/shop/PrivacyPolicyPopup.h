#pragma once
#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "game/ui/UIPopup.h"

namespace Engine {
class GameObject;
class Toggle;
class World;
}  // namespace Engine

// The consent of a first start: the terms of service and the privacy policy, each with its
// page and its switch. The start goes on once both are on.
class PrivacyPolicyPopup : public Vantor::UI::UIPopup {
public:
    Engine::Ref<Engine::Toggle> serviceToggle, privacyToggle;
    bool isPolicyCheck = false, isServiceCheck = false;
    std::function<void()> onCheck;
    // The pages the two links open.
    std::string serviceURL = "https://www.vantor-games.example/terms_of_service.html";
    std::string privacyURL = "https://www.vantor-games.example/privacy_policy.html";

    static PrivacyPolicyPopup* Build(Engine::World& world, Engine::GameObject* parent);

    using UIPopup::Show;
    void Show(const std::string& regionCode, std::function<void()> resultCallback);
    void OnServiceCheck();
    void OnPolicyCheck();
    void OnConfirmClick();
    void EnterURL(const std::string& url);
};
