#pragma once
#include <string>

#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;
class Text;

// A one-line text entry. A click focuses it; typed text (EventSystem::TextInput)
// goes in while focused; losing the focus or Submit ends the edit.
class InputField : public Cloneable<InputField, Selectable>, public IPointerClickHandler {
public:
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // in characters; 0: none
    bool readOnly = false;

    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& utf8);  // notifies when it changes
    void SetTextWithoutNotify(const std::string& utf8);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void TypeText(const std::string& utf8);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;

private:
    std::string Limited(const std::string& utf8) const;
    void Show();
    std::string text_;
    bool focused_ = false;
};

}  // namespace Engine
