/*
 * Runs the home screen: its map cards, its offers and the start of each game. Card positions match
 * row positions in the player data, so one index selects the row, its card and its lock. A
 * multiplayer choice passes the index check and PassesLock, stores the fee and the map, fades the
 * panel out and asks the connection manager for a match; a single game checks only its challenge
 * lock before loading. The canvases' enabled state decides which map list is open.
 */
#include "game/shop/UIHome.h"

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Format.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tweens.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "game/net/NetworkManager.h"
#include "game/shop/CarouselView.h"
#include "game/shop/MapUIView.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"
#include "services/analytics/Analytics.h"

namespace Vantor::UI {

namespace {

// Gives an empty text while there is no language manager, so callers can join it without a test.
std::string UiText(const char* key) {
    auto* language = LanguageManager::InstanceOrNull();
    return language ? language->GetUIText(key) : std::string();
}

std::string PopupText(const char* key) {
    auto* language = LanguageManager::InstanceOrNull();
    return language ? language->GetPopupText(key) : std::string();
}

// For the log lines only: an unset toggle reads the same as one that is off.
const char* OnOff(const Engine::Ref<Engine::Toggle>& t) {
    return t && t->isOn() ? "True" : "False";
}

// Every game starts through the connection manager; a scene without one starts none.
NetworkManager* Connection(Engine::World& w) {
    NetworkManager* net = NetworkManager::Instance();
    if (!net) w.log.Error("[UIHome] No connection manager: no game starts from the home screen");
    return net;
}

// The enabled flag alone is not enough, since a canvas under an inactive parent keeps it while
// showing nothing.
bool IsShown(const Engine::Ref<Engine::Canvas>& canvas) {
    return canvas && canvas->enabled() && canvas->gameObject().activeInHierarchy();
}

}  // namespace

void UIHome::Initialize() {
    UIBase::Initialize();
    InitFBButton();
    // The cards and the scroll position are set up first; the two map canvases then start closed
    // until SetActiveMapUI or SetActiveSingleMapUI opens one.
    OnMapUIUpdate();
    if (multiMapUICanvas) multiMapUICanvas->SetEnabled(false);
    if (singleMapUICanvas) singleMapUICanvas->SetEnabled(false);
}

void UIHome::OnEnable() {
    OnSingleMapUIUpdate();
    ShowNewBieOffer();
}

void UIHome::ShowNewBieOffer() {
    PlayerData* player = PlayerData::InstanceOrNull();
    // The offer appears only while todayWin is exactly 1 and at least one of the two newbie
    // bundles is still unbought.
    if (!player || player->todayWin != 1 || (player->isBuyNewBie && player->isBuyNewBie2)) return;
    if (popupParent) popupParent->SetActive(true);
    // Both offers live under the same parent, so showing one must hide the other, here and in
    // ShowMegaDealOffer.
    if (megaDealPopup) megaDealPopup->SetActive(false);
    if (newBiePopup) newBiePopup->SetActive(true);
    // Moves the counter past 1, so the next OnEnable does not open the offer again.
    player->todayWin = 2;
}

void UIHome::ShowMegaDealOffer() {
    if (popupParent) popupParent->SetActive(true);
    if (newBiePopup) newBiePopup->SetActive(false);
    if (megaDealPopup) megaDealPopup->SetActive(true);
}

void UIHome::OnRunMode(const std::string& runMode) {
    // The two rule names only set the toggle and start nothing; On1vs1 reads it later. Any other
    // name is looked up among the multiplayer rows and acts as a tap on that row's card.
    if (runMode == ToString(ERuleType::LongHit) || runMode == ToString(ERuleType::AddOn)) {
        if (toggleLongHit) toggleLongHit->SetIsOn(runMode == ToString(ERuleType::LongHit));
        return;
    }
    const std::vector<MapUIData>& rows = PlayerData::Instance()->mapUIDatas;
    // Stops at the shorter of the two lists, because a row is usable only with a card at the same
    // position.
    for (size_t i = 0; i < rows.size() && i < mapUIViews.size(); ++i)
        if (rows[i].name == runMode && mapUIViews[i]) {
            mapUIViews[i]->OnClick();
            return;
        }
    world().log.Warning("[UIHome] No mode " + runMode);
}

void UIHome::UpdateScreen(bool value) {
    // Leaving the screen closes whichever map list is open; a true value changes nothing here.
    if (!value) SetHideChildeScreen();
}

int UIHome::StartIndex() const {
    PlayerData* player = PlayerData::Instance();
    std::string saved;
    if (auto* im = InterfaceManager::InstanceOrNull()) saved = im->Data().selectedTeeName;
    // Row 0 also stands for no saved map and for a saved name that no row carries.
    int i = 0;
    if (!saved.empty())
        for (int r = 0; r < static_cast<int>(player->mapUIDatas.size()); ++r)
            if (player->mapUIDatas[r].enterTeeName == saved) {
                i = r;
                break;
            }
    int newMap = world().prefs().GetInt("NewMap", 0);
    world().log.Info("NewMap : " + std::to_string(newMap));
    // Gives the row after the saved one: with "NewMap" set, a saved row 1 gives 2, unless 1 is
    // LastStartRow, which goes back to 0. Until On1vs1 has set "NewMap", the result is 0.
    return newMap != 0 && i != LastStartRow ? i + 1 : 0;
}

void UIHome::OnMapUIUpdate() {
    int n = static_cast<int>(PlayerData::Instance()->mapUIDatas.size());
    int s = StartIndex();
    // The position runs from 0 to 1 over the rows: of 5 rows, start 2 gives 1/4 * 2 = 0.5. A
    // single row would divide by zero, hence the test.
    if (mapUIScroller && n > 1)
        mapUIScroller->SetHorizontalNormalizedPosition(1.f / static_cast<float>(n - 1) * s);
    if (multiCarouselView) {
        // The start index has to be in place before Setup is called.
        multiCarouselView->startIndex = s;
        multiCarouselView->Setup();
    }
    for (const auto& card : mapUIViews)
        if (card) card->UpdateMapUI(EGameType::Multiplay);
}

void UIHome::OnSingleMapUIUpdate() {
    for (const auto& card : singleUIViews)
        if (card) card->UpdateMapUI(EGameType::Singleplay);
}

void UIHome::OnUpdateMapLock() {
    for (const auto& card : mapUIViews)
        if (card) card->SetLock();
}

void UIHome::UpdateMapLockUI() {
    OnUpdateMapLock();
    OnSingleMapUIUpdate();
}

void UIHome::SetActiveMapUI() {
    // Locks are refreshed before the canvas is enabled, so the cards do not open in an outdated
    // state. The fade then undoes the one that On1vs1 played when it left the panel.
    OnUpdateMapLock();
    if (multiMapUICanvas) multiMapUICanvas->SetEnabled(true);
    OnPlayShowAnim();
}

void UIHome::SetActiveSingleMapUI() {
    OnSingleMapUIUpdate();
    if (singleMapUICanvas) singleMapUICanvas->SetEnabled(true);
}

void UIHome::Notice(const std::string& message) {
    if (notiPoup) notiPoup->Show(message, {}, false, {}, true);
}

// Decides whether the player may enter a row, with a notice for some refusals. The index is not
// checked here; On1vs1 does that before the call.
bool UIHome::PassesLock(int selectedIndex) {
    PlayerData* player = PlayerData::Instance();
    const MapUIData& row = player->mapUIDatas[selectedIndex];
    int coins = player->Coin;
    int score = player->playerInfoData.score;
    std::string feeNotice = Engine::Format("{0} : {1}", PopupText("ERROR_ENTRYFEE"), row.entryfee);
    switch (row.entryfeeCheck) {
        case EEntryfeeCheck::Score:
            // The score is tested before the coins, so a player short of both reads only about the
            // score. With 100 points required, 99 is refused and 100 passes.
            if (score < row.entryrestrictionspoint) {
                Notice(Engine::Format(PopupText("POPUP_MAP_WARINING"), row.entryrestrictionspoint));
                return false;
            }
            if (coins < row.entryfee) {
                Notice(feeNotice);
                return false;
            }
            return true;
        case EEntryfeeCheck::EntryFee:
            // Coins equal to the fee are enough. A refusal is shown only for "Quick Match"; other
            // rows are turned down without a notice.
            if (coins >= row.entryfee) return true;
            if (row.name == "Quick Match") Notice(feeNotice);
            return false;
        case EEntryfeeCheck::MovingBalloon:
        case EEntryfeeCheck::CrossTheRiver:
        case EEntryfeeCheck::DesertHighway:
            // Challenge rows depend on their own opening, not on coins or score.
            return player->IsChallengeOpen(row.entryfeeCheck);
        default:
            return true;
    }
}

void UIHome::On1vs1(int selectedIndex) {
    world().log.Info("On1vs1 " + std::to_string(selectedIndex) + " " + OnOff(toggleLongHit) + " " +
                     OnOff(toggleAddUp));
    Services::Analytics::Of(world()).LogAppEvent("MatchSearch", "");
    // Set ahead of the checks, so a tap that is turned away also counts for StartIndex.
    world().prefs().SetInt("NewMap", 1);
    PlayerData* player = PlayerData::Instance();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(player->mapUIDatas.size())) return;
    if (!PassesLock(selectedIndex)) return;
    // A copy, so the values stay the same whatever the calls below do to the player's list.
    const MapUIData row = player->mapUIDatas[selectedIndex];
    // Without a toggle the rule falls back to AddOn.
    ERuleType rule = toggleLongHit && toggleLongHit->isOn() ? ERuleType::LongHit : ERuleType::AddOn;
    player->CurrentEntryFee = row.entryfee;
    if (auto* im = InterfaceManager::InstanceOrNull())
        im->SetSelectedMapData(row.enterTeeName, rule);
    // Cleared for each new search, or ShowMatchScreen would take the screen for already shown.
    isMathced = false;
    // The panel fades; the match screen follows once it has.
    Engine::Ref<UIHome> self(this);
    auto then = [self] {
        if (self) self->ShowMatchScreen();
    };
    if (multiMapGroup)
        Engine::Tweens::Fade(*multiMapGroup, 0, PanelHideSeconds).OnComplete(then);
    else
        StartCoroutine([](std::function<void()> run) -> Engine::Routine {
            // `run` comes in as a parameter because the coroutine keeps its own copy of it; a
            // captured value would belong to the temporary lambda, which is gone before the wait
            // ends.
            co_await Engine::WaitForSeconds{PanelHideSeconds};
            run();
        }(then));
    world().log.Info(Engine::Format("{0},{1},{2},{3},{4}", static_cast<int>(row.gameType),
                                    static_cast<int>(row.modeType), ToString(rule),
                                    row.enterSceneName, row.enterTeeName));
    NetworkManager* net = Connection(world());
    if (!net) return;
    // A quick match is requested by mode and rule alone; the other types also name the scene and
    // the tee.
    if (row.gameType == EGameType::QuickMatch)
        net->StartQuickMatch(EGameType::QuickMatch, row.modeType, rule);
    else
        net->StartMatch(row.gameType, row.modeType, rule, row.enterSceneName, row.enterTeeName);
}

