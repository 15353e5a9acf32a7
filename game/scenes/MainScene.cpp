/*
 * Builds the main scene in code: MainScene::Build creates the canvases, the bars, the tab screens,
 * the match screen and the popups, and the helpers in the unnamed namespace make the single
 * pieces. Order carries much of the wiring: the bottom bar comes before the top bar and the tabs,
 * which both link to it, and the match screen comes after the tabs because it takes the home tab.
 * Screens are given an id and registered with the scene's InterfaceManager, where handlers can
 * look them up later. Register hooks Build to the scene manager and installs the account's
 * connection and match-making pieces.
 */
#include "game/scenes/MainScene.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/account/AccountMatchMaking.h"
#include "game/account/AccountNetworkConnection.h"
#include "game/account/LoginInfo.h"
#include "game/account/LoginManager.h"
#include "game/account/PlayerData.h"
#include "game/core/ContentRoot.h"
#include "game/core/GameSetting.h"
#include "game/net/NetworkManager.h"
#include "game/scenes/FirstStartConnection.h"
#include "game/scenes/IntroScene.h"
#include "game/scenes/MatchCourses.h"
#include "game/scenes/SceneWidgets.h"
#include "game/shop/CarouselView.h"
#include "game/shop/CompanyPopup.h"
#include "game/shop/DailyRewardController.h"
#include "game/shop/FriendMatchPopup.h"
#include "game/shop/HomeRewardPanel.h"
#include "game/shop/LoginPopup.h"
#include "game/shop/LogoScreen.h"
#include "game/shop/MainScreens.h"
#include "game/shop/MainShopScreens.h"
#include "game/shop/MapUIView.h"
#include "game/shop/MatchRewardPopup.h"
#include "game/shop/RewardBoxScreen.h"
#include "game/shop/OptionPopup.h"
#include "game/shop/PrivacyPolicyPopup.h"
#include "game/shop/ProfilePopup.h"
#include "game/shop/ReviewPopup.h"
#include "game/shop/ShopMessageBox.h"
#include "game/shop/UIAchivement.h"
#include "game/shop/MenuEnhancedScroller.h"
#include "game/shop/UIHome.h"
#include "game/shop/UILeaderboard.h"
#include "game/shop/UIMailBox.h"
#include "game/shop/UIMatch.h"
#include "game/shop/UIMyBag.h"
#include "game/shop/UISideMenuBottom.h"
#include "game/shop/UIShop.h"
#include "game/shop/UISideMenuTop.h"
#include "game/shop/UITip.h"
#include "game/texts/ContextComponent.h"
#include "game/texts/ContextGroup.h"
#include "game/texts/LanguageManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/InterfaceManager.h"
#include "game/ui/LabelFit.h"
#include "game/ui/NoticePopup.h"
#include "game/ui/RewardPopup.h"
#include "game/ui/UILoading.h"
#include "services/device/Device.h"

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::World;

