/*
 * Runs a reward area with a video-ad box, a share button, a mega deal tab and child components for
 * the point box, free box and reward slots. Counts and cool-downs live in PlayerData; Update polls
 * them on a tick and redraws. In the offer flow a confirmed popup leads to a rewarded ad, a
 * finished ad to a grant request, and its reply to a reward popup whose confirm opens the next
 * offer. Callbacks that return to the panel hold a Ref and check it, since ads and replies may
 * outlast the panel.
 */
#include "game/shop/HomeRewardPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/account/IronSourceManager.h"
#include "game/account/AccountScreens.h"
#include "game/account/PlayerData.h"
#include "game/shop/AdMoviePopup.h"
#include "game/shop/FourRewardPopup.h"
#include "game/shop/FreeBox.h"
#include "game/shop/MegaDealButton.h"
#include "game/shop/RewardBox.h"
#include "game/shop/RewardListPopup.h"
#include "game/shop/RewardPointBox.h"
#include "game/shop/ShopLayout.h"
#include "game/shop/SlotInfoButton.h"
#include "game/shop/UIHome.h"
#include "game/shop/UIMyBag.h"
#include "game/ui/CommonErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/MessageBoxLayout.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/UIPopup.h"
#include "services/ads/Ads.h"

using Vantor::UI::AdMoviePopup;

namespace {

constexpr int kDayCount = 7;    // from this count the box waits for the day's reset
constexpr int kGameNeeded = 4;  // from this count a game must come between two boxes
// Upper bound of the key scan in NextVideoRewards, which normally ends sooner, at the first
// missing key.
constexpr int kMaxRewardKeys = 19;
constexpr int kBronze = 1;

PlayerData& Mirror() {
    return *PlayerData::Instance();
}

// The first part after a comma when there is one: the ball's picture among its names.
std::string BallImage(const std::string& value) {
    const auto comma = value.find(',');
    if (comma == std::string::npos) return value;
    // "a,b,c" gives "b". With a single comma, as in "a,b", there is no second one to stop at and
    // the rest of the string is taken.
    const auto next = value.find(',', comma + 1);
    return value.substr(comma + 1,
                        next == std::string::npos ? std::string::npos : next - comma - 1);
}

}  // namespace

// ---- lifetime ----

void HomeRewardPanel::Awake() {
    RewardScreens::Register(world(), *this);
}

// Undoes Awake's registration, so RewardScreens is not left with a panel that no longer exists.
void HomeRewardPanel::OnDestroy() {
    RewardScreens::Unregister(world(), *this);
}

void HomeRewardPanel::Start() {
    LoadVideo();
}

void HomeRewardPanel::Update() {
    elapseVideoAddTime += world().time.deltaTime;
    if (elapseVideoAddTime < tickVideoAddTime) return;
    // Kept before the reset because the mega deal adds up the real time between ticks, which can
    // be longer than tickVideoAddTime.
    const float elapsed = elapseVideoAddTime;
    elapseVideoAddTime = 0;
    UpdateVideoAddTimer();
    UpdateMegaDealButton(elapsed);
}

void HomeRewardPanel::UpdateMegaDealButton(float elapsed) {
    if (!megaDealButton) return;
    // Once the deal is bought the tab is switched off and the wait goes back to zero. The early
    // return keeps the lines below from turning it on again.
    if (Mirror().isBuyMegaDeal) {
        if (megaDealButton->activeInHierarchy()) {
            megaDealTime = 0;
            megaDealButton->SetActive(false);
        }
        return;
    }
    // The tick's own span, not a frame's: the wait is a second at any frame rate.
    megaDealTime += elapsed;
    // Also hides the tab while the wait is still running, so it cannot show before MegaDealWait is
    // reached.
    megaDealButton->SetActive(megaDealTime >= MegaDealWait);
}

// ---- the video-ad box ----

