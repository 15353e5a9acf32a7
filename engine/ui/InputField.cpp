#include "engine/ui/InputField.h"

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
// Byte length of the first `n` characters of valid UTF-8 (continuation bytes
// never start a character).
size_t PrefixBytes(const std::string& s, size_t n) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (chars == n) return i;
        ++chars;
    }
    return s.size();
}
}  // namespace

std::string InputField::Limited(const std::string& utf8) const {
    // Malformed bytes are dropped, so the field only ever holds text.
    std::string clean;
    for (char32_t cp : Font::DecodeUtf8(utf8)) {
        if (cp == 0xFFFD || cp < 0x20) continue;
        std::string one;
        if (cp < 0x80) {
            one += static_cast<char>(cp);
        } else if (cp < 0x800) {
            one += static_cast<char>(0xC0 | (cp >> 6));
            one += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            one += static_cast<char>(0xE0 | (cp >> 12));
            one += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            one += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            one += static_cast<char>(0xF0 | (cp >> 18));
            one += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            one += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            one += static_cast<char>(0x80 | (cp & 0x3F));
        }
        clean += one;
    }
    if (characterLimit > 0) clean.resize(PrefixBytes(clean, static_cast<size_t>(characterLimit)));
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
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::TypeText(const std::string& utf8) {
    if (!focused_) return;
    SetText(text_ + utf8);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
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