namespace Vantor {

namespace {

// The look's colours.
constexpr Color kSkyTop{0x4F / 255.f, 0xA3 / 255.f, 0xE8 / 255.f, 1};
constexpr Color kHorizon{0xBF / 255.f, 0xE3 / 255.f, 0xFA / 255.f, 1};
constexpr Color kFairway{0x6C / 255.f, 0xC2 / 255.f, 0x4A / 255.f, 1};
constexpr Color kRough{0x3E / 255.f, 0x9B / 255.f, 0x3A / 255.f, 1};
constexpr Color kTextDark{0x1E / 255.f, 0x2A / 255.f, 0x38 / 255.f, 1};
constexpr Color kNavy{0x1E / 255.f, 0x3A / 255.f, 0x5F / 255.f, 1};
constexpr Color kCoin{0xFF / 255.f, 0xC9 / 255.f, 0x33 / 255.f, 1};
constexpr Color kDanger{0xE5 / 255.f, 0x48 / 255.f, 0x4D / 255.f, 1};
constexpr Color kPrimary{0x2E / 255.f, 0x7D / 255.f, 0xF6 / 255.f, 1};

// The tag of elements a tab swipe must not start on.
constexpr const char* kHoldsTabs = "Ignore Raycaster";

// Heights of the bars on the reference (the safe margins included).
constexpr float kTopBarHeight = 260;
// MainScene::Build insets the tab area by both bar heights, so changing either one resizes the tab
// screens along with the bar.
constexpr float kBottomBarHeight = 260;
// The carousel's cards and their spacing.
constexpr Vector2 kMapCardSize{640, 900};
// Measured from centre to centre: with cards 640 wide, 700 leaves a gap of 60 between neighbours.
constexpr float kMapCardSpacing = 700;

// Held by the world rather than by the scene's objects, so the flag is still set when the scene is
// built again and the games of the map rows are prepared just once.
struct Statics {
    bool gamesPrepared = false;
};

// Falls back to the key itself when there is no language manager or it has no text for the key, so
// a missing translation shows up as its key instead of a blank label.
std::string Text(const std::string& key) {
    auto* language = LanguageManager::InstanceOrNull();
    std::string text = language ? language->GetUIText(key) : std::string();
    return text.empty() ? key : text;
}

RectTransform* Place(GameObject* g, Vector2 anchorMin, Vector2 anchorMax, Vector2 at,
                     Vector2 size) {
    return SceneWidgets::Place(g, anchorMin, anchorMax, at, size);
}

// A full-size child, offset from its parent's edges.
GameObject* Fill(World& w, GameObject* parent, const std::string& name, float left = 0,
                 float bottom = 0, float right = 0, float top = 0) {
    GameObject* g = Engine::CreateUiObject(w, name, parent);
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({left, bottom});
    // The maximum offset is measured from the parent's top right corner, so the insets go in
    // negated: the tab area, with a top inset of 260, gets a y of -260 here.
    rt->SetOffsetMax({-right, -top});
    return g;
}

// The one anchor is used as both minimum and maximum, which pins the picture to a point of its
// parent; it keeps `size` however the parent stretches.
Engine::Image* Picture(World& w, GameObject* parent, const std::string& name,
                       const std::string& sprite, Vector2 anchor, Vector2 at, Vector2 size,
                       Color color = Color::white()) {
    Engine::Image* image = SceneWidgets::Panel(w, parent, name, sprite, color);
    Place(&image->gameObject(), anchor, anchor, at, size);
    return image;
}

Engine::Text* Label(World& w, GameObject* parent, const std::string& name, const std::string& text,
                    int size, Vector2 anchor, Vector2 at, Vector2 box, Color color = kTextDark) {
    GameObject* g = Engine::CreateUiObject(w, name, parent);
    Place(g, anchor, anchor, at, box);
    auto* t = g->AddComponent<Engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = Engine::TextAnchor::MiddleCenter;
    t->color = color;
    // Labels take no pointer hits, so a press on a caption goes to the button or card drawn
    // beneath it.
    t->raycastTarget = false;
    return t;
}

// A label that shows the UI text of `key` and follows the language.
Engine::Text* Caption(World& w, GameObject* parent, const std::string& name, const std::string& key,
                      int size, Vector2 anchor, Vector2 at, Vector2 box, Color color = kTextDark) {
    // The text is looked up right away, so the label is correct before any change of language. The
    // context component keeps the key together with the label, which is what lets a later change
    // fill it again; a plain Label has no key and keeps its text.
    Engine::Text* t = Label(w, parent, name, Text(key), size, anchor, at, box, color);
    auto* context = t->gameObject().AddComponent<ContextComponent>();
    context->id = key;
    context->text = t;
    return t;
}

Engine::Button* MakeButton(World& w, GameObject* parent, const std::string& name,
                           const std::string& sprite, Vector2 anchor, Vector2 at, Vector2 size,
                           std::function<void()> onClick) {
    GameObject* g = Engine::CreateUiObject(w, name, parent);
    Place(g, anchor, anchor, at, size);
    // The image on the same object gives the button both its look and the area that takes the
    // pointer.
    auto* image = g->AddComponent<Engine::Image>();
    image->sprite = sprite;
    auto* button = g->AddComponent<Engine::Button>();
    button->onClick.Add(std::move(onClick));
    return button;
}

// A reference that reaches a component of the scene only while it lives.
template <class T, class F>
std::function<void()> Call(T* target, F f) {
    Engine::Ref<T> ref(target);
    // Reference and function are captured by value, so the handler can be stored in a button or an
    // event that outlives the target; once the target is gone, the call does nothing.
    return [ref, f] {
        if (T* t = ref.Get()) f(*t);
    };
}

// A tab with nothing of its own yet: its title on the sky.
UI::UIBase* PlainTab(World& w, GameObject* root, const std::string& caption) {
    Caption(w, root, "Title", caption, 72, {0.5f, 1}, {0, -120}, {900, 120}, Color::white());
    // A bare UIBase is enough for MainScene::Build to give the tab an id, register it and place it
    // in the row of tabs.
    return root->AddComponent<UI::UIBase>();
}

// One 1-vs-1 map card on the carousel's content.
UI::MapUIView* MakeMapCard(World& w, GameObject* content, int index, const MapUIData& row,
                           UI::UIHome* home, float viewHalf) {
    GameObject* card = Engine::CreateUiObject(w, "Map_" + std::to_string(index), content);
    auto* rt = card->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(kMapCardSize);
    // Cards hang from the content's left edge, and the first one sits half a view in, so it is
    // centred while the content is unscrolled. With a view 1080 wide, `viewHalf` is 540 and cards
    // 0, 1 and 2 stand at 540, 1240 and 1940. MakeHome sizes the content to match, so the two
    // formulas have to change together.
    rt->SetAnchoredPosition({viewHalf + index * kMapCardSpacing, 0});
    auto* background = card->AddComponent<Engine::Image>();
    background->sprite = "panel_card";
    auto* view = card->AddComponent<UI::MapUIView>();
    view->mapUIIndex = index;
    view->mapName = row.enterTeeName;
    view->uIHome = home;
    card->AddComponent<Engine::Button>()->onClick.Add(
        Call(view, [](UI::MapUIView& v) { v.OnClick(); }));

    // The game type is tested before the name: a quick-match row is blue whatever it is called, a
    // row named "All In" is red, and the others are green. The name is compared literally, so
    // renaming that row in the map table also loses it the red ribbon.
    view->ribbonImage = Picture(w, card, "Ribbon", "", {0.5f, 1}, {0, -110}, {600, 150},
                                row.gameType == EGameType::QuickMatch ? kPrimary
                                : row.enterTeeName == "All In"        ? kDanger
                                                                      : kRough);
    // The title comes from the row's position and not from its name: index 2 asks for
    // MULTIPLAY_MAPUI_INDEX_2. Reordering the map table therefore needs the texts reordered too.
    view->mapNameText = Caption(w, card, "Title", "MULTIPLAY_MAPUI_INDEX_" + std::to_string(index),
                                56, {0.5f, 1}, {0, -110}, {580, 130}, Color::white());
    // A picture of the course: fairway on rough under the sky.
    Picture(w, card, "Sky", "", {0.5f, 1}, {0, -300}, {560, 200}, kHorizon);
    Picture(w, card, "Rough", "", {0.5f, 1}, {0, -380}, {560, 120}, kRough);
    Picture(w, card, "Fairway", "", {0.5f, 1}, {0, -380}, {220, 120}, kFairway);
    view->textCourse = Label(w, card, "Course", "", 44, {0.5f, 0.5f}, {0, -40}, {580, 70});
    Caption(w, card, "RewardCaption", "MULTIPLAY_MAPUI_REWARD", 36, {0.5f, 0.5f}, {-140, -120},
            {260, 60});
    Picture(w, card, "RewardCoin", "Coin", {0.5f, 0.5f}, {60, -120}, {64, 64});
    view->textReward = Label(w, card, "Reward", "", 48, {0.5f, 0.5f}, {195, -120}, {210, 70});

    // The fee while open, the score needed while locked.
    GameObject* fee = Engine::CreateUiObject(w, "EntryFee", card);
    Place(fee, {0.5f, 0}, {0.5f, 0}, {0, 130}, {560, 140});
    fee->AddComponent<Engine::Image>()->sprite = "btn_confirm";
    Caption(w, fee, "FeeCaption", "MULTIPLAY_MAPUI_STAKE", 36, {0.5f, 0.5f}, {-120, 0}, {280, 80},
            Color::white());
    Picture(w, fee, "FeeCoin", "Coin", {0.5f, 0.5f}, {60, 0}, {64, 64});
    view->textEntryfee =
        Label(w, fee, "Fee", "", 52, {0.5f, 0.5f}, {185, 0}, {190, 80}, Color::white());
    view->gameObjectEntryfee = fee;
    // The lock plate has the same place and size as the fee plate. Both are created active and the
    // view holds both, so choosing which of them shows is left to the view.
    GameObject* lock = Engine::CreateUiObject(w, "Lock", card);
    Place(lock, {0.5f, 0}, {0.5f, 0}, {0, 130}, {560, 140});
    lock->AddComponent<Engine::Image>()->sprite = "panel_dark";
    Picture(w, lock, "Badge", "badge_rank_1", {0.5f, 0.5f}, {-150, 0}, {90, 90});
    view->textEntryrestrictionspoint =
        Label(w, lock, "Score", "", 52, {0.5f, 0.5f}, {60, 0}, {300, 80}, Color::white());
    view->gameObjectLock = lock;
    // The parts handed over for the locked look. The rectangles that make up the course picture
    // are in neither list, so they have to be added here if they should change with the lock.
    view->lockAlphaImages = {background, view->ribbonImage};
    view->lockColorTexts = {view->textCourse, view->textReward};
    return view;
}

// One challenge card in the 2x2 grid.
// The title key of a challenge by its lock rule.
std::string ChallengeTitle(EEntryfeeCheck check) {
    switch (check) {
        case EEntryfeeCheck::EasyWarmUp:
            return "SINGLEPLAY_MAPUI_STAGE1";
        case EEntryfeeCheck::MovingBalloon:
            return "SINGLEPLAY_MAPUI_STAGE2";
        case EEntryfeeCheck::DesertHighway:
            return "SINGLEPLAY_MAPUI_STAGE3";
        case EEntryfeeCheck::CrossTheRiver:
            return "SINGLEPLAY_MAPUI_STAGE4";
        default:
            // An empty key means that the rule has no translated title; MakeChallengeCard then
            // shows the row's own name.
            return "";
    }
}

UI::MapUIView* MakeChallengeCard(World& w, GameObject* panel, int index, const MapUIData& row,
                                 UI::UIHome* home) {
    GameObject* card = Engine::CreateUiObject(w, "Challenge_" + std::to_string(index), panel);
    // Even indices go left and odd ones right; 0 and 1 form the upper row, 2 and 3 the lower.
    // Index 3, for example, gets x 250 and y -420. The centres are 500 apart across and 640 apart
    // down, which leaves 40 between cards of 460 by 600 both ways.
    float x = index % 2 == 0 ? -250.f : 250.f;
    float y = index < 2 ? 220.f : -420.f;
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {460, 600});
    auto* background = card->AddComponent<Engine::Image>();
    background->sprite = "panel_card";
    auto* view = card->AddComponent<UI::MapUIView>();
    view->mapUIIndex = index;
    view->uIHome = home;
    card->AddComponent<Engine::Button>()->onClick.Add(
        Call(view, [](UI::MapUIView& v) { v.OnClick(); }));
    view->ribbonImage = Picture(w, card, "Ribbon", "", {0.5f, 1}, {0, -80}, {420, 110}, kPrimary);
    view->mapName = row.enterTeeName;
    std::string title = ChallengeTitle(row.entryfeeCheck);
    // A title with a key becomes a Caption and follows the language; a row name is fixed text and
    // becomes a plain Label.
    view->mapNameText =
        title.empty()
            ? Label(w, card, "Title", row.name, 40, {0.5f, 1}, {0, -80}, {400, 100}, Color::white())
            : Caption(w, card, "Title", title, 40, {0.5f, 1}, {0, -80}, {400, 100}, Color::white());
    // The fitting call wants a size variable to work with. It is a throwaway here, because the
    // title is fitted this once and the card does not keep the value.
    int titleSize = 0;
    UI::LabelFit::OneLine(*view->mapNameText, titleSize);
    Caption(w, card, "RewardCaption", "SINGLEPLAY_MAPUI_REWARD", 36, {0.5f, 0.5f}, {0, 40},
            {400, 60});
    view->textReward = Label(w, card, "Reward", "", 48, {0.5f, 0.5f}, {0, -30}, {400, 70});
    GameObject* open = Engine::CreateUiObject(w, "Open", card);
    Place(open, {0.5f, 0}, {0.5f, 0}, {0, 100}, {380, 120});
    open->AddComponent<Engine::Image>()->sprite = "btn_confirm";
    Label(w, open, "Play", "PLAY", 48, {0.5f, 0.5f}, {0, 0}, {380, 120}, Color::white());
    // The field that holds the fee plate on a 1-vs-1 card holds the PLAY plate here. No fee,
    // course or score label is set on this view, so code that serves both kinds of card has to
    // allow for those being unset.
    view->gameObjectEntryfee = open;
    GameObject* lock = Engine::CreateUiObject(w, "Lock", card);
    Place(lock, {0.5f, 0}, {0.5f, 0}, {0, 100}, {380, 120});
    lock->AddComponent<Engine::Image>()->sprite = "panel_dark";
    // A locked challenge shows a timer where a locked 1-vs-1 card shows the score needed.
    view->textTimer =
        Label(w, lock, "Timer", "", 48, {0.5f, 0.5f}, {0, 0}, {380, 120}, Color::white());
    view->gameObjectLock = lock;
    view->lockAlphaImages = {background};
    return view;
}

// An offer over the home tab: its title and sale line, a button to the shop tab, where the
// packs are sold, and its close button; either closes the offers.
GameObject* MakeOffer(World& w, GameObject* offers, const std::string& name,
                      const std::string& titleKey, const std::string& saleKey) {
    GameObject* offer = Engine::CreateUiObject(w, name, offers);
    Place(offer, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {820, 560});
    offer->AddComponent<Engine::Image>()->sprite = "popup_panel";
    Caption(w, offer, "Title", titleKey, 64, {0.5f, 1}, {0, -110}, {760, 120});
    Caption(w, offer, "Sale", saleKey, 44, {0.5f, 0.5f}, {0, 20}, {760, 100}, kDanger);
    // Both handlers get the whole offers layer and not just this offer, because the layer also
    // carries the dark backdrop; hiding the offer alone would leave the tab dimmed. The reference
    // is tested on each click in case the layer is gone by then.
    Engine::Ref<GameObject> offersRef(offers);
    Engine::Button* toShop = MakeButton(w, offer, "Shop", "btn_confirm", {0.5f, 0}, {0, 110},
                                        {420, 130}, [offersRef] {
                                            if (!offersRef) return;
                                            offersRef->SetActive(false);
                                            // The bar is looked up at click time, by the id that
                                            // MainScene::Build gives it, so the two strings must
                                            // stay equal. Without an InterfaceManager or a bar
                                            // under that id, the click merely closes the offers.
                                            if (auto* im = InterfaceManager::InstanceOrNull())
                                                if (auto* bar = im->GetUIComponent<UI::UISideMenuBottom>(
                                                        "sideMenuBottom"))
                                                    bar->OnShopButtonClick();
                                        });
    Caption(w, &toShop->gameObject(), "Text", "SHOP", 52, {0.5f, 0.5f}, {0, 0}, {420, 130},
            Color::white());
    MakeButton(w, offer, "Close", "btn_close", {1, 1}, {-60, -60}, {100, 100}, [offersRef] {
        if (offersRef) offersRef->SetActive(false);
    });
    return offer;
}

// The home tab: the two entry buttons, the rule toggle and the two map panels.
UI::UIBase* MakeHome(World& w, GameObject* root, const std::vector<MapUIData>& maps,
                     const std::vector<MapUIData>& challenges) {
    // Added before anything else on the tab, because the cards and click handlers made below all
    // need a pointer to it.
    auto* home = root->AddComponent<UI::UIHome>();
    // A heading between the daily-reward and Facebook buttons, its longest language included.
    Caption(w, root, "Title", "PROFILE_MATCHED", 56, {0.5f, 1}, {0, -90}, {900, 100},
            Color::white());
    Engine::Button* vs =
        MakeButton(w, root, "1vs1Button", "btn_primary", {0.5f, 0.5f}, {0, 335}, {760, 170},
                   Call(home, [](UI::UIHome& h) { h.SetActiveMapUI(); }));
    Label(w, &vs->gameObject(), "Text", "1 VS 1", 72, {0.5f, 0.5f}, {0, 0}, {760, 170},
          Color::white());
    Engine::Button* single =
        MakeButton(w, root, "SingleButton", "btn_confirm", {0.5f, 0.5f}, {0, 165}, {760, 140},
                   Call(home, [](UI::UIHome& h) { h.SetActiveSingleMapUI(); }));
    Label(w, &single->gameObject(), "Text", "SINGLE PLAY", 56, {0.5f, 0.5f}, {0, 0}, {760, 140},
          Color::white());

    // The rule: long hit on, else the drives add up.
    GameObject* rule = Engine::CreateUiObject(w, "Rule", root);
    Place(rule, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {760, 80});
    rule->AddComponent<Engine::Image>()->sprite = "panel_card";
    Caption(w, rule, "Caption", "PROFILE_LONGHIT", 40, {0.5f, 0.5f}, {-120, 0}, {420, 80});
    GameObject* box = Engine::CreateUiObject(w, "LongHitToggle", rule);
    Place(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {250, 0}, {70, 70});
    box->AddComponent<Engine::Image>()->sprite = "panel_dark";
    auto* toggle = box->AddComponent<Engine::Toggle>();
    toggle->graphic = Picture(w, box, "Check", "btn_confirm", {0.5f, 0.5f}, {0, 0}, {50, 50});
    // Setting the value without notifying keeps listeners from taking this set-up for a choice of
    // the rule. The graphic is assigned first so that the change of state reaches it.
    toggle->SetIsOnWithoutNotify(true);  // from on to off, so the check mark hides
    toggle->SetIsOnWithoutNotify(false);
    home->toggleLongHit = toggle;

    // The Facebook link, unless the account signed in with it; left of the top bar's
    // settings button, which hangs below the bar at this height.
    Engine::Button* facebook =
        MakeButton(w, root, "FacebookLink", "btn_primary", {1, 1}, {-300, -110}, {240, 100},
                   Call(home, [](UI::UIHome& h) { h.OnClickFacebookLink(); }));
    Caption(w, &facebook->gameObject(), "Text", "OPTION_FACEBOOK", 36, {0.5f, 0.5f}, {0, 0},
            {240, 100}, Color::white());
    home->fbLoginButton = &facebook->gameObject();

    // The offers over the tab, each to the shop: the newbie packs after a won match, the mega
    // deal from its button.
    GameObject* offers = Fill(w, root, "Offers");
    // A half-transparent black image over the whole tab dims what lies behind an open offer.
    offers->AddComponent<Engine::Image>()->color = Color{0, 0, 0, 0.5f};
    home->newBiePopup =
        MakeOffer(w, offers, "NewBieOffer", "NEWBIE_PACK", "SHOP_NEWBIEPACK_DISCOUNT");
    home->megaDealPopup =
        MakeOffer(w, offers, "MegaDealOffer", "SHOP_MEGADEAL_TITLE", "SHOP_MEGADEAL_DISCOUNT");
    // Each offer keeps its own flag under the layer's. Switching on the layer alone shows the
    // newbie offer, whose flag stays on. To show the mega deal its own flag has to be set as well
    // and the newbie offer's cleared, because both are centred on the same spot.
    home->megaDealPopup->SetActive(false);
    offers->SetActive(false);
    home->popupParent = offers;

    // A tip under the title; the reward boxes fill the lower half.
    GameObject* tip = Engine::CreateUiObject(w, "Tip", root);
    Place(tip, {0.5f, 1}, {0.5f, 1}, {0, -200}, {960, 100});
    tip->AddComponent<Engine::Image>()->sprite = "panel_dark";
    auto* tipText = Label(w, tip, "Text", "", 32, {0.5f, 0.5f}, {}, {900, 90}, Color::white());
    tip->AddComponent<UI::UITip>()->text = tipText;

    // The 1-vs-1 panel: the carousel over the whole tab.
    GameObject* multi = Fill(w, root, "MultiMapPanel");
    // The panel's object stays active here. What the home tab is given to work with is the panel's
    // canvas and its group, not the object itself.
    home->multiMapUICanvas = multi->AddComponent<Engine::Canvas>();
    home->multiMapGroup = multi->AddComponent<Engine::CanvasGroup>();
    // An open panel holds the tabs still: a sideways drag scrolls its cards instead.
    multi->tag = kHoldsTabs;
    multi->AddComponent<Engine::Image>()->color = Color{kNavy.r, kNavy.g, kNavy.b, 0.9f};
    GameObject* scrollObj = Engine::CreateUiObject(w, "MapScroll", multi);
    auto* scrollRt = scrollObj->GetComponent<RectTransform>();
    scrollRt->SetAnchors({0, 0.5f}, {1, 0.5f});
    scrollRt->SetPivot({0.5f, 0.5f});
    scrollRt->SetSizeDelta({0, kMapCardSize.y + 60});
    scrollRt->SetAnchoredPosition({0, 40});
    // Fully transparent, but still an image: it gives the scroll view an area to be dragged by in
    // the gaps between the cards.
    scrollObj->AddComponent<Engine::Image>()->color = Color{1, 1, 1, 0};
    auto* scroll = scrollObj->AddComponent<Engine::ScrollRect>();
    scroll->vertical = false;
    GameObject* content = Engine::CreateUiObject(w, "Content", scrollObj);
    auto* contentRt = content->GetComponent<RectTransform>();
    // Anchor and pivot on the left edge make an x of 0 the start of the row, and a wider content
    // grows to the right only.
    contentRt->SetAnchors({0, 0}, {0, 1});
    contentRt->SetPivot({0, 0.5f});
    scroll->content = contentRt;
    // The scroll area stretches with the tab, so its width is known only after a layout pass.
    // Without this call `viewHalf` would come from a width not yet worked out, and the content
    // size and every card position with it.
    Engine::Canvas::ForceUpdateCanvases(w);
    float viewHalf = scrollRt->width() * 0.5f;
    int n = static_cast<int>(maps.size());
    // One view width plus one spacing for each card after the first, so the last card can be
    // scrolled to the centre just like the first. With a view of 1080 and four cards that is 1080
    // + 3 * 700 = 3180; the last card stands at 2640, which is 540 from the right end. With no
    // cards, the max keeps the width at one view instead of less.
    contentRt->SetSizeDelta({2 * viewHalf + std::max(n - 1, 0) * kMapCardSpacing, 0});
    contentRt->SetAnchoredPosition({0, 0});
    for (int i = 0; i < n; ++i)
        home->mapUIViews.emplace_back(MakeMapCard(w, content, i, maps[i], home, viewHalf));
    auto* carousel = scrollObj->AddComponent<UI::CarouselView>();
    carousel->scroll = scroll;
    home->mapUIScroller = scroll;
    home->multiCarouselView = carousel;
    // Left of the top bar's settings button, which hangs over the tab's top right corner.
    MakeButton(w, multi, "Close", "btn_close", {1, 1}, {-250, -90}, {120, 120},
               Call(home, [](UI::UIHome& h) { h.SetHideChildeScreen(); }));

    // The mode menu under the cards: a card sets the rule or enters its 1-vs-1 row.
    PlayerData* player = PlayerData::Instance();
    // Filled only when empty, so rows already on the player data win. A row is a caption, the run
    // mode that UIHome::OnRunMode receives and a button sprite; the first two run modes are rule
    // types and the other two name 1-vs-1 rows. The captions are looked up at this moment and
    // stored as plain text, not as keys.
    if (player->proMenuUIDatas.empty())
        player->proMenuUIDatas = {{Text("PROFILE_LONGHIT"), ToString(ERuleType::LongHit), "btn_primary"},
                                  {Text("GAME_UI_TOTAL"), ToString(ERuleType::AddOn), "btn_confirm"},
                                  {Text("MULTIPLAY_MAPUI_INDEX_0"), "Quick Match", "btn_warning"},
                                  {"ALL IN", "All In", "btn_danger"}};
    UI::MenuEnhancedScroller* modes =
        UI::MenuEnhancedScroller::Build(w, multi, {0, -575}, {960, 170}, {300, 150});
    modes->gameObject().tag = kHoldsTabs;
    // The scroller stores this function, so it holds the home tab by a reference it can test, as
    // the handlers made by Call do.
    modes->onRunMode = [ref = Engine::Ref<UI::UIHome>(home)](const UI::MenuData& d) {
        if (ref) ref->OnRunMode(d.runMode);
    };
    // What each map costs and pays, over the panel.
    Engine::Button* rewards =
        MakeButton(w, multi, "MatchReward", "btn_primary", {0, 1}, {170, -90}, {280, 110},
                   Call(home, [](UI::UIHome& h) { h.OnMacthRewardButtonClick(); }));
    Caption(w, &rewards->gameObject(), "Text", "WIN_REWARD", 34, {0.5f, 0.5f}, {0, 0}, {280, 110},
            Color::white());
    home->matchRewardPopup = MatchRewardPopup::Build(w, multi, maps);


    // The challenge panel.
    GameObject* singlePanel = Fill(w, root, "SingleMapPanel");
    home->singleMapUICanvas = singlePanel->AddComponent<Engine::Canvas>();
    singlePanel->tag = kHoldsTabs;
    singlePanel->AddComponent<Engine::Image>()->color = Color{kNavy.r, kNavy.g, kNavy.b, 0.9f};
    // The grid in MakeChallengeCard has four places, so rows past the fourth get no card, while
    // fewer rows leave places empty.
    for (int i = 0; i < static_cast<int>(challenges.size()) && i < 4; ++i)
        home->singleUIViews.emplace_back(MakeChallengeCard(w, singlePanel, i, challenges[i], home));
    MakeButton(w, singlePanel, "Close", "btn_close", {1, 1}, {-250, -90}, {120, 120},
               Call(home, [](UI::UIHome& h) { h.SetHideChildeScreen(); }));
    // Later siblings draw on top, and the offers were created before both panels, so they have to
    // be moved to the end.
    offers->transform().SetAsLastSibling();  // over the panels
    return home;
}

// The logo over the scene while the account loads, with its loading bar.
UI::LogoScreen* MakeLogo(World& w, GameObject* parent) {
    GameObject* root = Fill(w, parent, "Logo");
    // Made late but moved to the front of the sibling list, so the popups on the same canvas draw
    // over it. This is what lets the login popup be seen while the logo is still up.
    root->transform().SetSiblingIndex(0);
    auto* logo = root->AddComponent<UI::LogoScreen>();
    logo->group = root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->color = kSkyTop;
    Picture(w, root, "Grass", "", {0.5f, 0}, {0, 300}, {4000, 600}, kFairway);
    Engine::Text* title = Label(w, root, "Title", "LONG DRIVE", 120, {0.5f, 0.5f}, {0, 260},
                                {1000, 200}, Color::white());
    title->fontStyle = Engine::Text::FontStyle::Bold;
    Label(w, root, "Company", "VANTOR", 56, {0.5f, 0.5f}, {0, 100}, {800, 100}, kNavy);
    GameObject* bar = Engine::CreateUiObject(w, "LoadingBar", root);
    Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {800, 60});
    bar->AddComponent<Engine::Image>()->color = kNavy;
    GameObject* fill = Engine::CreateUiObject(w, "Fill", bar);
    auto* rt = fill->GetComponent<RectTransform>();
    // The fill hangs on the bar's left edge with a margin of 6 all round. With the right anchor at
    // 0 it has no positive width, so the bar starts empty; with that anchor at 1 it would span 800
    // - 12 = 788.
    rt->SetAnchors({0, 0}, {0, 1});
    rt->SetPivot({0, 0.5f});
    rt->SetOffsetMin({6, 6});
    rt->SetOffsetMax({-6, -6});
    auto* fillImage = fill->AddComponent<Engine::Image>();
    fillImage->color = kCoin;
    logo->loadingBar = bar;
    logo->loadingBarFill = fillImage;
    return logo;
}

