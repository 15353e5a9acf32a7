#include "game/shop/MapUIView.h"

#include <chrono>

#include "engine/scene/GameObject.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/shop/UIHome.h"
#include "game/texts/LanguageManager.h"

namespace Vantor::UI {

namespace {

Engine::Color WithAlpha(Engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

bool MapUIView::IsOpen(const MapUIData& row) {
    PlayerData* player = PlayerData::InstanceOrNull();
    int score = player ? player->playerInfoData.score : 0;
    int coins = player ? player->Coin : 0;
    switch (row.entryfeeCheck) {
        case EEntryfeeCheck::None:
            return true;
        case EEntryfeeCheck::Score:
            return score >= row.entryrestrictionspoint;
        case EEntryfeeCheck::EntryFee:
            return coins >= row.entryfee;
        case EEntryfeeCheck::MovingBalloon:
        case EEntryfeeCheck::CrossTheRiver:
        case EEntryfeeCheck::DesertHighway:
        case EEntryfeeCheck::EasyWarmUp:
            return player && player->IsChallengeOpen(row.entryfeeCheck);
    }
    return false;
}

void MapUIView::UpdateMapUI(EGameType gameType) {
    eCurGameType = gameType;
    PlayerData* player = PlayerData::Instance();
    const std::vector<MapUIData>& rows =
        gameType == EGameType::Multiplay ? player->mapUIDatas : player->singleMapUIData;
    if (mapUIIndex < 0 || mapUIIndex >= static_cast<int>(rows.size())) return;
    mapUIData = rows[mapUIIndex];
    auto* language = LanguageManager::InstanceOrNull();
    if (textCourse)
        textCourse->text =
            Engine::Format(CourseFormat, mapUIData.coursemin, mapUIData.coursemax,
                           language ? language->GetUIText("MULTIPLAY_MAPUI_YDS") : std::string());
    if (textReward) textReward->text = std::to_string(mapUIData.reward);
    if (textEntryfee) textEntryfee->text = std::to_string(mapUIData.entryfee);
    SetLock();
    mapInfo = {};
    if (mapNameText) {
        mapInfo.titleName = mapNameText->text;
        mapInfo.titleColor = mapNameText->color;
    }
    if (ribbonImage) mapInfo.ribbonSprite = ribbonImage->sprite;
}

void MapUIView::SetLock() {
    isLock = !IsOpen(mapUIData);
    if (isLock && textEntryrestrictionspoint)
        textEntryrestrictionspoint->text =
            Engine::Format(EntryrestrictionspointFormat, mapUIData.entryrestrictionspoint);
    if (gameObjectEntryfee) gameObjectEntryfee->SetActive(!isLock);
    if (gameObjectLock) gameObjectLock->SetActive(isLock);
    float alpha = isLock ? LockAlpha : 1.f;
    for (const auto& t : lockAlphaTexts)
        if (t) t->color = WithAlpha(t->color, alpha);
    for (const auto& i : lockAlphaImages)
        if (i) i->color = WithAlpha(i->color, alpha);
    for (const auto& t : lockColorTexts)
        if (t) t->color = isLock ? lockColorEnable : lockColorDisable;
}

std::pair<int, int> MapUIView::TimerParts(long long seconds) {
    long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    long long minutes = s > 0 && h == 0 ? m + 1 : m;
    int shownHours = static_cast<int>(minutes >= 60 ? h + 1 : h);
    int shownMinutes = static_cast<int>(minutes < 60 ? minutes : 0);
    return {shownHours, shownMinutes};
}

void MapUIView::Update() {
    if (!isLock || !textTimer) return;
    PlayerData* player = PlayerData::InstanceOrNull();
    if (!player) return;
    PlayerData::TimePoint now = player->GetDateTime();
    PlayerData::TimePoint target =
        player->ChallengeUpdateTime(mapUIData.entryfeeCheck).value_or(now);
    auto span = target - now;
    if (span <= PlayerData::TimePoint::duration::zero()) SetLock();
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    if (seconds < 0) seconds = 0;
    auto [hours, minutes] = TimerParts(seconds);
    textTimer->text = Engine::Format(TimerFormat, hours, minutes);
}

void MapUIView::OnClick() {
    if (!uIHome) return;
    PlayerData* player = PlayerData::Instance();
    player->SelectedMapInfo = mapInfo;
    if (eCurGameType == EGameType::Multiplay || eCurGameType == EGameType::QuickMatch) {
        uIHome->On1vs1(mapUIIndex);
        player->mapSearchingIndex = mapUIIndex;
    } else {
        uIHome->OnSingle(mapUIIndex);
    }
}

}  // namespace Vantor::UI