void UIHome::OnSingle(int selectedIndex) {
    world().log.Info("OnSingle " + std::to_string(selectedIndex) + " " + OnOff(toggleLongHit) +
                     " " + OnOff(toggleAddUp));
    Services::Analytics::Of(world()).LogAppEvent("SingleGame", "");
    PlayerData* player = PlayerData::Instance();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(player->singleMapUIData.size()))
        return;
    const MapUIData row = player->singleMapUIData[selectedIndex];
    // These four kinds can be closed for a time, and a closed one shows its remaining wait instead
    // of starting. Any other kind starts without a check.
    switch (row.entryfeeCheck) {
        case EEntryfeeCheck::MovingBalloon:
        case EEntryfeeCheck::CrossTheRiver:
        case EEntryfeeCheck::DesertHighway:
        case EEntryfeeCheck::EasyWarmUp:
            if (!player->IsChallengeOpen(row.entryfeeCheck)) {
                ShowLockPopup(selectedIndex);
                world().log.Info("On Single Lock Time");
                return;
            }
            break;
        default:
            break;
    }
    // The overlay goes up before the start is requested, so it already covers the home screen
    // while the game loads.
    if (auto* im = InterfaceManager::InstanceOrNull()) im->ShowLoading();
    if (NetworkManager* net = Connection(world()))
        net->StartSinglePlay(row.gameType, row.modeType, ERuleType::None, row.enterSceneName,
                             row.enterTeeName);
}