UI::UISideMenuTop* MakeTopBar(World& w, GameObject* canvas, UI::UISideMenuBottom* bottom) {
    GameObject* bar = Engine::CreateUiObject(w, "SideMenuTop", canvas);
    auto* rt = bar->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, kTopBarHeight});
    rt->SetAnchoredPosition({0, 0});
    bar->AddComponent<Engine::Image>()->sprite = "img_top_bar";
    auto* top = bar->AddComponent<UI::UISideMenuTop>();
    top->uISideMenuBottom = bottom;
    // The line that the bar's items share, 176 below its top edge. In a bar 260 high that leaves
    // 84 beneath the line, so changing kTopBarHeight alone does not keep the items in place
    // relative to the bottom.
    const float y = -(96 + 80);
    top->imagePictureFrame = Picture(w, bar, "Frame", "frame_picture", {0, 1}, {120, y}, {150, 150});
    top->imagePlayerProfile =
        Picture(w, bar, "Picture", "profile_default_0", {0, 1}, {120, y}, {124, 124});
    top->imagePlayerProfile->gameObject().AddComponent<Engine::Button>()->onClick.Add(
        Call(top, [](UI::UISideMenuTop& t) { t.OnProfileClick(); }));
    top->userFlag = Picture(w, bar, "Flag", "flag_UN", {0, 1}, {175, y - 50}, {64, 44});
    top->imageRank = Picture(w, bar, "Rank", "badge_rank_1", {0, 1}, {260, y}, {90, 90});
    // The bar is white: its numbers in the dark text colour.
    top->scoreText = Label(w, bar, "Score", "0", 48, {0, 1}, {370, y}, {140, 80}, kTextDark);
    top->scoreText->fontStyle = Engine::Text::FontStyle::Bold;
    // The mailbox and the achievements; their popups attach when the scene builds them.
    auto corner = [&](const char* name, float x, const char* word) {
        // The empty handler is a placeholder that MainScene::Build completes: it passes the mail
        // button to UIMailBox::Build and adds opening the achievements to the other button. Both
        // therefore need the top bar to be built first.
        Engine::Button* b = MakeButton(w, bar, name, "btn_primary", {0, 1}, {x, y}, {84, 84}, [] {});
        Label(w, &b->gameObject(), "Text", word, 26, {0.5f, 0.5f}, {}, {84, 84}, Color::white());
        return &b->gameObject();
    };
    top->mailButton = corner("MailButton", 490, "MAIL");
    top->achievementButton = corner("AchievementButton", 582, "GOALS");
    top->achievementBadge =
        &Picture(w, top->achievementButton.Get(), "Badge", "hud_dot_red", {1, 1}, {-8, -8}, {30, 30})
             ->gameObject();
    // Starts hidden; MainScene::Build passes the badge on to the account's social screens.
    top->achievementBadge->SetActive(false);
    // Both balances are buttons that run the same handler. The amount label goes out through the
    // reference parameter, so one lambda can fill either of the top bar's two text fields.
    auto wallet = [&](const char* name, const char* icon, float x,
                      Engine::Ref<Engine::Text>& text) {
        Engine::Button* b =
            MakeButton(w, bar, name, "panel_dark", {1, 1}, {x, y}, {220, 100},
                       Call(top, [](UI::UISideMenuTop& t) { t.OnCoingButtonClick(); }));
        Picture(w, &b->gameObject(), "Icon", icon, {0, 0.5f}, {45, 0}, {80, 80});
        text = Label(w, &b->gameObject(), "Amount", "0", 48, {0.5f, 0.5f}, {30, 0}, {150, 90},
                     Color::white());
    };
    wallet("Jewelry", "Jewelry", -342, top->JewelryText);
    wallet("Coin", "Coin", -116, top->CoinText);
    // The settings, just below the bar's right end.
    top->optionImage =
        MakeButton(w, bar, "Setting", "btn_settings", {1, 1}, {-100, -kTopBarHeight - 70},
                   {120, 120}, Call(top, [](UI::UISideMenuTop& t) { t.OnSettingButtonClick(); }))
            ->GetComponent<Engine::Image>();
    return top;
}