std::vector<std::string> HomeRewardPanel::NextVideoRewards() {
    const PlayerData& p = Mirror();
    std::vector<std::string> ids;
    for (int k = 1; k <= kMaxRewardKeys; ++k) {
        // Rewards are keyed by the number of the next box, then by position: with a count of 2 the
        // keys are "ADMOVIEREWARD-3-1", "ADMOVIEREWARD-3-2" and so on.
        const std::string key =
            "ADMOVIEREWARD-" + std::to_string(p.adMovieBoxCount + 1) + "-" + std::to_string(k);
        const std::string found = p.GetCustomDataKey(key);
        if (found.empty()) break;  // the list ends at the first key nobody carries
        ids.push_back(found);
    }
    return ids;
}

// Turns catalog ids into totals for the popups. Ids that are not in the catalog, or whose item has
// no bundle, are skipped, and classes other than currency and ball add nothing.
HomeRewardPanel::VideoReward HomeRewardPanel::SumRewards(const std::vector<std::string>& itemIds) {
    const PlayerData& p = Mirror();
    VideoReward sum;
    for (const auto& id : itemIds) {
        const Services::CatalogItem* item = p.GetCatalog(id);
        if (!item || !item->bundle) continue;
        if (item->itemClass == "currency") {
            // A currency bundle counts once: as coins when it carries GC, otherwise as jewels when
            // it carries GJ. Amounts from several bundles add up.
            const auto& vc = item->bundle->bundledVirtualCurrencies;
            if (auto gc = vc.find("GC"); gc != vc.end())
                sum.coin += gc->second;
            else if (auto gj = vc.find("GJ"); gj != vc.end())
                sum.jewelry += gj->second;
        } else if (item->itemClass == "ball") {
            const auto& items = item->bundle->bundledItems;
            if (!items.empty())
                if (auto name = p.GetCatalogCustomData(items[0], "imagename");
                    name && !name->empty())
                    sum.ballSprite = BallImage(*name);
            // The count is the number of entries in the bundle, so three bundled items give 3. It
            // is replaced, not added to, by a later ball bundle; ballRewards tells the caller that
            // there was more than one.
            sum.ballCount = static_cast<int>(items.size());
            ++sum.ballRewards;
        }
    }
    return sum;
}

void HomeRewardPanel::LoadVideo() {
    // Comes first because the reward lookup in VideoAdd depends on the box count, which should be
    // read after the day check.
    Mirror().CheckAdMoiveBoxDay();
    VideoAdd(adMoviePopup01.Get(), false);
    UpdateMovieShare();
}

// With IsAction true this offers the next reward in the given popup, provided a box is available.
// With false the popup is not opened and just the picture and amount on the box are refreshed.
void HomeRewardPanel::VideoAdd(AdMoviePopup* adMoviePopup, bool IsAction) {
    PlayerData& p = Mirror();
    const bool available = p.IsAdMovieBox();
    world().log.Info(std::string("VideoAdd IsAdMovieBox ") + (available ? "True" : "False"));
    if (!available && IsAction) return;
    const VideoReward r = SumRewards(NextVideoRewards());
    if (IsAction) {
        Engine::Ref<HomeRewardPanel> self(this);
        auto confirm = [self] {
            if (HomeRewardPanel* h = self.Get()) h->OnCompleteVideoAddPopup();
        };
        // With no popup to ask through, the flow goes straight on to the ad as if the player had
        // confirmed.
        if (adMoviePopup)
            adMoviePopup->Show(r.coin, r.jewelry, r.ballSprite, r.ballCount, r.ballRewards > 1,
                               confirm, [self] {
                                   if (HomeRewardPanel* h = self.Get()) h->OnCancelVideoAddPopup();
                               });
        else
            confirm();
    }
    // The box face has room for one currency, and jewels win: 5 jewels and 100 coins show the gem
    // and "x5".
    const bool jewels = r.jewelry >= 1;
    if (imageVideoAddItemJewelry) imageVideoAddItemJewelry->gameObject().SetActive(jewels);
    if (imageVideoAddItemCoin) imageVideoAddItemCoin->gameObject().SetActive(!jewels);
    if (textVideoAddItemCount)
        textVideoAddItemCount->text = Engine::Format("x{0}", jewels ? r.jewelry : r.coin);
}

