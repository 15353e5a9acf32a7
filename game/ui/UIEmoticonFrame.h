#pragma once
#include <functional>
#include <string>

#include "engine/scene/Object.h"
#include "game/core/UIBase.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Vantor::UI {

// One button of the emoticon list: a picture, or a text when it has a label; its id is
// its place in the list, the same on both devices.
class UIEmoticonFrame : public UIBase {
public:
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Text> text;
    int index = 0;
    std::function<void(int)> onClicked;

    void Setup(int emoticonIndex, std::function<void(int)> clickResult);
    void OnClicked();
    std::string ImojiSprite() const;
    // The label's text; empty for a picture emoticon.
    std::string Context() const;
};

}  // namespace Vantor::UI