void UIHome::ShowLockPopup(int selectedIndex) {
    std::string timer;
    // Borrows the countdown text from the card at the same index; with no card or no timer the
    // notice ends in an empty line.
    if (selectedIndex >= 0 && selectedIndex < static_cast<int>(singleUIViews.size()))
        if (MapUIView* card = singleUIViews[selectedIndex].Get())
            if (card->textTimer) timer = card->textTimer->text;
    Notice(UiText("SINGLEPLAY_MAPUI_NEXT") + "\n" + timer);
}

void UIHome::ShowMatchScreen() {
    // The match screen opens once per search, however often this is called, until On1vs1 clears
    // the flag.
    if (isMathced) return;
    if (auto* im = InterfaceManager::InstanceOrNull()) im->Show("match", true);
    isMathced = true;
}

void UIHome::OnPlayShowAnim() {
    if (multiMapGroup) Engine::Tweens::Fade(*multiMapGroup, 1, PanelHideSeconds);
}

std::optional<SelectedMapInfo> UIHome::GetSelectedMapInfo(const std::string& name) const {
    for (const auto& card : mapUIViews)
        if (card && card->mapName == name) return card->mapInfo;
    return std::nullopt;
}

bool UIHome::IsDisplayedMapScroll() const {
    return IsShown(multiMapUICanvas) || IsShown(singleMapUICanvas);
}

