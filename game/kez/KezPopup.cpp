/*
 * Provides the text, widget lookup, template loading and closing that popups build on. A popup
 * must run findChildContents before setContentsText, which quietly does nothing while no text
 * widget has been found.
 */
#include "game/kez/KezPopup.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kez/KezTemplates.h"

namespace Kez {

namespace {
// Replaces every occurrence, scanning on after each replacement (the inserted
// text is not searched again).
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return s;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
    return s;
}
}  // namespace

// The order matters when the title itself contains "comment": title "My comment" with text "Hi"
// gives "<b>My Hi</b>", a line feed and "Hi". A "Title" inside the text stays as it is.
std::string KezPopup::ComposeText(const std::string& title, const std::string& text) {
    const std::string withTitle = ReplaceAll("<b>Title</b>\ncomment", "Title", title);
    return ReplaceAll(withTitle, "comment", text);
}

Engine::GameObject* KezPopup::Instantiate(const char* templateName) {
    Engine::World& world = Engine::World::Current();
    return KezTemplates::Of(world).Instantiate(world, templateName);
}

void KezPopup::LogMissingComponent(Engine::GameObject& instance, const char* templateName) {
    instance.world().log.Error(std::string("popup component not found in template : ") +
                               templateName);
}

// Looks for both widgets even after a miss, so one run logs each missing path. A child that exists
// but lacks the component is reported the same way.
bool KezPopup::findChildContents() {
    bool complete = true;
    auto missing = [&](const char* path) {
        world().log.Error(gameObject().name + " : child not found : " + path);
        complete = false;
    };
    Engine::GameObject* text = gameObject().Find(ContentsTextPath);
    _uiText = text ? text->GetComponent<Engine::Text>() : nullptr;
    if (!_uiText) missing(ContentsTextPath);
    Engine::GameObject* yes = gameObject().Find(BtnYesPath);
    _btnYes = yes ? yes->GetComponent<Engine::Button>() : nullptr;
    if (!_btnYes) missing(BtnYesPath);
    return complete;
}

void KezPopup::setContentsText(const std::string& title, const std::string& text) {
    if (Engine::Text* widget = _uiText.Get()) {
        widget->richText = true;  // the title is bold
        widget->text = ComposeText(title, text);
    }
}

void KezPopup::Close() {
    world().Destroy(&gameObject());
}

}  // namespace Kez
