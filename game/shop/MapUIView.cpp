/*
 * Fills one card from the player's map rows and keeps its lock up to date. UpdateMapUI copies the
 * row at mapUIIndex into mapUIData, and SetLock and the countdown work from that copy until the
 * next call. IsOpen decides the lock from the account's score, coins or challenge state, and
 * Update asks it again once a locked card's countdown has run out. A tap gives the home screen the
 * index, and the account the title and ribbon noted in mapInfo.
 */
#include "game/shop/MapUIView.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <tuple>

#include "engine/scene/GameObject.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/PlayerData.h"
#include "game/shop/UIHome.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/LabelFit.h"

namespace Vantor::UI {

namespace {

Engine::Color WithAlpha(Engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

// Without an account the score and coins count as 0, so a Score row asking for 500 points stays
// closed, and so does a challenge row. Meeting a limit exactly is enough.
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
    // An index outside the list leaves the card's texts, lock and mapInfo as they were; only
    // eCurGameType has changed by then.
    if (mapUIIndex < 0 || mapUIIndex >= static_cast<int>(rows.size())) return;
    mapUIData = rows[mapUIIndex];
    auto* language = LanguageManager::InstanceOrNull();
    if (textCourse)
        textCourse->text =
            Engine::Format(CourseFormat, mapUIData.coursemin, mapUIData.coursemax,
                           language ? language->GetUIText("MULTIPLAY_MAPUI_YDS") : std::string());
    std::pair<int, int> reward{mapUIData.reward, mapUIData.reward},
        fee{mapUIData.entryfee, mapUIData.entryfee};
    // A quick match is played on a map drawn among those the player may enter, for that
    // map's fee and reward.
    if (mapUIData.gameType == EGameType::QuickMatch)
        std::tie(fee, reward) = QuickMatchStakes(player->playerInfoData.score, player->Coin);
    ShowAmount(textReward.Get(), reward, rewardFontSize_);
    ShowAmount(textEntryfee.Get(), fee, entryfeeFontSize_);
    SetLock();
    // Noted after SetLock, so a title that is also in lockColorTexts is recorded in the colour it
    // now shows.
    mapInfo = {};
    if (mapNameText) {
        mapInfo.titleName = mapNameText->text;
        mapInfo.titleColor = mapNameText->color;
    }
    if (ribbonImage) mapInfo.ribbonSprite = ribbonImage->sprite;
}

// Maps with fees 100 and 500 and rewards 180 and 900 give {100, 500} and {180, 900}; the fee pair
// comes first.
std::pair<std::pair<int, int>, std::pair<int, int>> MapUIView::QuickMatchStakes(int score,
                                                                                 int coin) {
    PlayerData* player = PlayerData::Instance();
    std::vector<const MapUIData*> maps = player->EnterableMaps(score, coin);
    // None to enter yet: what the cheapest map asks.
    if (maps.empty()) {
        // With both limits at their maximum, neither score nor coins hold a map back. A cheaper
        // row replaces the whole list, so maps[0] is the cheapest so far, and the first of equal
        // fees stays.
        for (const MapUIData* row : player->EnterableMaps(std::numeric_limits<int>::max(),
                                                          std::numeric_limits<int>::max()))
            if (maps.empty() || row->entryfee < maps[0]->entryfee) maps = {row};
        if (maps.empty()) return {};
    }
    std::pair<int, int> fee{maps[0]->entryfee, maps[0]->entryfee},
        reward{maps[0]->reward, maps[0]->reward};
    for (const MapUIData* row : maps) {
        fee = {std::min(fee.first, row->entryfee), std::max(fee.second, row->entryfee)};
        reward = {std::min(reward.first, row->reward), std::max(reward.second, row->reward)};
    }
    return {fee, reward};
}

// An amount, or the span "low~high" made small enough to fit its label.
void MapUIView::ShowAmount(Engine::Text* label, std::pair<int, int> range, int& baseSize) {
    if (!label) return;
    label->text = range.first == range.second
                      ? std::to_string(range.first)
                      : Engine::Format("{0}~{1}", range.first, range.second);
    LabelFit::OneLine(*label, baseSize);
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
    // This runs last and sets the whole colour, alpha included, so it wins over LockAlpha for a
    // text in both lists.
    for (const auto& t : lockColorTexts)
        if (t) t->color = isLock ? lockColorEnable : lockColorDisable;
}

// 61 seconds give 0 hours 2 minutes, and 3599 seconds round up to 60 minutes and so to 1 hour 0
// minutes. From one hour on the odd seconds are dropped: 3661 gives 1 hour 1 minute.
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
    // A row without an update time counts as due now, so its lock is checked again each frame
    // while it is locked.
    if (span <= PlayerData::TimePoint::duration::zero()) SetLock();
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    if (seconds < 0) seconds = 0;
    auto [hours, minutes] = TimerParts(seconds);
    textTimer->text = Engine::Format(TimerFormat, hours, minutes);
}

void MapUIView::OnClick() {
    if (!uIHome) return;
    PlayerData* player = PlayerData::Instance();
    // Set before the entry call, so whatever that call starts can already read this card's title;
    // mapSearchingIndex follows only when On1vs1 has returned.
    player->SelectedMapInfo = mapInfo;
    if (eCurGameType == EGameType::Multiplay || eCurGameType == EGameType::QuickMatch) {
        uIHome->On1vs1(mapUIIndex);
        player->mapSearchingIndex = mapUIIndex;
    } else {
        uIHome->OnSingle(mapUIIndex);
    }
}

}  // namespace Vantor::UI
