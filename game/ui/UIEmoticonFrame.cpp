/*
 * Hands a click, with the stored index, to the callback from Setup, and reads sprite and text
 * straight from the widgets.
 */
#include "game/ui/UIEmoticonFrame.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantor::UI {

void UIEmoticonFrame::Setup(int emoticonIndex, std::function<void(int)> clickResult) {
    index = emoticonIndex;
    // An empty callback keeps the earlier one.
    if (clickResult) onClicked = std::move(clickResult);
}

void UIEmoticonFrame::OnClicked() {
    if (onClicked) onClicked(index);
}

std::string UIEmoticonFrame::ImojiSprite() const { return image ? image->sprite : std::string(); }

std::string UIEmoticonFrame::Context() const { return text ? text->text : std::string(); }

}  // namespace Vantor::UI