// The tap on the video box, which starts an ad through IronSourceManager and not through the offer
// popups. Counts 0 to 6 are checked against the cool-down between boxes, 7 and up against the
// day's reset.
void HomeRewardPanel::VideoAdd() {
    PlayerData& p = Mirror();
    const bool ready = p.adMovieBoxCount < kDayCount ? p.IsAdMovieBox() : p.IsAdMovieBoxDay();
    AccountScreens& screens = AccountScreens::Of(world());
    // Put up before the ad is requested, so that the refusal branch below can take it down again.
    if (ready || p.isTestAd) screens.ShowWaitingPopup(true);
    Engine::Ref<HomeRewardPanel> self(this);
    p.a = [self] {
        if (HomeRewardPanel* h = self.Get()) h->UpdateVideoAddTimer();
    };
    // The reward goes to PlayerData directly, not through the panel, so it does not depend on the
    // panel still existing when the ad ends. A false return means no ad was started, and the
    // waiting popup has to go at once.
    if (!IronSourceManager::Instance()->ShowReward([] {
            if (auto* d = PlayerData::InstanceOrNull()) d->AdRewardBox();
        }))
        screens.HideWaitingPopup(false);
}

// Redraws the video box as ready or cooling down. It runs on the tick and also after a grant
// reply, so it must be harmless to repeat.
void HomeRewardPanel::UpdateVideoAddTimer() {
    PlayerData& p = Mirror();
    // The results are dropped on purpose: the calls are made for what they may update in
    // PlayerData before the values below are read.
    if (p.adMovieBoxCount < kDayCount)
        (void)p.IsAdMovieBox();
    else
        (void)p.IsAdMovieBoxDay();  // may start a new day
    // The count is read again here, because the calls above may have changed it and with it the
    // timer that applies.
    const bool day = p.adMovieBoxCount >= kDayCount;
    const auto span = day ? p.GetAdMovieBoxDayTime() : p.GetAdMovieBoxTime();
    // Cut to whole seconds, so with less than one second left r is 0 and the box already counts as
    // ready.
    const auto r = std::chrono::duration_cast<std::chrono::seconds>(span).count();
    if (videoAddTimer) videoAddTimer->SetActive(r > 0);
    for (auto& g : videoAddReadyObjects)
        if (g) g->SetActive(r <= 0);
    for (auto& g : videoAddCoolObjects)
        if (g) g->SetActive(r > 0);
    if (r <= 0) {
        // Up to a count of 3 a ready box is marked as new right away; from 4 on the mark waits for
        // a game. With a count of 5 and no game played, the box leaves its cooling look but
        // carries no mark.
        if (newVideoIcon)
            newVideoIcon->SetActive(p.adMovieBoxCount < kGameNeeded || p.isAdMovieBoxPlayGame);
        return;
    }
    if (newVideoIcon) newVideoIcon->SetActive(false);
    if (!textVideoAddTimer) return;
    // The two largest units are shown and the rest is dropped: 7500 seconds read "2h:5m", 125
    // seconds "2m:5s" and 45 seconds "45s".
    const long long h = r / 3600 % 24, m = r / 60 % 60, s = r % 60;
    if (h >= 1)
        textVideoAddTimer->text = Engine::Format("{0}h:{1}m", h, m);
    else if (m >= 1)
        textVideoAddTimer->text = Engine::Format("{0}m:{1}s", m, s);
    else
        textVideoAddTimer->text = Engine::Format("{0}s", s);
    if (imageVideoAddTimerGage) {
        const int cool = p.GetAdMovieBoxCoolTime(p.adMovieBoxCount == 0 ? -1 : p.adMovieBoxCount);
        // The bar shows the share still to wait, so it drains: 150 seconds left of 600 fill 0.25.
        // A cool-down of zero or less gives an empty bar and avoids the division.
        imageVideoAddTimerGage->SetFillAmount(
            cool > 0 ? static_cast<float>(r) / static_cast<float>(cool) : 0.f);
    }
}

