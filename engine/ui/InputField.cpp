/*
 * Holds a single line of text and its focus state. Typing, Backspace and SetText all pass through
 * Limited, then refresh the display and notify, while SetTextWithoutNotify skips the notification.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

std::string InputField::Limited(const std::string& utf8) const {
    // Malformed bytes are dropped, so the field only ever holds text.
    std::string clean;
    for (char32_t cp : Utf8::Decode(utf8))
        if (cp != Utf8::Replacement && cp >= 0x20) Utf8::Append(clean, cp);
    if (characterLimit > 0) clean.resize(Utf8::PrefixBytes(clean, static_cast<size_t>(characterLimit)));
    return clean;
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::SetTextWithoutNotify(const std::string& utf8) {
    text_ = Limited(utf8);
    Show();
}

void InputField::SetText(const std::string& utf8) {
    std::string next = Limited(utf8);
    // Compared after limiting: with a limit of 3, typing "d" after "abc" gives "abc" again and
    // notifies nobody.
    if (next == text_) return;
    text_ = next;
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || readOnly) return;
    focused_ = true;
    Select();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again does not end the
    // edit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::TypeText(const std::string& utf8) {
    if (!focused_) return;
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over UTF-8 continuation bytes to remove a whole code point: for C3 A9 it moves
    // from A9 to C3 and drops both.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace Engine
