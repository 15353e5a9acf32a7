/*
 * Finds a scene's screens and popups by id or component type and decides which is on display and
 * which the back key closes. Awake registers the object with its World and reads the saved record,
 * Start prepares the event system and initializes the listed entries, and OnDestroy saves the
 * record. The current screen is tracked by name in DisplayedScreenName, while open popups sit in
 * displayedPopupList, which Update consults on a back key. The match works on the same lists
 * through the MatchScreens overrides, whose bool results from the Show calls and HideLoadingThen
 * say whether a component was there to take the request.
 */
#include "game/ui/InterfaceManager.h"

#include <algorithm>
#include <cmath>

#include "engine/files/RecordFile.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tweens.h"
#include "game/core/GameSetting.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/ReturnMainPopup.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIRewardScreen.h"

namespace Vantor {

namespace {

// In seconds. The slide tweens and the delayed switch-off in ShowOverlay share it, so the old
// screen stays active until its slide has run.
constexpr float SlideDuration = 0.3f;

// Takes `id` by value because the routine outlives the caller's string. The popup is looked up
// only after the wait, so the entry listed at that moment is the one hidden, and a manager
// destroyed meanwhile ends the routine quietly.
Engine::Routine HidePopupAfter(Engine::Ref<InterfaceManager> im, std::string id, float duration,
                               bool bAnimation) {
    co_await Engine::WaitForSeconds{duration};
    if (im) im->HidePopup(id, bAnimation);
}

Engine::Routine DeactivateAfter(Engine::Ref<Engine::GameObject> screen, float duration) {
    co_await Engine::WaitForSeconds{duration};
    if (screen) screen->SetActive(false);
}

// Also false while no GameSetting exists, so callers need no null check of their own.
bool SignedIn() {
    auto* setting = GameSetting::InstanceOrNull();
    return setting && setting->IsLogined();
}

}  // namespace

void InterfaceManager::Awake() {
    SingletonComponent::Awake();
    if (isInstance) return;
    MatchScreens::Register(world(), *this);
    LoadInterfaceData();
}

void InterfaceManager::OnDestroy() {
    MatchScreens::Unregister(world(), *this);
    // Without a load, `data` holds just defaults, and writing them would replace the stored
    // record.
    if (dataLoaded_) SaveInterfaceData();
}

void InterfaceManager::LoadInterfaceData() {
    data = {};
    // Cleared again on failure, so fields filled before a read broke off do not survive.
    if (!Engine::LoadRecord(world().dataFolder(), DataFileName, data, world().log)) data = {};
    // Set even when the read failed, so a first run still gets its record written in OnDestroy.
    dataLoaded_ = true;
}

void InterfaceManager::SaveInterfaceData() {
    Engine::SaveRecord(world().dataFolder(), DataFileName, data, world().log);
}

void InterfaceManager::Start() {
    SetupEventSystem();
    // With no name set, the first Show has no earlier screen to hide.
    DisplayedScreenName.clear();
    // Screen i, then popup i: the order the scenes were laid out in.
    for (size_t i = 0; i < std::max(uiList.size(), popupList.size()); ++i) {
        // The lists may differ in length: with 3 screens and 5 popups there are five passes, the
        // last two for popups alone.
        if (i < uiList.size() && uiList[i]) uiList[i]->Initialize();
        if (i < popupList.size() && popupList[i]) popupList[i]->Initialize();
    }
    // Comes after the loop, so a listed popup has been initialized before it is hidden.
    if (type == EInterfaceType::Main && SignedIn()) {
        HidePopup("CompanyPopup", false);
        if (UI::UIBase* logo = GetUI("Logo")) logo->gameObject().SetActive(false);
    }
}

void InterfaceManager::SetupEventSystem() {
    if (!eventSystem) eventSystem = Engine::EventSystem::Current(world());
    Engine::EventSystem* events = eventSystem.Get();
    if (!events) return;
    // The threshold is kept in centimetres and converted with the screen's dpi, so a drag takes a
    // similar finger travel on dense and coarse displays.
    events->pixelDragThreshold =
        Engine::EventSystem::DragThresholdPixels(dragThresholdCM, Engine::Screen::Of(world()).dpi);
    world().log.Info("InterfaceManager pixelDragThreshold " +
                     std::to_string(events->pixelDragThreshold));
}

// The back key closes the top popup; with none open the scene's escape handlers
// take it. A key nobody here wants stays latched for the match and the app.
void InterfaceManager::Update() {
    Engine::Input& input = world().GetSystem<Engine::Input>();
    if (!input.backKeyPending()) return;
    if (CloseTopPopup()) {
        input.TakeBackKey();
    } else if (!IsDisplayedPopup() && !onEscapeEvents.Empty()) {
        // Taken before the handlers run, so this press is no longer pending when they look at the
        // input.
        input.TakeBackKey();
        onEscapeEvents.Invoke();
    }
}

// The pointers are borrowed: they hold only as long as the screens live, so use them at once
// rather than keeping them.
std::vector<UI::UIBase*> InterfaceManager::Screens() const {
    std::vector<UI::UIBase*> screens;
    for (const auto& u : uiList)
        if (u) screens.push_back(u.Get());
    return screens;
}

// True means the popup component exists, not that the text appeared: NoticePopup drops the call
// while it is shown or when the text is empty.
bool InterfaceManager::ShowNotice(const std::string& text, std::function<void()> confirm) {
    auto* popup = GetPopupComponent<UI::NoticePopup>();
    if (popup) popup->Show(text, std::move(confirm), false, {}, true);
    return popup;
}

bool InterfaceManager::ShowError(const std::string& text, std::function<void()> confirm) {
    auto* popup = GetPopupComponent<UI::ErrorPopup>();
    if (popup) popup->Show(text, std::move(confirm));
    return popup;
}

bool InterfaceManager::ShowReturnMain() {
    auto* popup = GetPopupComponent<ReturnMainPopup>();
    if (popup) popup->Show(true);
    return popup;
}

// On false, `then` has not been called and will not be, so the caller must go on by itself.
bool InterfaceManager::HideLoadingThen(std::function<void()> then) {
    auto* loading = GetUIComponent<UI::UILoading>();
    if (loading) loading->Hide(then);
    return loading;
}

void InterfaceManager::ShowOpponentLeft() {
    if (auto* reward = GetUIComponent<UI::UIRewardScreen>("reward")) reward->OnDisconnectUI();
}

// Gives an empty text when there is no LanguageManager, which ShowNotice in turn does not display.
std::string InterfaceManager::PopupText(const std::string& key) const {
    auto* lm = LanguageManager::InstanceOrNull();
    return lm ? lm->GetPopupText(key) : std::string();
}

void InterfaceManager::RefreshTexts() {
    if (auto* lm = LanguageManager::InstanceOrNull()) lm->DoChangedText();
}

// A miss is logged as an error, so ShowOverlay, for which a missing previous screen is normal,
// scans the list itself.
UI::UIBase* InterfaceManager::GetUI(const std::string& id) const {
    for (const auto& u : uiList)
        if (u && u->id == id) return u.Get();
    world().log.Error("[InterfaceManager] Find not '" + id + "' UI class");
    return nullptr;
}

UI::UIPopup* InterfaceManager::GetPopup(const std::string& id) const {
    for (const auto& p : popupList)
        if (p && p->id == id) return p.Get();
    world().log.Error("[InterfaceManager] Find not '" + id + "' Popup class");
    return nullptr;
}

void InterfaceManager::SetUI(const std::string& id, UI::UIBase* uIBase) {
    for (auto& u : uiList)
        if (u && u->id == id) {
            // Only the slot changes; neither screen is shown or hidden. Lookups compare the id the
            // new screen carries, so it must equal `id` to be found under it again.
            u = uIBase;
            return;
        }
    world().log.Error("[InterfaceManager] Find not '" + id + "' UI class");
}

UI::UIBase* InterfaceManager::Show(const std::string& id, bool bOverlay) {
    UI::UIBase* screen = GetUI(id);
    // Leaves before anything changes, so an unknown id keeps the current screen on display.
    if (!screen) return nullptr;
    // Must come before the new screen is switched on: showing the screen already displayed turns
    // it off and on again, and in the reverse order it would end up hidden.
    if (!bOverlay && !DisplayedScreenName.empty()) Hide(DisplayedScreenName);
    screen->SetDisplayed(true);
    DisplayedScreenName = id;
    screen->gameObject().SetActive(true);
    return screen;
}

void InterfaceManager::Hide(const std::string& id) {
    if (UI::UIBase* screen = GetUI(id)) {
        screen->SetDisplayed(false);
        screen->gameObject().SetActive(false);
    }
}

UI::UIBase* InterfaceManager::ShowOverlay(const std::string& id, bool bAnimation) {
    // Null here means already on display, so a caller cannot read null as a missing screen.
    if (id == DisplayedScreenName) return nullptr;
    UI::UIBase* screen = GetUI(id);
    if (!screen) return nullptr;
    PrevDisplayedScreenName = DisplayedScreenName;
    UI::UIBase* previous = nullptr;
    for (const auto& u : uiList)
        if (u && u->id == PrevDisplayedScreenName) {
            previous = u.Get();
            break;
        }
    screen->SetDisplayed(true);
    DisplayedScreenName = id;
    screen->gameObject().SetActive(true);
    if (!bAnimation) return screen;
    // The new screen slides in from its side and pushes the old one out the other.
    if (Engine::RectTransform* rt = screen->RectTr()) {
        // The sign of the start position picks the direction. A screen waiting at x = -1080 gives
        // side -1, so it moves right to 0 while a previous screen 1080 wide moves to +1080. A
        // start at 0 counts as the right side.
        const float side = rt->anchoredPosition().x < 0 ? -1.f : 1.f;
        Engine::Tweens::AnchorPosX(*rt, 0, SlideDuration);
        if (Engine::RectTransform* prev = previous ? previous->RectTr() : nullptr)
            Engine::Tweens::AnchorPosX(*prev, -side * prev->width(), SlideDuration);
    }
    // Switching the old screen off at once would make it vanish before its slide could be seen.
    if (previous) StartCoroutine(DeactivateAfter(&previous->gameObject(), SlideDuration));
    return screen;
}

// Does not touch the back-key stack itself; NoticePopup, for one, enters it from its own Open.
UI::UIPopup* InterfaceManager::ShowPopup(const std::string& id, bool bAnimation) {
    UI::UIPopup* p = GetPopup(id);
    if (p) p->Show(bAnimation);
    return p;
}

void InterfaceManager::HidePopup(const std::string& id, bool bAnimation) {
    if (UI::UIPopup* p = GetPopup(id)) p->Hide(bAnimation);
}

void InterfaceManager::ShowAndHidePopup(const std::string& id, float duration, bool isShowAnim,
                                        bool isHideAnim) {
    ShowPopup(id, isShowAnim);
    StartCoroutine(HidePopupAfter(this, id, duration, isHideAnim));
}

void InterfaceManager::ShowLoading() {
    if (auto* l = GetUIComponent<UI::UILoading>()) l->Show();
}

void InterfaceManager::HideLoading() {
    if (auto* l = GetUIComponent<UI::UILoading>()) l->Hide({});
}

void InterfaceManager::SetGroupAlpha(float alpha) {
    for (const auto& g : canvasGroups)
        if (g) g->SetAlpha(alpha);
}

void InterfaceManager::SetSelectedMapData(const std::string& teeName, ERuleType ruleType) {
    data.selectedTeeName = teeName;
    data.selectedRuleType = ruleType;
}

void InterfaceManager::OnSceneChanged() {
    if (!SignedIn()) return;
    sceneChagnedEvents.Invoke();
    HidePopup("CompanyPopup", false);
}

// A popup destroyed while open would block the back key for the rest of the
// scene; its entry goes instead.
void InterfaceManager::DropClosedEntries() {
    std::erase_if(displayedPopupList, [](const auto& p) { return !p; });
}

// Entries of destroyed popups are ignored but stay in the list, as a const method cannot drop
// them; AddDisplayedPopup and DoHidePopup clear them out.
bool InterfaceManager::IsDisplayedPopup() const {
    return std::any_of(displayedPopupList.begin(), displayedPopupList.end(),
                       [](const auto& p) { return bool(p); });
}

// Does not look for duplicates, so a popup should be added once per opening; RemoveDisplayedPopup
// erases a single entry.
void InterfaceManager::AddDisplayedPopup(UI::UIPopup* popup) {
    DropClosedEntries();
    displayedPopupList.emplace_back(popup);
}

// Marks the popup as closed even when it is not on the stack, so calling it a second time is
// harmless to the list.
void InterfaceManager::RemoveDisplayedPopup(UI::UIPopup* popup) {
    if (!popup) return;
    popup->SetDisplayed(false);
    auto it = std::find_if(displayedPopupList.begin(), displayedPopupList.end(),
                           [&](const auto& p) { return p.Get() == popup; });
    if (it != displayedPopupList.end()) displayedPopupList.erase(it);
}

void InterfaceManager::DoHidePopup() {
    DropClosedEntries();
    if (displayedPopupList.empty()) return;
    // A copy, not a reference into the list: Hide may erase the entry or destroy the popup, and
    // the Ref still tells which happened.
    Engine::Ref<UI::UIPopup> top = displayedPopupList.back();
    top->Hide(false);
    // Covers a Hide that leaves the entry in place; if it is already erased, the search just finds
    // nothing.
    if (top) RemoveDisplayedPopup(top.Get());
}

bool InterfaceManager::CloseTopPopup() {
    if (!IsDisplayedPopup()) return false;
    DoHidePopup();
    return true;
}

// Ordered from the bottom of the stack to the top, so the popup the back key closes next is the
// last.
std::vector<UI::UIPopup*> InterfaceManager::DisplayedPopups() const {
    std::vector<UI::UIPopup*> out;
    for (const auto& p : displayedPopupList)
        if (p) out.push_back(p.Get());
    return out;
}

// Compares objects, not ids: two screens sharing an id are both listed, and lookups by id return
// the earlier one.
void InterfaceManager::RegisterUI(UI::UIBase* ui) {
    for (const auto& listed : uiList)
        if (listed.Get() == ui) return;
    uiList.emplace_back(ui);
}

}  // namespace Vantor