// ---- the offer flow ----

void HomeRewardPanel::OnCompleteVideoAddPopup() {
    using Services::Ads;
    Ads& ads = Ads::Of(world());
    // With no ad loaded, a new load is started and the player gets a message. The ad is not shown
    // by itself when that load ends; the player has to ask again.
    if (!ads.IsReady(Ads::Kind::Rewarded)) {
        world().log.Error("OnCompleteVideoAddPopup : no video to show");
        ads.Load(Ads::Kind::Rewarded);
        // The qualified name calls UIPopup's own Show, without virtual dispatch.
        if (adMoviePopup04) adMoviePopup04->UIPopup::Show(true);
        return;
    }
    Engine::Ref<HomeRewardPanel> self(this);
    // Held apart from the panel, because the callback needs the ad service even when the panel is
    // gone.
    Engine::World* w = &world();
    ads.Show(Ads::Kind::Rewarded, [self, w](Ads::Result result) {
        // Loads the next ad whatever the result was, before the panel reacts, so the following
        // offer has a chance of finding one ready.
        Ads::Of(*w).Load(Ads::Kind::Rewarded);
        if (HomeRewardPanel* h = self.Get())
            h->OnCompleteVideoAdd(result == Ads::Result::Completed);
    });
}

void HomeRewardPanel::OnCompleteVideoAdd(bool result) {
    world().log.Info(std::string("OnCompleteVideoAdd ") + (result ? "True" : "False"));
    // An ad that was not watched to the end earns nothing. IsAction is false, so this refreshes
    // the box face and does not open the popup it names.
    if (!result) {
        VideoAdd(adMoviePopup03.Get(), false);
        return;
    }
    if (waittingPopup) waittingPopup->Show(true);
    Engine::Ref<HomeRewardPanel> self(this);
    // The reply goes to the other OnCompleteVideoAdd, the one with an error and a list, which also
    // hides the waiting popup shown here.
    Mirror().GetAdMovieBox(1, [self](const std::string& e, const auto& list) {
        if (HomeRewardPanel* h = self.Get()) h->OnCompleteVideoAdd(e, list);
    });
}

// Declining before a first box was earned sends nothing. Later it sends a request that differs
// from the one after a watched ad just in its first argument, and the same handler takes the
// reply.
void HomeRewardPanel::OnCancelVideoAddPopup() {
    if (Mirror().adMovieBoxCount < 1) return;
    if (waittingPopup) waittingPopup->Show(true);
    Engine::Ref<HomeRewardPanel> self(this);
    Mirror().GetAdMovieBox(-1, [self](const std::string& e, const auto& list) {
        if (HomeRewardPanel* h = self.Get()) h->OnCompleteVideoAdd(e, list);
    });
}

