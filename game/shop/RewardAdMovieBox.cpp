#include "game/shop/RewardAdMovieBox.h"

#include "engine/scene/GameObject.h"
#include "game/account/PlayerData.h"

void RewardAdMovieBox::NewUpdateData() {
    const PlayerData& p = *PlayerData::Instance();
    const int n = p.adMovieBoxCount;
    // From the fourth box of a day a game must have been played since the last one.
    const bool next = index == n && (index < 4 || p.isAdMovieBoxPlayGame);
    if (completeStamp) completeStamp->SetActive(index < n);
    if (gameObjectONs) gameObjectONs->SetActive(next);
    if (gameObjectOFFs) gameObjectOFFs->SetActive(!next);
    if (bubbleEffect) bubbleEffect->SetActive(false);
}
