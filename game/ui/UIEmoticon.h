#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Object.h"
#include "game/core/EmoticonBubbles.h"
#include "game/core/UIBase.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Vantor {
class MatchParticipant;
}

namespace Vantor::UI {

class UIEmoticonFrame;

// The emoticon panel: a list of emoticons; a click shows one in this player's bubble and
// sends it to the other device, which shows it in the opponent's (mirrored) bubble.
class UIEmoticon : public UIBase, public EmoticonBubbles {
public:
    // One player's bubbles: one for a picture emoticon, one for a text emoticon.
    struct EmojiInfo {
        Engine::Ref<Engine::RectTransform> imageEmojiBgRectTr;
        Engine::Ref<Engine::Image> imageEmoji;
        Engine::Ref<Engine::RectTransform> textEmojiBgRectTr;
        Engine::Ref<Engine::Text> textEmoji;
        bool isDisplayed = false;
    };

    Engine::Ref<Engine::RectTransform> showButtonRectTr;
    Engine::Ref<Engine::RectTransform> listScreenRectTr;
    float emoticonDuration = 2;
    float showSpeed = 0.5f;
    std::array<EmojiInfo, 2> listEmojiInfo;  // 0 this device's player, 1 the opponent
    std::vector<Engine::Ref<UIEmoticonFrame>> listEmoticons;
    MatchParticipant* ownerPlayer = nullptr;

    void Initialize() override;
    void ShowList();
    void HideList();
    void OnEmoticonClick(int index);
    void ShowEmoticon(int index, int playerIndex) override;
    void PlayAnimation(Engine::RectTransform& rect, float toPositionX, float toScaleX,
                       float toScaleY, float animSpeed);

    // The panel on `parent` (a canvas): the open button at the lower left, the list above
    // it and a bubble beside each player panel.
    static UIEmoticon* Build(Engine::World& world, Engine::GameObject* parent);

private:
    Engine::Routine Bubble(int playerIndex, Engine::Ref<Engine::RectTransform> target,
                           Engine::Vector2 toScale, float time);
    std::array<Engine::RoutineHandle, 2> bubbles_;
};

}  // namespace Vantor::UI
