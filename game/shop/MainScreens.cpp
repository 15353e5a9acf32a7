/*
 * Connects the account, language and social code to the widgets of the main scene. Awake registers
 * this object with the three interfaces and OnDestroy takes it out again; in between, calls are
 * passed on to the logo, the menus and the popups. There are two ways to a playable screen: Start
 * takes it when the account is already loaded, otherwise StartLogoFadeOut does after the load.
 * Widgets and managers may be absent, and calls that return bool then answer false.
 */
#include "game/shop/MainScreens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "game/shop/DailyRewardController.h"
#include "game/shop/FriendMatchPopup.h"
#include "game/shop/LoginPopup.h"
#include "game/shop/LogoScreen.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/shop/PrivacyPolicyPopup.h"
#include "game/shop/ReviewPopup.h"
#include "game/shop/UIHome.h"
#include "game/shop/UIMyBag.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/shop/UISideMenuTop.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/NoticePopup.h"

namespace Vantor::UI {

void MainScreens::Awake() {
    AccountScreens::Register(world(), *this);
    LanguageListener::Register(world(), *this);
    SocialScreens::Register(world(), social);
}

// Mirrors Awake entry by entry, so that no registration points at this object or its social member
// after they are gone.
void MainScreens::OnDestroy() {
    AccountScreens::Unregister(world(), *this);
    LanguageListener::Unregister(world(), *this);
    SocialScreens::Unregister(world(), social);
}

void MainScreens::SetMapInfoLanguage() {
    // The bag is refreshed before the check of home, since it is looked up on its own and must
    // change language even without a home screen.
    if (auto* bag = UIMyBag::Find()) bag->OnChangedLanguage();
    if (!home) return;
    home->OnMapUIUpdate();
    home->OnSingleMapUIUpdate();
}

void MainScreens::SaveLoginData() {
    if (auto* login = LoginManager::InstanceOrNull()) login->SaveLoginData();
}

// Back from a game the account is loaded already: no logo, the tabs at once.
void MainScreens::Start() {
    PlayerData* player = PlayerData::InstanceOrNull();
    // While the account is still loading the logo stays up, and the loading calls below take over
    // from here.
    if (!player || !player->IsLoadComplete()) return;
    if (logo) logo->gameObject().SetActive(false);
    Playable();
    // This scene's daily mark starts hidden: today's reward may still be open.
    if (social.dailyReward) social.dailyReward->RefreshNewMark();
    if (reviewPopup) reviewPopup->ShouldActiveReivewPopup(*player);
}

// Shared by both ways in. The menus are filled from here and not from Awake, when the account may
// not be loaded yet.
void MainScreens::Playable() {
    if (bottom) bottom->Setup();
    if (top) top->Refresh();
}

// The flag is ignored: the waiting popup is the loading display of InterfaceManager, which
// HideWaitingPopup takes down.
void MainScreens::ShowWaitingPopup(bool) {
    if (auto* im = InterfaceManager::InstanceOrNull()) im->ShowLoading();
}

void MainScreens::HideWaitingPopup(bool) {
    if (auto* im = InterfaceManager::InstanceOrNull()) im->HideLoading();
}

// False tells the caller that no error was shown, in which case this method leaves onConfirm
// uncalled.
bool MainScreens::ShowErrorPopup(const ErrorPopup& popup) {
    auto* im = InterfaceManager::InstanceOrNull();
    return im && im->ShowError(popup.message, popup.onConfirm);
}

// The argument only carries text, handlers and flags; what appears is the scene's own notice
// component, fetched from InterfaceManager. If it is missing, neither handler is called and the
// result is false.
bool MainScreens::ShowNoticePopup(const NoticePopup& popup) {
    auto* im = InterfaceManager::InstanceOrNull();
    auto* notice = im ? im->GetPopupComponent<UI::NoticePopup>() : nullptr;
    if (!notice) return false;
    notice->Show(popup.message, popup.onConfirm, popup.showRefuse, popup.onRefuse, popup.animate);
    return true;
}

// Its yes button joins the inviter's match itself, as onYes would.
bool MainScreens::ShowFriendMatchPopup(const std::string& inviterName, std::function<void()>) {
    auto* im = InterfaceManager::InstanceOrNull();
    auto* invitation = im ? im->GetPopupComponent<UI::FriendMatchPopup>() : nullptr;
    if (!invitation) return false;
    invitation->Show(true, inviterName);
    return true;
}

// A scene without the notice component counts as not showing one.
bool MainScreens::IsNoticePopupShown() {
    auto* im = InterfaceManager::InstanceOrNull();
    auto* notice = im ? im->GetPopupComponent<UI::NoticePopup>() : nullptr;
    return notice && notice->IsDisplayed();
}

// The consent question: the terms and the privacy policy, each switched on.
bool MainScreens::ShowPrivacyPopup(const std::string& id, const std::string& region,
                                   std::function<void()> onComplete) {
    world().log.Info("Privacy " + id + " " + region);
    // Here onComplete is dropped without a call, so the caller has to act on the false result. The
    // id serves only the log line; the popup receives just the region.
    if (!privacyPopup) return false;
    privacyPopup->Show(region, std::move(onComplete));
    return true;
}

// Showing the popup also clears its record of an earlier choice, so it can be offered again.
bool MainScreens::ShowLoginPopup() {
    if (!loginPopup) return false;
    loginPopup->Show(true);
    return true;
}

void MainScreens::HideCompanyPopup() {
    if (auto* im = InterfaceManager::InstanceOrNull()) im->HidePopup("CompanyPopup", false);
}

void MainScreens::SetActiveLoadingBar(bool active) {
    if (logo) logo->SetActiveLoadingBar(active);
}

void MainScreens::SetLoadingProgress(float progress) {
    if (logo) logo->SetProgress(progress);
}

// The menus are set up as the fade begins, not when it ends, so they are ready beneath the fading
// logo. Without a logo the screen still becomes playable. On a repeated call the fade is ignored,
// but the menus are set up again.
void MainScreens::StartLogoFadeOut() {
    if (logo) logo->FadeOut();
    Playable();
}

// The number passed in is not used, here and in the next three methods; the top menu is only told
// to update itself.
void MainScreens::RefreshJewelry(int) {
    if (top) top->UpdateJewelry();
}

void MainScreens::RefreshCoin(int) {
    if (top) top->UpdateCoin();
}

void MainScreens::UpdateScore(int) {
    if (top) top->UpdateScore();
}

void MainScreens::SetUserFlag(int) {
    if (top) top->SetUserFlag();
}

void MainScreens::UpdateBadge() {
    if (bottom) bottom->UpdateBadge();
}

// The caller gets no result: a scene without the reward screen leaves just the warning in the log.
void MainScreens::DrawRewardScreen(const std::vector<std::string>& itemIds, int boxType) {
    if (!RewardBoxScreen::Draw(itemIds, boxType))
        world().log.Warning("DrawRewardScreen: the scene has no reward box screen");
}

// An empty string means that no LanguageManager exists, so callers must cope with a blank text.
std::string MainScreens::PopupText(const std::string& key) {
    auto* language = LanguageManager::InstanceOrNull();
    return language ? language->GetPopupText(key) : std::string();
}

std::string MainScreens::UiText(const std::string& key) {
    auto* language = LanguageManager::InstanceOrNull();
    return language ? language->GetUIText(key) : std::string();
}

}  // namespace Vantor::UI