UI::UISideMenuBottom* MakeBottomBar(World& w, GameObject* canvas, int positions) {
    GameObject* bar = Engine::CreateUiObject(w, "SideMenuBottom", canvas);
    auto* rt = bar->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, kBottomBarHeight});
    rt->SetAnchoredPosition({0, 0});
    bar->AddComponent<Engine::Image>()->color = kNavy;
    auto* bottom = bar->AddComponent<UI::UISideMenuBottom>();
    // Sized up front because MainScene::Build and MakeTabButton index the list by tab position
    // without checking it. Positions count from 1, so entry 0 has no button.
    bottom->btnGroupList.resize(static_cast<size_t>(positions));
    return bottom;
}

// The button of a tab position on the bar: its highlight, caption and action.
void MakeTabButton(World& w, UI::UISideMenuBottom* bottom, int position, int buttons,
                   const std::string& caption) {
    GameObject* bar = &bottom->gameObject();
    float slot = 1.f / static_cast<float>(buttons);
    // Position 1 is the leftmost slot. With four buttons a slot is 0.25 of the bar, so position 1
    // is centred at 0.125 and position 4 at 0.875. Because these are anchors and not offsets, the
    // buttons spread with the width of the screen.
    float centre = slot * (static_cast<float>(position) - 0.5f);
    // A position without a case here still gets a button, but pressing it does nothing; a new kind
    // of tab needs a case as well as its entry in the options. The position is captured by value
    // because the handler runs long after this function has returned.
    auto act = [position](UI::UISideMenuBottom& b) {
        switch (position) {
            case UI::UISideMenuBottom::BagIndex:
                return b.OnBagButtonClick();
            case UI::UISideMenuBottom::HomeIndex:
                return b.OnHomeButtonClick();
            case UI::UISideMenuBottom::ShopIndex:
                return b.OnShopButtonClick();
            case UI::UISideMenuBottom::LeaderboardIndex:
                return b.OnLeaderboardButtonClick();
            default:
                return;
        }
    };
    GameObject* g = Engine::CreateUiObject(w, "Tab_" + std::to_string(position), bar);
    auto* rt = g->GetComponent<RectTransform>();
    rt->SetAnchors({centre, 0}, {centre, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({250, 150});
    rt->SetAnchoredPosition({0, 80});
    // Invisible, but it gives the button its touch area of 250 by 150, somewhat larger than the
    // highlight.
    g->AddComponent<Engine::Image>()->color = Color{1, 1, 1, 0};
    g->AddComponent<Engine::Button>()->onClick.Add(Call(bottom, act));
    UI::BottomButtonGroup& group = bottom->btnGroupList[static_cast<size_t>(position)];
    group.backgroundImage =
        Picture(w, g, "Highlight", "btn_primary", {0.5f, 0.5f}, {0, 0}, {240, 140});
    // Hidden by a zero scale and not by deactivation: the object stays active, and whatever shows
    // the highlight has to restore its scale.
    group.backgroundImage->transform().SetLocalScale({0, 0, 0});
    group.caption = Caption(w, g, "Caption", caption, 40, {0.5f, 0.5f}, {0, 0}, {240, 140},
                            Color{0.78f, 0.85f, 0.93f, 1});
    if (position == UI::UISideMenuBottom::BagIndex) {
        Engine::Image* badge = Picture(w, g, "Badge", "hud_dot_red", {1, 1}, {-30, -20}, {36, 36});
        bottom->bagBadge = &badge->gameObject();
    }
    if (position == UI::UISideMenuBottom::ShopIndex) {
        // The day's free shop video, still to be taken.
        Engine::Image* marker = Picture(w, g, "VideoMarker", "hud_dot_yellow", {1, 1}, {-30, -20}, {36, 36});
        // Hidden until something finds the video still open; the bar keeps the marker so that it
        // can be switched on.
        marker->gameObject().SetActive(false);
        bottom->dailyShopPopup = &marker->gameObject();
    }
}

UI::UIMatch* MakeMatchScreen(World& w, GameObject* parent) {
    GameObject* root = Fill(w, parent, "Match");
    auto* match = root->AddComponent<UI::UIMatch>();
    match->contentGroup = root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->color = kNavy;
    Picture(w, root, "Horizon", "", {0.5f, 0}, {0, 380}, {1400, 760}, kRough);
    Picture(w, root, "Fairway", "", {0.5f, 0}, {0, 380}, {500, 760}, kFairway);

    // The banners: the map's ribbon and title, the quick-match one, the "All In" one.
    GameObject* basic = Engine::CreateUiObject(w, "BasicBanner", root);
    // The three banners lie on the same spot with the same size, so only one can sensibly show at
    // a time. All of them start active and nothing here picks one: the match screen is given a
    // reference to each and has to do so.
    Place(basic, {0.5f, 1}, {0.5f, 1}, {0, -260}, {900, 170});
    match->ribbonImage = Picture(w, basic, "Ribbon", "", {0.5f, 0.5f}, {0, 0}, {900, 170}, kRough);
    match->mapTitleText =
        Label(w, basic, "Title", "", 64, {0.5f, 0.5f}, {0, 0}, {860, 150}, Color::white());
    match->basicBannerObj = basic;
    GameObject* quick = Engine::CreateUiObject(w, "QuickBanner", root);
    match->quickMatchRatingRectTr = Place(quick, {0.5f, 1}, {0.5f, 1}, {0, -260}, {900, 170});
    quick->AddComponent<Engine::Image>()->color = kPrimary;
    match->quickTitleText = Label(w, quick, "Title", "Quick Match", 64, {0.5f, 0.5f}, {0, 0},
                                  {860, 150}, Color::white());
    GameObject* allIn = Engine::CreateUiObject(w, "AllInBanner", root);
    Place(allIn, {0.5f, 1}, {0.5f, 1}, {0, -260}, {900, 170});
    allIn->AddComponent<Engine::Image>()->color = kDanger;
    match->allInTitleText =
        Label(w, allIn, "Title", "All In", 64, {0.5f, 0.5f}, {0, 0}, {860, 150}, Color::white());
    match->allInTitleObj = allIn;

    // Side 0 is this player, on the left, and side 1 the opponent, on the right. The parts go
    // straight into `match->profiles[side]`; the panel itself is returned because the opponent's
    // still needs the picture strip and the search label.
    auto profile = [&](int side, float x) {
        UI::UIMatch::Profile& p = match->profiles[static_cast<size_t>(side)];
        GameObject* panel = Engine::CreateUiObject(w, side == 0 ? "Own" : "Other", root);
        Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 180}, {440, 700});
        panel->AddComponent<Engine::Image>()->sprite = "panel_card";
        p.root = panel;
        Picture(w, panel, "Frame", "frame_picture", {0.5f, 1}, {0, -190}, {300, 300});
        // The opponent's picture is not made here: it comes from the strip below, so
        // `profiles[1].pictureImage` stays unset until then.
        if (side == 0)
            p.pictureImage =
                Picture(w, panel, "Picture", "profile_default_0", {0.5f, 1}, {0, -190}, {250, 250});
        p.pictureflags = Picture(w, panel, "Flag", "flag_UN", {0.5f, 1}, {100, -310}, {90, 62});
        p.nameText = Label(w, panel, "Name", "", 48, {0.5f, 0.5f}, {0, -50}, {420, 80});
        p.nameTextRectTr = p.nameText->GetComponent<RectTransform>();
        p.rankImage =
            Picture(w, panel, "Rank", "badge_rank_1", {0.5f, 0.5f}, {-90, -170}, {100, 100});
        p.rankImageRectTr = p.rankImage->GetComponent<RectTransform>();
        p.scoreText = Label(w, panel, "Score", "", 52, {0.5f, 0.5f}, {50, -170}, {200, 80});
        p.scoreTextRectTr = p.scoreText->GetComponent<RectTransform>();
        return panel;
    };
    profile(0, -250);
    GameObject* other = profile(1, 250);
    // The strip of pictures that scrolls in the opponent's place while searching.
    GameObject* strip = Engine::CreateUiObject(w, "PictureStrip", other);
    Place(strip, {0.5f, 1}, {0.5f, 1}, {0, -190}, {250, 250});
    match->pictureSpriteArr = {"profile_default_0", "profile_default_1", "profile_default_2",
                               "profile_default_3"};
    // The pictures stand one height apart at y 0, 250, 500 and 750, so moving them down by 250
    // brings the next one into the frame. The count must not exceed the list of sprites filled
    // just above.
    for (int i = 0; i < 4; ++i) {
        Engine::Image* image =
            Picture(w, strip, "Picture" + std::to_string(i), match->pictureSpriteArr[i],
                    {0.5f, 0.5f}, {0, 250.f * i}, {250, 250});
        match->pictureImages.emplace_back(image);
    }
    // The picture at y 0, the one in the frame before any scrolling, doubles as the opponent's
    // profile picture. Code that moves the strip and code that sets the opponent's picture
    // therefore work on the same image.
    match->profiles[1].pictureImage = match->pictureImages[0].Get();
    // Lies exactly where the opponent's name label is, which starts out empty; showing a name
    // means hiding this object, or the two texts overlap.
    match->playerSearchObj = &Label(w, other, "Searching", "SEARCHING...", 44, {0.5f, 0.5f},
                                    {0, -50}, {420, 80}, kPrimary)
                                  ->gameObject();
    Label(w, root, "Versus", "VS", 96, {0.5f, 0.5f}, {0, 180}, {160, 140}, kCoin);

    // The pot: both entry fees.
    GameObject* line = Engine::CreateUiObject(w, "EntryFeeLine", root);
    Place(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -330}, {700, 160});
    line->AddComponent<Engine::Image>()->sprite = "panel_dark";
    Caption(w, line, "Caption", "MULTIPLAY_MAPUI_REWARD", 40, {0.5f, 0.5f}, {-200, 0}, {260, 120},
            Color::white());
    match->coinImageObj =
        &Picture(w, line, "Coin", "Coin", {0.5f, 0.5f}, {20, 0}, {100, 100})->gameObject();
    match->textCoin = Label(w, line, "Pot", "0", 72, {0.5f, 0.5f}, {190, 0}, {260, 120}, kCoin);
    match->entryFeeLineObj = line;

    Engine::Button* back = MakeButton(w, root, "Back", "btn_back", {0, 0}, {150, 200}, {150, 150},
                                      Call(match, [](UI::UIMatch& m) { m.OnBackButtonClick(); }));
    match->backButton = &back->gameObject();
    return match;
}

}  // namespace