// Handles the reply of both requests. A missing or empty list skips the reward part but still
// reaches the last three lines; without them an error would leave the waiting popup up and the
// timer old.
void HomeRewardPanel::OnCompleteVideoAdd(const std::string& error,
                                         const std::optional<std::vector<std::string>>& listItem) {
    world().log.Info("OnCompleteVideoAdd " + error);
    if (!listItem) world().log.Info("OnCompleteVideoAdd listItem NULL");
    if (listItem && !listItem->empty()) {
        for (const auto& id : *listItem) world().log.Info("OnCompleteVideoAdd : " + id);
        // Three or more items also get the full reward screen; one or two are shown just in the
        // popup below.
        if (listItem->size() >= 3) AccountScreens::Of(world()).DrawRewardScreen(*listItem, kBronze);
        const VideoReward r = SumRewards(*listItem);
        Engine::Ref<HomeRewardPanel> self(this);
        // This popup links one round to the next: confirm leads to another offer, cancel to the
        // same path as declining an offer.
        if (adMoviePopup02)
            adMoviePopup02->Show(
                r.coin, r.jewelry, r.ballSprite, r.ballCount, false,
                [self] {
                    if (HomeRewardPanel* h = self.Get()) h->OnNextVideoAddRewardPopup();
                },
                [self] {
                    if (HomeRewardPanel* h = self.Get()) h->OnCancelVideoAddPopup();
                });
        if (textVideoAddReward) {
            // One currency is named, jewels before coins. A reward with neither, such as balls
            // alone, clears the text, so an earlier amount does not stay.
            textVideoAddReward->text =
                r.jewelry > 0
                    ? Engine::Format(Vantor::UI::UIPopup::UIText("VIDEOADD_REWARD_JEWELRY"),
                                     r.jewelry)
                : r.coin > 0
                    ? Engine::Format(Vantor::UI::UIPopup::UIText("VIDEOADD_REWARD_COIN"), r.coin)
                    : std::string();
            textVideoAddReward->gameObject().SetActive(true);
        }
    }
    VideoAdd(adMoviePopup02.Get(), false);
    if (waittingPopup) waittingPopup->Hide(false);
    UpdateVideoAddTimer();
}

// Closes the loop of the offer flow. If the next box is still cooling down, VideoAdd returns
// before it opens the popup, and the round ends here.
void HomeRewardPanel::OnNextVideoAddRewardPopup() {
    VideoAdd(adMoviePopup03.Get(), true);
}

// ---- movie share ----

void HomeRewardPanel::UpdateMovieShare() {
    const PlayerData& p = Mirror();
    // Visible while the share offer is active and has not been used yet.
    if (movieShareButton) movieShareButton->SetActive(!p.IsMovieShare() && p.IsActiveMovieShare());
}

void HomeRewardPanel::OnClickMoveShare() {
    if (!movieSharePopup) return;
    Engine::Ref<HomeRewardPanel> self(this);
    movieSharePopup->Show(
        [self] {
            if (HomeRewardPanel* h = self.Get()) h->OnClickMoveShareYes();
        },
        true);
}

void HomeRewardPanel::OnClickMoveShareYes() {
    Mirror().OnClickGameMovieShareURL();
    if (movieSharePopup) movieSharePopup->Hide(false);
}

void HomeRewardPanel::UpdateMovieShare(int iJewelry, int iCoin) {
    // The button is refreshed before the early return, so it is right even when there is no popup
    // to show the reward in.
    UpdateMovieShare();
    auto* im = Vantor::InterfaceManager::InstanceOrNull();
    auto* popup = im ? im->GetPopupComponent<Vantor::UI::RewardPopup>() : nullptr;
    if (!popup) return;
    // One currency is shown, jewels first: 10 jewels and 500 coins show just the 10 jewels. With
    // neither above zero the popup is set up with empty texts.
    if (iJewelry > 0)
        popup->Setup(Vantor::UI::RewardPopup::JewelClass, std::to_string(iJewelry));
    else if (iCoin > 0)
        popup->Setup(Vantor::UI::RewardPopup::CoinClass, std::to_string(iCoin));
    else
        popup->Setup("", "");
}

void HomeRewardPanel::OnClickRewardList() {
    if (rewardListPopup) rewardListPopup->Show(true);
}

// ---- what the account layer redraws ----

bool HomeRewardPanel::ShowPopup(const std::string& id, bool animate) {
    auto* im = Vantor::InterfaceManager::InstanceOrNull();
    return im && im->ShowPopup(id, animate);
}

// Redraws the slots at once after a change in the account, without waiting for their own updates.
void HomeRewardPanel::UpdateRewardBox() {
    for (auto& box : listrewardBoxs)
        if (box) box->UpdateTick();
}

void HomeRewardPanel::RefreshBag() {
    // The bag is looked up on each call and not kept, so nothing happens when there is none at
    // that moment.
    if (auto* bag = Vantor::UI::UIMyBag::Find()) bag->OnUpdateBag();
}