void UIHome::SetHideChildeScreen() {
    // Only a canvas that is really showing is disabled; one hidden through its parent keeps its
    // enabled flag.
    if (IsShown(multiMapUICanvas)) multiMapUICanvas->SetEnabled(false);
    if (IsShown(singleMapUICanvas)) singleMapUICanvas->SetEnabled(false);
}

void UIHome::OnMacthRewardButtonClick() {
    if (!matchRewardPopup) return;
    // The same button opens and closes the popup: hidden without the animation, shown with it.
    if (matchRewardPopup->IsDisplayed())
        matchRewardPopup->Hide(false);
    else
        matchRewardPopup->Show(true);
}

void UIHome::InitFBButton() {
    PlayerData* player = PlayerData::InstanceOrNull();
    // The link button also stays visible while there is no player data to tell the login type.
    if (fbLoginButton)
        fbLoginButton->SetActive(!player || player->loginType != ELoginType::Facebook);
}

void UIHome::OnClickFacebookLink() {
    auto* login = LoginManager::InstanceOrNull();
    if (!login) return;
    Engine::Ref<UIHome> self(this);
    login->DoFacebookLink([self](bool success) {
        // The answer may come after the screen is gone, so the reference is tested first. A failed
        // link leaves the button for another try.
        if (self && success && self->fbLoginButton) self->fbLoginButton->SetActive(false);
    });
}

}  // namespace Vantor::UI
