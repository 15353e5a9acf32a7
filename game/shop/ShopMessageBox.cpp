/*
 * Builds a one-button message box in code and looks up its text, falling back from table to table.
 */
#include "game/shop/ShopMessageBox.h"

#include "engine/scene/GameObject.h"
#include "game/ui/MessageBoxLayout.h"
#include "game/ui/UIPopup.h"

using Vantor::UI::MessageBoxLayout;
using Vantor::UI::UIPopup;

UIPopup* ShopMessageBox::Build(Engine::World& world, Engine::GameObject* parent, const char* name,
                               const std::string& textKey) {
    Engine::GameObject* root = MessageBoxLayout::Root(world, name, parent);
    auto* box = root->AddComponent<UIPopup>();
    MessageBoxLayout::Attach(*box, root, {0, 60});
    box->SetMessage(Caption(textKey));
    Engine::Ref<UIPopup> self(box);
    // The box's action is read at the moment of the tap, so one set after Build is the one that
    // runs. The reference check covers a box that is already gone.
    MessageBoxLayout::Button(world, MessageBoxLayout::Panel(root), "Confirm", 0, "CONFIRM", [self] {
        if (self) Vantor::UI::AnswerAndHide(*self, self->onClickAction);
    });
    root->SetActive(false);
    return box;
}

std::string ShopMessageBox::Caption(const std::string& key) {
    std::string text = UIPopup::UIText(key);
    // An empty text counts as not found.
    if (text.empty()) text = UIPopup::PopupText(key);
    return text.empty() ? key : text;
}
