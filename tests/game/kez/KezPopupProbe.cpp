/*
 * Finds open popups in a world, reads their text and taps by sending pointer events at screen
 * positions. Since a tap goes to a position, whatever lies on top there receives it, which may be
 * another popup than the one named.
 */
#include "tests/game/kez/KezPopupProbe.h"

#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kez/KezPopup.h"

namespace KezTesting {

KezPopupProbe::KezPopupProbe(Engine::World& world) : world_(world) {
    // Reuses the world's event system and creates one only if there is none.
    events_ = Engine::EventSystem::Current(world);
    if (!events_)
        events_ = world.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
}

std::vector<Engine::GameObject*> KezPopupProbe::Popups() const {
    std::vector<Engine::GameObject*> out;
    // Inactive popups are left out of this search.
    for (Kez::KezPopup* p : world_.FindObjectsOfType<Kez::KezPopup>())
        out.push_back(&p->gameObject());
    return out;
}

std::string KezPopupProbe::Shown(const Engine::GameObject* popup) {
    const Engine::GameObject* g = popup ? popup->Find(Kez::KezPopup::ContentsTextPath) : nullptr;
    const Engine::Text* text = g ? g->GetComponent<Engine::Text>() : nullptr;
    return text ? text->text : std::string();
}

std::vector<std::string> KezPopupProbe::ShownTexts() const {
    std::vector<std::string> out;
    for (Engine::GameObject* p : Popups()) out.push_back(Shown(p));
    return out;
}

bool KezPopupProbe::Tap(const Engine::GameObject* element) {
    const auto* rt = element ? element->GetComponent<Engine::RectTransform>() : nullptr;
    // True means only that the element exists and has a rectangle, not that it received the tap. A
    // null element or a path that was not found ends here as false.
    if (!rt) return false;
    const Engine::Vector2 at = rt->ScreenRect().center();
    events_->PointerDown(0, at);
    events_->PointerUp(0, at);
    return true;
}

bool KezPopupProbe::Tap(const Engine::GameObject* root, const std::string& path) {
    return Tap(root ? root->Find(path) : nullptr);
}

bool KezPopupProbe::TapYes(const Engine::GameObject* popup) {
    return Tap(popup, Kez::KezPopup::BtnYesPath);
}

bool KezPopupProbe::TapNo(const Engine::GameObject* popup) {
    return Tap(popup, Kez::KezPopup::BtnNoPath);
}

}  // namespace KezTesting
