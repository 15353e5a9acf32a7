#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Kez {

// What the library's two popups share: the text widget and the yes button found
// under the popup by path, the title and text put into the bold-title template,
// and the load of a popup from its resource template.
class KezPopup : public Engine::Component {
public:
    static constexpr const char* ContentsTextPath = "Panel/ContentsText";
    static constexpr const char* BtnYesPath = "Panel/Buttons/BtnYes";
    static constexpr const char* BtnNoPath = "Panel/Buttons/BtnNo";

    // "<b>Title</b>" and a line feed and "comment", with every "Title" replaced
    // by the title and then every "comment" in that result by the text.
    static std::string ComposeText(const std::string& title, const std::string& text);

    const std::string& title() const { return _title; }
    const std::string& text() const { return _text; }

protected:
    // A new instance of the named template and its popup component of type P;
    // the component is null (with a log line) when the template has none.
    template <class P>
    static Engine::GameObject* Load(const char* templateName, P*& popup);

    // Finds the text and the yes button; false, with a log line, when a path is missing.
    virtual bool findChildContents();
    void setContentsText(const std::string& title, const std::string& text);
    // Closes the popup: its scene object goes at the end of the frame.
    void Close();

    Engine::Ref<Engine::Text> _uiText;
    Engine::Ref<Engine::Button> _btnYes;
    std::string _title = "Title";
    std::string _text = "Test";

private:
    static Engine::GameObject* Instantiate(const char* templateName);
    static void LogMissingComponent(Engine::GameObject& instance, const char* templateName);
};

template <class P>
Engine::GameObject* KezPopup::Load(const char* templateName, P*& popup) {
    popup = nullptr;
    Engine::GameObject* instance = Instantiate(templateName);
    if (!instance) return nullptr;
    popup = instance->GetComponent<P>();
    if (!popup) LogMissingComponent(*instance, templateName);
    return instance;
}

}  // namespace Kez
