/*
 * Builds a yes/no popup from its template and passes the user's choice to a callback once. create
 * fills in the texts and the callback before init, which finds the child objects, sets the texts
 * and connects both buttons to OnSelect.
 */
#include "game/kez/TwoButtonPopup.h"

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/kez/KezTemplates.h"

namespace Kez {

Engine::GameObject* TwoButtonPopup::create(const std::string& title, const std::string& text,
                                           SelectResult reseult) {
    TwoButtonPopup* popup = nullptr;
    Engine::GameObject* instance = Load(KezTemplates::TwoButtonPopupName, popup);
    if (!popup) return instance;
    popup->_title = title;
    popup->_text = text;
    popup->_delegate = std::move(reseult);
    popup->init();
    return instance;
}

bool TwoButtonPopup::findChildContents() {
    // The base lookup runs first, and a missing child in either step makes the result false. init
    // ignores that result, so the parts that were found still work.
    bool complete = KezPopup::findChildContents();
    Engine::GameObject* no = gameObject().Find(BtnNoPath);
    _btnNo = no ? no->GetComponent<Engine::Button>() : nullptr;
    if (!_btnNo) {
        world().log.Error(gameObject().name + " : child not found : " + BtnNoPath);
        complete = false;
    }
    return complete;
}

void TwoButtonPopup::init() {
    findChildContents();
    setContentsText(_title, _text);
    setContentsBtn();
}

void TwoButtonPopup::setContentsBtn() {
    Engine::Ref<TwoButtonPopup> self(this);
    if (Engine::Button* yes = _btnYes.Get())
        yes->onClick.Add([self] {
            if (self) self->OnSelect(true);
        });
    if (Engine::Button* no = _btnNo.Get())
        no->onClick.Add([self] {
            if (self) self->OnSelect(false);
        });
}

void TwoButtonPopup::OnSelect(bool yes) {
    if (!_delegate) return;
    // One answer per popup, even for two clicks before the end of the frame.
    SelectResult select = std::move(_delegate);
    // A moved-from std::function has an unspecified value, so the explicit null is what makes the
    // check above stop a second click.
    _delegate = nullptr;
    select(yes);
    Close();
}

}  // namespace Kez