void HomeRewardPanel::UpdateRewardPointBox() {
    if (rewardPointBox) rewardPointBox->UpdateTick();
}

// ---- the look ----

HomeRewardPanel* HomeRewardPanel::Create(Engine::World& world, Engine::GameObject* parent,
                                         Engine::GameObject* popupParent) {
    using L = ShopLayout;
    Engine::GameObject* root = L::Object(world, "HomeRewards", parent, {0, -345}, {1080, 700});
    auto* panel = root->AddComponent<HomeRewardPanel>();
    Engine::Ref<HomeRewardPanel> self(panel);
    // Wraps a member function without arguments as a click action that does nothing once the panel
    // is gone.
    auto tap = [self](void (HomeRewardPanel::*action)()) {
        return [self, action] {
            if (HomeRewardPanel* h = self.Get()) (h->*action)();
        };
    };

    // Popups first: the slots point at the detail popup.
    auto* four = Vantor::UI::FourRewardPopup::Build(world, popupParent);
    four->id = "fourRewardPopup";
    panel->fourRewardPopup = four;
    const char* offers[] = {"adMoviePopup01", "adMoviePopup02", "adMoviePopup03"};
    // Pointers to the three members, in the same order as the ids above, so the loop can build
    // each popup and store it by index.
    Engine::Ref<AdMoviePopup>* slots[] = {&panel->adMoviePopup01, &panel->adMoviePopup02,
                                          &panel->adMoviePopup03};
    for (int i = 0; i < 3; ++i) {
        auto* offer =
            AdMoviePopup::Build(world, popupParent, offers[i],
                                i == 1 ? "POPUP_REWARD_TITLE" : "VIDEOADD_REWARD_RECEIVE");
        offer->id = offers[i];
        *slots[i] = offer;
    }
    auto* noVideo = Vantor::UI::CommonErrorPopup::Build(world, popupParent);
    noVideo->id = "adMoviePopup04";
    if (noVideo->messageText)
        noVideo->messageText->text = Vantor::UI::UIPopup::UIText("ADVIDEONOTREADY_POPUP_DESC");
    panel->adMoviePopup04 = noVideo;
    auto* list = Vantor::UI::RewardListPopup::Build(world, popupParent, 6);
    list->id = "rewardListPopup";
    panel->rewardListPopup = list;
    // Each of the six popups has its id by now, the kind of key ShowPopup hands to the manager.
    // The list names its element type because the pointers are of different classes and no common
    // type could be deduced.
    if (auto* im = Vantor::InterfaceManager::InstanceOrNull())
        for (Vantor::UI::UIPopup* p : std::initializer_list<Vantor::UI::UIPopup*>{
                 four, panel->adMoviePopup01.Get(), panel->adMoviePopup02.Get(),
                 panel->adMoviePopup03.Get(), noVideo, list})
            im->RegisterPopup(p);

    // Point box, video box and free box in a row; the four slots under them.
    panel->rewardPointBox = RewardPointBox::Create(world, root, {-360, 200});
    panel->freeBox = FreeBox::Create(world, root, {360, 200});
    // The parameter type of tap picks the VideoAdd without arguments, the one meant for a tap,
    // from the two overloads.
    Engine::GameObject* video = L::Button(world, "VideoBox", root, {0, 200}, {300, 300},
                                          "panel_card", tap(&HomeRewardPanel::VideoAdd));
    // The button comes with its own caption, which is hidden because the box has separate labels.
    video->Find("Text")->SetActive(false);
    L::Picture(world, "Box", video, {0, 30}, {170, 170}, "box_common");
    Engine::GameObject* ready = L::Object(world, "Ready", video, {0, -100}, {280, 60});
    panel->imageVideoAddItemCoin = L::Picture(world, "Coin", ready, {-50, 0}, {56, 56}, "Coin");
    panel->imageVideoAddItemJewelry =
        L::Picture(world, "Gem", ready, {-50, 0}, {56, 56}, "Jewelry");
    panel->textVideoAddItemCount = L::Label(world, "Count", ready, {30, 0}, {140, 56}, 38);
    // Ready and the timer below share one place at y -100. UpdateVideoAddTimer never has both on,
    // since one needs r above zero and the other zero or less.
    panel->videoAddReadyObjects.emplace_back(ready);
    Engine::GameObject* cool = L::Object(world, "Cool", video, {0, 30}, {170, 170});
    L::Picture(world, "Shade", cool, {0, 0}, {170, 170}, "panel_dark")->SetAlpha(0.35f);
    panel->videoAddCoolObjects.emplace_back(cool);
    Engine::GameObject* timer = L::Object(world, "Timer", video, {0, -100}, {280, 60});
    L::Picture(world, "GageBack", timer, {0, -34}, {240, 14}, "panel_dark");
    panel->imageVideoAddTimerGage =
        L::Picture(world, "Gage", timer, {0, -34}, {236, 10}, "btn_primary");
    // Lets the sprite stretch to the full 236 by 10 bar. The filled type set next is what makes
    // SetFillAmount cut its width.
    panel->imageVideoAddTimerGage->preserveAspect = false;
    panel->imageVideoAddTimerGage->type = Engine::Image::Type::Filled;
    panel->imageVideoAddTimerGage->fillMethod = Engine::Image::FillMethod::Horizontal;
    panel->textVideoAddTimer = L::Label(world, "Time", timer, {0, 6}, {280, 50}, 36);
    panel->textVideoAddTimer->fontStyle = Engine::Text::FontStyle::Bold;
    panel->videoAddTimer = timer;
    Engine::GameObject* fresh = L::Object(world, "New", video, {110, 120}, {90, 50});
    fresh->AddComponent<Engine::Image>()->sprite = "btn_danger";
    L::Label(world, "Text", fresh, {0, 0}, {90, 50}, 28, Engine::Color::white())->text = "NEW";
    panel->newVideoIcon = fresh;
    L::Button(world, "List", video, {-115, 120}, {64, 64}, "btn_primary",
              tap(&HomeRewardPanel::OnClickRewardList), "?");
    panel->movieShareButton = L::Button(world, "MovieShare", root, {440, 360}, {160, 80},
                                        "btn_warning", tap(&HomeRewardPanel::OnClickMoveShare),
                                        Vantor::UI::UIPopup::UIText("VIDEO_SHARE_POPUP_ OK"));

    for (int i = 0; i < PlayerData::RewardBoxMax; ++i) {
        // Slots stand 252 apart: i from 0 to 3 gives x -378, -126, 126 and 378, centred on the
        // panel.
        RewardBox* box =
            RewardBox::Create(world, root, i, {-378.f + 252.f * static_cast<float>(i), -180});
        // The slots share one detail popup, which tells them apart by the index given to Show.
        box->uITimeClearOpenPopup = four;
        panel->listrewardBoxs.emplace_back(box);
    }
    // Over the first slot's corner; its bubble over the slots.
    Vantor::UI::SlotInfoButton::Build(world, root, {-440, 0}, SlotWinningCount);

    // The mega deal's tab slides in from the screen's left edge to beside the entry buttons
    // (above this panel, under the map panels as it is); it opens the home screen's offer.
    Engine::Ref<Vantor::UI::UIHome> home(parent ? parent->GetComponent<Vantor::UI::UIHome>()
                                                : nullptr);
    // Both positions have y 590, so the tab moves sideways by 190. If the parent is null or has no
    // UIHome, home is empty and a tap does nothing. UpdateMegaDealButton decides from the first
    // tick on whether the tab is visible.
    panel->megaDealButton = MegaDealButton::Build(world, root, {-680, 590}, {-490, 590}, [home] {
        if (home) home->ShowMegaDealOffer();
    });
    return panel;
}
