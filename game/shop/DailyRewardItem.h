#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

// One day slot of the seven-day login reward.
class DailyRewardItem : public Engine::Component {
public:
    // Sprites of the slot background: normal, then open to claim.
    static constexpr const char* SlotSprites[2] = {"panel_card", "btn_confirm"};

    std::string reward;  // sent unchanged as "conditionValue" when this day is claimed
    int rewardIndex = 0;
    Engine::Ref<Engine::Image> slotBg;
    Engine::Ref<Engine::Text> slotDayText;
    std::vector<Engine::Color> slotDayTextColor;  // normal, open to claim
    Engine::Ref<Engine::GameObject> DisableItem;  // the taken cover
    Engine::Ref<Engine::GameObject> slotEffect;   // the glow of the day open to claim
    Engine::Ref<Engine::RectTransform> effectImage;

    void SetDailyRewardItem(int index, bool isComplete, bool isRewardDay);
};