// The position sets both the button's place on the bar and the screen's place in the row of tabs,
// and the id is the one the screen is registered under. Home has no builder because MakeHome needs
// the map rows, which a builder is not given; MainScene::Build recognises it by its id. The
// lambdas spell out the return type so that each screen's pointer converts to UIBase.
std::vector<MainScene::Tab> MainScene::DefaultTabs() {
    return {
        {UI::UISideMenuBottom::BagIndex, "bag", "MYBAG",
         [](World& w, GameObject* root) -> UI::UIBase* { return UI::UIMyBag::Build(w, root); }},
        {UI::UISideMenuBottom::HomeIndex, "home", "HOME", {}},
        {UI::UISideMenuBottom::ShopIndex, "shop", "SHOP",
         [](World& w, GameObject* root) -> UI::UIBase* { return UI::UIShop::Build(w, root); }},
        {UI::UISideMenuBottom::LeaderboardIndex, "leaderboard", "LEADER_RANK",
         [](World& w, GameObject* root) -> UI::UIBase* { return UI::UILeaderboard::Build(w, root); }},
    };
}

void MainScene::Register(World& world, const Options& options) {
    // The options are copied into the builder, so it can run at each load of the scene after the
    // caller's own are gone. The name is the network manager's constant, which keeps it the same
    // for whoever loads the main scene through that.
    world.sceneManager().Register(NetworkManager::MainSceneName,
                                  [options](World& w, Engine::Scene&) { Build(w, options); });
    IntroScene::Register(world);
    // The connection manager reads the account, and the account reaches it.
    AccountMatchMaking::Install(world);
    // Either way one connection is installed. With sign-in it is a FirstStartConnection, whose
    // first start goes to the tutorial; without it, the plain account connection is enough.
    if (options.signIn)
        AccountConnection::Install(world, std::make_unique<FirstStartConnection>());
    else
        AccountNetworkConnection::Install(world);
}

