#pragma once
#include <functional>
#include <string>

#include "game/kez/KezPopup.h"

namespace Kez {

// A yes/no popup, made from the template "Prefabs/KezUtil/TwoButtonPopup". Each
// button answers the callback and closes the popup; without a callback the
// buttons do nothing.
class TwoButtonPopup : public KezPopup {
public:
    using SelectResult = std::function<void(bool yes)>;

    static Engine::GameObject* create(const std::string& title, const std::string& text,
                                      SelectResult reseult);

protected:
    bool findChildContents() override;

private:
    void init();
    void setContentsBtn();
    void OnSelect(bool yes);

    Engine::Ref<Engine::Button> _btnNo;
    SelectResult _delegate;
};

}  // namespace Kez
