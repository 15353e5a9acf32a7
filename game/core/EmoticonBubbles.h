#pragma once

namespace Vantor::UI {

// What the participant asks of the emoticon screen of the course scene: show an
// emoticon (its index in the screen's list, the same on both devices) in a
// player's bubble (0 this device's player, 1 the opponent).
class EmoticonBubbles {
public:
    virtual ~EmoticonBubbles() = default;
    virtual void ShowEmoticon(int index, int playerIndex) = 0;
};

}  // namespace Vantor::UI
