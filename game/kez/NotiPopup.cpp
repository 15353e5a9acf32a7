#include "game/kez/NotiPopup.h"

#include "engine/ui/Button.h"
#include "game/kez/KezTemplates.h"

namespace Kez {

Engine::GameObject* NotiPopup::create(const std::string& title, const std::string& text,
                                      PopupClosed reseult) {
    NotiPopup* popup = nullptr;
    Engine::GameObject* instance = Load(KezTemplates::NotiPopupName, popup);
    if (!popup) return instance;
    popup->_title = title;
    popup->_text = text;
    popup->_delegate = std::move(reseult);
    popup->init();
    return instance;
}

void NotiPopup::init() {
    findChildContents();
    setContentsText(_title, _text);
    setContentsBtn();
}

void NotiPopup::setContentsBtn() {
    Engine::Button* yes = _btnYes.Get();
    if (!yes) return;
    Engine::Ref<NotiPopup> self(this);
    yes->onClick.Add([self] {
        if (self) self->OnYes();
    });
}

void NotiPopup::OnYes() {
    if (!_delegate) return;
    // Forgotten before the call: a second click in the same frame (the object
    // goes only at the end of it) must not close twice.
    PopupClosed closed = std::move(_delegate);
    _delegate = nullptr;
    closed();
    Close();
}

}  // namespace Kez