// Returns pointers to the parts it made. There is a home tab only if some tab yields a UIHome, and
// a logo only with sign-in, so callers have to test for both.
MainScene::Parts MainScene::Build(World& w, const Options& options) {
    Parts parts;
    // Started on its own, without the intro scene: the device's language.
    LanguageManager* language = LanguageManager::Instance();
    // This has to happen before the first label is made, because Text looks its strings up while
    // the scene is being built. A language that is already set up is left as it is.
    if (!language->IsInit())
        language->Setup(LanguageOfLocale(Services::Device::Of(w).LocaleLanguage()));
    // The cards show the map table's rows (the account reads them when it starts).
    PlayerData* player = PlayerData::Instance();
    // An empty list in the options leaves the images already on the player data untouched.
    if (!options.shopImages.empty()) player->ShopImagesList = options.shopImages;
    // References to the player data's own lists, not copies. The cards are built from the rows
    // present at this moment, one card for each row.
    const std::vector<MapUIData>& maps = player->mapUIDatas;
    const std::vector<MapUIData>& challenges = player->singleMapUIData;

    GameObject* ui = w.CreateGameObject("UI");
    // Created before any screen, because every screen and popup below is registered with it.
    parts.screens = ui->AddComponent<InterfaceManager>();
    parts.screens->type = InterfaceManager::EInterfaceType::Main;
    w.CreateGameObject("EventSystem")->AddComponent<Engine::EventSystem>();
    // The games of the map rows, once for the device.
    if (!std::exchange(w.Statics<Statics>().gamesPrepared, true)) {
        // The 1-vs-1 rows and the challenge rows are prepared in one call. They are joined in a
        // copy, since the two lists on the player data have to stay apart for their panels.
        std::vector<MapUIData> rows = maps;
        rows.insert(rows.end(), challenges.begin(), challenges.end());
        MatchCourses::Prepare(w, ContentRoot::Get(w), rows, options.course);
    }

    // The sky, and the tab screens side by side between the bars.
    GameObject* canvas = SceneWidgets::Canvas(w, "MainCanvas", 0);
    // Fixed sizes of 4000 reach far beyond the reference screen, so the backdrop has no bare edges
    // on wider or taller displays.
    Picture(w, canvas, "Sky", "", {0.5f, 0.5f}, {}, {4000, 4000}, kSkyTop);
    Picture(w, canvas, "Horizon", "", {0.5f, 0}, {0, 500}, {4000, 1000}, kHorizon);
    Picture(w, canvas, "Grass", "", {0.5f, 0}, {0, 200}, {4000, 700}, kFairway);
    GameObject* tabs = Fill(w, canvas, "Tabs", 0, kBottomBarHeight, 0, kTopBarHeight);

    // The number given to each canvas is its layer: tabs 0, bars 5, match screen 10, popups 20 and
    // the reward reveal 30. The match screen thus covers the bars, and popups show over both; a
    // new canvas has to pick its number with this order in mind.
    GameObject* barCanvas = SceneWidgets::Canvas(w, "BarCanvas", 5);
    // Ends up one above the highest position, so that a position can index the button list
    // directly. Tabs at positions 1 to 4 give 5 entries, and `positions - 1` = 4 buttons share the
    // bar. A gap in the positions leaves an empty slot.
    int positions = 1;
    for (const Tab& t : options.tabs) positions = std::max(positions, t.position + 1);
    parts.bottom = MakeBottomBar(w, barCanvas, positions);
    parts.bottom->id = "sideMenuBottom";
    parts.top = MakeTopBar(w, barCanvas, parts.bottom);
    parts.top->id = "sideMenuTop";

    for (const Tab& t : options.tabs) {
        GameObject* root = Fill(w, tabs, "Tab_" + t.id);
        auto* tabCanvas = root->AddComponent<Engine::Canvas>();
        // Three tries in order: the tab's own builder, then MakeHome for the id "home", then a
        // plain titled tab. A builder that returns null thus still ends in a usable screen, and
        // the lines below can rely on `screen`.
        UI::UIBase* screen = t.build ? t.build(w, root) : nullptr;
        if (!screen && t.id == "home") screen = MakeHome(w, root, maps, challenges);
        if (!screen) screen = PlainTab(w, root, t.caption);
        screen->id = t.id;
        parts.screens->RegisterUI(screen);
        UI::BottomButtonGroup& group = parts.bottom->btnGroupList[static_cast<size_t>(t.position)];
        group.screen = screen;
        group.screenCanvas = tabCanvas;
        MakeTabButton(w, parts.bottom, t.position, positions - 1, t.caption);
        // Found by its type and not by its id, so a UIHome made by a custom builder is wired up
        // too.
        if (auto* home = dynamic_cast<UI::UIHome*>(screen)) parts.home = home;
    }
    parts.screens->RegisterUI(parts.bottom);
    parts.screens->RegisterUI(parts.top);
    if (parts.home)
        if (UI::CarouselView* c = parts.home->multiCarouselView.Get())
            parts.bottom->listScrollRect.emplace_back(c->scroll);

    GameObject* matchCanvas = SceneWidgets::Canvas(w, "MatchCanvas", 10);
    parts.match = MakeMatchScreen(w, matchCanvas);
    parts.match->id = "match";
    // May be null when no tab is a home tab. The match screen and the bottom bar each get a
    // pointer to the other, which is why both must exist by now.
    parts.match->uiHome = parts.home;
    parts.match->sideMenuBottomComp = parts.bottom;
    parts.bottom->uiMatch = parts.match;
    parts.screens->RegisterUI(parts.match);

    GameObject* popups = SceneWidgets::Canvas(w, "PopupCanvas", 20);
    GameObject* loading = Fill(w, popups, "Loading");
    loading->AddComponent<Engine::Image>()->color = Color{0, 0, 0, 0.5f};
    Label(w, loading, "Text", "LOADING...", 56, {0.5f, 0.5f}, {}, {800, 120}, Color::white());
    auto* loadingScreen = loading->AddComponent<UI::UILoading>();
    loadingScreen->id = "loading";
    parts.screens->RegisterUI(loadingScreen);
    loading->SetActive(false);
    // The common steps for a popup: the id is set before it is registered, as it is for the
    // screens, and the popup starts hidden. A notice popup is also handed to the home tab, so the
    // tabs must be built before this is first called.
    auto popup = [&](UI::UIPopup* p, const char* id) {
        p->id = id;
        p->gameObject().SetActive(false);
        parts.screens->RegisterPopup(p);
        if (auto* notice = dynamic_cast<UI::NoticePopup*>(p))
            if (parts.home) parts.home->notiPoup = notice;
    };
    popup(UI::NoticePopup::Build(w, popups), "noticePopup");
    popup(UI::ErrorPopup::Build(w, popups), "errorPopup");
    UI::LoginPopup* login = UI::LoginPopup::Build(w, popups);
    popup(login, "loginPopup");
    // The home tab's boxes, their popups here; the card reveal over everything.
    if (parts.home) {
        GameObject* home = &parts.home->gameObject();
        // The boxes are children of the home tab, while their popups go on the popup canvas and so
        // show above the bars. Being made last, the boxes would draw over the map panels; taking
        // over the index of MultiMapPanel puts them just before it and moves the later siblings
        // back by one.
        HomeRewardPanel* rewards = HomeRewardPanel::Create(w, home, popups);
        // Under the map panels that open over the tab.
        if (GameObject* maps = home->Find("MultiMapPanel"))
            rewards->gameObject().SetSiblingIndex(maps->GetSiblingIndex());
        // The video box's reward comes with the account: read again once it is loaded.
        parts.bottom->onLoadPlayFabComplete.Add(
            Call(rewards, [](HomeRewardPanel& r) { r.LoadVideo(); }));
    }
    // On a canvas of its own above the popups, since a box can be opened while a popup is still
    // showing.
    UI::RewardBoxScreen::Build(w, SceneWidgets::Canvas(w, "RewardCanvas", 30));
    // The settings with the popups they open, the consent of a first start and the review
    // question after games.
    auto* settings = UI::OptionPopup::Build(w, popups);
    popup(settings, "optionPopup");
    popup(UI::RewardPopup::Build(w, popups), "rewardPopup");
    parts.top->settingPopup = settings;
    // The own profile shows on the leaderboard's profile card.
    if (auto* board = dynamic_cast<UI::UILeaderboard*>(
            parts.bottom->ScreenAt(UI::UISideMenuBottom::LeaderboardIndex))) {
        // The card was built by the leaderboard and is shared with the top bar. It does not go
        // through `popup`, so it is registered here, and only if the leaderboard has one.
        parts.top->profilePopup = board->profilePopup;
        if (board->profilePopup) parts.screens->RegisterPopup(board->profilePopup.Get());
    }
    auto* privacy = PrivacyPolicyPopup::Build(w, popups);
    popup(privacy, "Privacy");
    auto* review = ReviewPopup::Build(w, popups);
    popup(review, "reviewPopup");
    // A friend's invitation to a friend match, asked for from the leaderboard's profile.
    popup(UI::FriendMatchPopup::Build(w, popups), "friendMatch");
    // A reward box's price beyond the balance.
    popup(ShopMessageBox::Build(w, popups, "JewelryNotEnough", "JEWELRYNOTENOUGH_POPUP_DESC"),
          "jewelryNotEnoughPopup");
    popup(ShopMessageBox::Build(w, popups, "CoinNotEnough", "COINNOTENOUGH_POPUP_DESC"),
          "coinNotEnoughPopup");

    // What the account shows here: the logo while it loads, its boxes, the balances.
    auto* accountScreens = ui->AddComponent<UI::MainScreens>();
    // MainScreens is given each part it works on. `home` is null without a home tab, and `logo` is
    // filled in further down, only with sign-in.
    accountScreens->bottom = parts.bottom;
    accountScreens->top = parts.top;
    accountScreens->loginPopup = login;
    accountScreens->privacyPopup = privacy;
    accountScreens->reviewPopup = review;
    accountScreens->home = parts.home;
    // The seven-day reward opens by itself at the end of the load; the mailbox and the
    // achievements from their buttons on the top bar.
    ShopSocialScreens& social = accountScreens->social;
    social.dailyReward = DailyRewardController::Build(w, popups);
    // The home tab's daily button opens it again; its marker shows while today's reward is open.
    if (parts.home) {
        Engine::Button* daily = MakeButton(
            w, &parts.home->gameObject(), "DailyReward", "btn_warning", {0, 1}, {150, -110},
            {240, 100}, Call(social.dailyReward.Get(), [](DailyRewardController& d) {
                // The popup is made active first and its list is set after that, on each press, so
                // the items are renewed whenever it is opened from here.
                d.gameObject().SetActive(true);
                d.SetDailyRewardItemList();
            }));
        Caption(w, &daily->gameObject(), "Text", "ONEDAY_REWARD", 30, {0.5f, 0.5f}, {0, 0},
                {230, 100}, Color::white());
        // Under the map panels that open over the tab, as the rest of the tab is.
        if (GameObject* maps = parts.home->gameObject().Find("MultiMapPanel"))
            daily->gameObject().SetSiblingIndex(maps->GetSiblingIndex());
        GameObject* fresh = Engine::CreateUiObject(w, "New", &daily->gameObject());
        Place(fresh, {1, 1}, {1, 1}, {-20, -5}, {90, 50});
        fresh->AddComponent<Engine::Image>()->sprite = "btn_danger";
        Caption(w, fresh, "Text", "SHOP_COMMON_POPUP_NEW", 28, {0.5f, 0.5f}, {0, 0}, {90, 50},
                Color::white());
        fresh->SetActive(false);
        // The home tab and the social screens hold the same marker, so a change made through
        // either one shows for both.
        parts.home->dailyNew = fresh;
        social.dailyNew = fresh;
    }
    UIMailBox* mail = UIMailBox::Build(w, popups, parts.top->mailButton.Get());
    popup(mail, "mailBox");
    social.mailBox = mail;
    UIAchivement* achievements = UIAchivement::Build(w, popups);
    popup(achievements, "achievementPopup");
    // The settings popup was built before the achievements existed, so its link to them is filled
    // in here.
    settings->achievementPopup = achievements;
    social.achievementBadge = parts.top->achievementBadge;
    parts.top->achievementButton->GetComponent<Engine::Button>()->onClick.Add(
        Call(achievements, [](UIAchivement& a) { a.Show(true); }));
    auto* shopScreens = ui->AddComponent<UI::MainShopScreens>();
    shopScreens->bottom = parts.bottom;
    // Null when the screen at the shop position is not a UIShop, as with a plain tab or a custom
    // builder; the refresh after loading is then not hooked up.
    shopScreens->shop = dynamic_cast<UI::UIShop*>(parts.bottom->ScreenAt(UI::UISideMenuBottom::ShopIndex));
    // The packs are known once the account is loaded: their cards read them again then, and
    // with the mega deal's card the home tab's mega deal tab learns the deal is for sale.
    if (shopScreens->shop)
        parts.bottom->onLoadPlayFabComplete.Add(
            Call(shopScreens->shop.Get(), [](UI::UIShop& s) { s.UpdateScreen(true); }));
    // Without sign-in there is no account load to cover: no logo is made, the login manager is not
    // started here, and the bottom bar is set up directly at the end of this method. The logo is
    // made and handed over before the login manager is called up, so it is in place when signing
    // in begins.
    if (options.signIn) {
        parts.logo = MakeLogo(w, popups);
        parts.logo->id = "Logo";
        parts.screens->RegisterUI(parts.logo);
        accountScreens->logo = parts.logo;
        LoginManager::Instance();  // signs in from its first frame; lives on after the scene
    }
    // The studio's mark over everything until the sign-in begins.
    popup(UI::CompanyPopup::Build(w, popups), "CompanyPopup");
    // The scene's label group: a change of language relabels every label with a key.
    SceneWidgets::LabelGroup(w, true);

    // The tabs side by side, home in the middle.
    Engine::Canvas::ForceUpdateCanvases(w);
    // Screens are moved by whole tab widths from the home position: with tabs 1080 wide, one
    // position to the left is x -1080 and two to the right is 2160. The width comes from the
    // layout pass just before, so the loop has to stay after it. Positions without a screen are
    // skipped.
    for (const Tab& t : options.tabs)
        if (UI::UIBase* screen = parts.bottom->ScreenAt(t.position))
            if (RectTransform* rt = screen->RectTr())
                rt->SetAnchoredPositionX((t.position - UI::UISideMenuBottom::HomeIndex) *
                                         rt->width());
    // Without an account to wait for, the tabs come up at once.
    if (!options.signIn) parts.bottom->Setup();
    return parts;
}

}  // namespace Vantor
