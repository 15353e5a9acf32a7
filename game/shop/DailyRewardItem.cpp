/*
 * Draws one day slot from two flags: isComplete shows the cover, and isRewardDay without
 * isComplete makes the slot open, with the second sprite, the second text colour and the glow.
 */
#include "game/shop/DailyRewardItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void DailyRewardItem::SetDailyRewardItem(int index, bool isComplete, bool isRewardDay) {
    rewardIndex = index;
    if (DisableItem) DisableItem->SetActive(isComplete);
    const bool open = isRewardDay && !isComplete;
    // The seventh slot keeps the look the scene gave it.
    if (rewardIndex <= 5) {
        if (slotBg) slotBg->sprite = SlotSprites[open ? 1 : 0];
        if (slotDayText && slotDayTextColor.size() >= 2)
            slotDayText->color = slotDayTextColor[open ? 1 : 0];
    }
    if (slotEffect) slotEffect->SetActive(open);
    // Slot 6 is built wider than the others, so its glow is too.
    if (open && effectImage) effectImage->SetSizeDelta({rewardIndex == 6 ? 612.f : 324.f, 418.f});
}
